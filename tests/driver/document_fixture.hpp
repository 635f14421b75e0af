#pragma once
// Small whole documents for the conversion sequences; the root comes from
// test::document.
#include <string>
#include <string_view>

#include "support/fo_document_text.hpp"

namespace korvo::driver_test {

// A page-sequence using `master` ("none" matches none: A4 with the default
// body region), its static content, then a flow of `flow_content`.
inline std::string fo_page(std::string_view flow_content, std::string_view master = "none",
                           std::string_view static_content = "") {
    return test::element("page-sequence", "master-reference=\"" + std::string(master) + "\"", "",
                         std::string(static_content) + test::flow(flow_content));
}

// The content of a layout-master-set: master "m", 200 x 100 pt with a header
// and a footer region of 10 pt each.
inline constexpr std::string_view kSmallMasters =
    "<fo:simple-page-master master-name=\"m\" page-width=\"200pt\" page-height=\"100pt\">"
    "<fo:region-body/><fo:region-before extent=\"10pt\"/><fo:region-after extent=\"10pt\"/>"
    "</fo:simple-page-master>";

inline constexpr std::string_view kHeaderAndFooter =
    "<fo:static-content flow-name=\"xsl-region-before\"><fo:block>Title</fo:block></fo:static-content>"
    "<fo:static-content flow-name=\"xsl-region-after\"><fo:block>Foot <fo:page-number/></fo:block>"
    "</fo:static-content>";

}  // namespace korvo::driver_test
