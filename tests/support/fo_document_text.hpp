#pragma once
// The text of small XSL-FO documents, built from their parts. Uses no layer
// of the system, so every test program may build its documents with it.
#include <string>
#include <string_view>

namespace korvo::test {

inline constexpr std::string_view kFoNs = "http://www.w3.org/1999/XSL/Format";

// A whole document: `masters` inside a layout-master-set (none when empty),
// then `body` as the root's further content.
inline std::string document(std::string_view body, std::string_view masters = "") {
    std::string d = "<fo:root xmlns:fo=\"";
    d += kFoNs;
    d += "\">";
    if (!masters.empty()) {
        d += "<fo:layout-master-set>";
        d += masters;
        d += "</fo:layout-master-set>";
    }
    d += body;
    d += "</fo:root>";
    return d;
}

// <fo:`name` `attribute` `more_attributes`>`content`</fo:`name`>
inline std::string element(std::string_view name, std::string_view attribute, std::string_view more_attributes,
                           std::string_view content) {
    std::string d = "<fo:";
    d += name;
    d += ' ';
    d += attribute;
    if (!more_attributes.empty()) {
        d += ' ';
        d += more_attributes;
    }
    d += '>';
    d += content;
    d += "</fo:";
    d += name;
    d += '>';
    return d;
}

// One page-sequence without a matching master (so the body region is the
// default one: 451276 x 697890 at 72000, 72000) holding `content`.
inline std::string page(std::string_view content, std::string_view attributes = "") {
    return element("page-sequence", "master-reference=\"none\"", attributes, content);
}

inline std::string flow(std::string_view blocks, std::string_view attributes = "") {
    return element("flow", "flow-name=\"xsl-region-body\"", attributes, blocks);
}

}  // namespace korvo::test
