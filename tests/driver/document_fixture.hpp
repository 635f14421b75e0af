#pragma once
// Small whole documents for the conversion sequences.
#include <string>
#include <string_view>

namespace korvo::driver_test {

inline std::string fo_document(std::string_view body) {
    return std::string("<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\">") + std::string(body) + "</fo:root>";
}

// A page-sequence without a matching master: A4 with the default body region.
inline std::string fo_page(std::string_view flow_content, std::string_view master = "none",
                           std::string_view static_content = "") {
    return "<fo:page-sequence master-reference=\"" + std::string(master) + "\">" + std::string(static_content) +
           "<fo:flow flow-name=\"xsl-region-body\">" + std::string(flow_content) + "</fo:flow></fo:page-sequence>";
}

// 200 x 100 pt with a header and a footer region of 10 pt each.
inline constexpr std::string_view kSmallMasters =
    "<fo:layout-master-set><fo:simple-page-master master-name=\"m\" page-width=\"200pt\" page-height=\"100pt\">"
    "<fo:region-body/><fo:region-before extent=\"10pt\"/><fo:region-after extent=\"10pt\"/>"
    "</fo:simple-page-master></fo:layout-master-set>";

inline constexpr std::string_view kHeaderAndFooter =
    "<fo:static-content flow-name=\"xsl-region-before\"><fo:block>Title</fo:block></fo:static-content>"
    "<fo:static-content flow-name=\"xsl-region-after\"><fo:block>Foot <fo:page-number/></fo:block>"
    "</fo:static-content>";

}  // namespace korvo::driver_test
