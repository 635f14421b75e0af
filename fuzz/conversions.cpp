// One document through validation and the three conversions, as the Python
// module runs them. The checks tie them together: a document that does not
// read fails every conversion with validation's message; a PDF is framed as
// one; an SVG reads back through the XML parser with its tags balanced; and
// the SVG of the conversion, which lays the document out while reading it,
// is the SVG of the whole tree read first and laid out after.
#include <string>

#include "core/tree/reader.hpp"
#include "core/xml/parser.hpp"
#include "driver/driver.hpp"
#include "layout/dispatch/layout.hpp"
#include "layout/engine/layout_engine.hpp"
#include "render/svg/svg_writer.hpp"
#include "fuzz_check.hpp"

namespace {

using namespace korvo;

void check_svg(std::string_view svg) {
    xml::Parser parser(svg);
    for (std::size_t guard = 0; guard <= 2 * svg.size() + 2; ++guard) {
        auto ev = parser.next();
        FUZZ_CHECK(ev.has_value());
        if (ev->kind == xml::EventKind::EndOfInput) {
            FUZZ_CHECK(parser.depth() == 0);
            return;
        }
        if (ev->kind == xml::EventKind::StartTag) {
            auto attrs = parser.attributes();
            for (auto a = attrs.next(); a && *a; a = attrs.next()) {
                FUZZ_CHECK(xml::unescape_attribute_value((*a)->raw_value).has_value());
            }
        }
    }
    FUZZ_CHECK(!"the SVG did not end");
}

// The SVG, or the error message, of the whole tree laid out.
std::string whole_tree_svg(std::string_view doc) {
    Result<FoTree> tree = parse_fo_document(doc);
    if (!tree) return fmt_conversion_error(tree.error());
    Result<AreaTree> areas = layout(new_layout_engine(), *tree);
    if (!areas) return fmt_conversion_error(areas.error());
    Result<std::string> svg = render_svg(*areas);
    return svg ? *svg : fmt_conversion_error(svg.error());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view doc = korvo::fuzz::as_text(data, size);
    const ValidationOutcome verdict = validate(doc);
    std::string svg;  // or the error of the SVG conversion
    for (OutputFormat format : {OutputFormat::Pdf, OutputFormat::Svg, OutputFormat::Text}) {
        Result<std::string> out = convert_string(format, doc);
        if (format == OutputFormat::Svg) svg = out ? *out : fmt_conversion_error(out.error());
        if (!verdict.valid) {
            FUZZ_CHECK(!out && verdict.error && fmt_conversion_error(out.error()) == *verdict.error);
            continue;
        }
        if (!out) continue;  // layout and the writers may refuse what reads
        if (format == OutputFormat::Pdf) {
            FUZZ_CHECK(out->starts_with("%PDF-1.4\n") && out->ends_with("%%EOF\n"));
        } else if (format == OutputFormat::Svg) {
            check_svg(*out);
        }
    }
    if (verdict.valid) FUZZ_CHECK(svg == whole_tree_svg(doc));
    return 0;
}
