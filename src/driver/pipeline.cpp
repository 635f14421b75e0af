// PLACEHOLDER: stands in for the conversion stages until they are joined up.
// Its outputs are fixed and obviously fake so that the driver's file rules and
// the Python surface can be exercised now. Replace each body with the real
// sequence:
//   run_pdf:      parse_fo_document, new_layout_engine, layout,
//                 build_pdf_document (empty font map, 595276 x 841890),
//                 write_pdf; release document, config, area tree, engine,
//                 tree in that order.
//   run_svg:      fo_to_svg.
//   run_text:     fo_to_text.
//   run_validate: parse_fo_document, then the tree's node count.
// Behaviour of the placeholder:
//   - any text containing ":bad" fails with Other "placeholder: unreadable document";
//   - PDF is "%PDF-stub\n" followed by the input;
//   - SVG is "<svg-stub/>" followed by the input;
//   - text is empty when the input holds no "<fo:", else "text-stub\n" and the input;
//   - validate counts the occurrences of "<fo:".
#include "driver/pipeline.hpp"

namespace korvo {
namespace {

constexpr std::string_view kBad = ":bad";
constexpr std::string_view kFo = "<fo:";

bool unreadable(std::string_view fo_xml) { return fo_xml.find(kBad) != std::string_view::npos; }

std::unexpected<ConversionError> unreadable_error() {
    return fail_other("placeholder: unreadable document");
}

std::string prefixed(std::string_view prefix, std::string_view fo_xml) {
    std::string out;
    out.reserve(prefix.size() + fo_xml.size());
    out.append(prefix);
    out.append(fo_xml);
    return out;
}

}  // namespace

Result<std::string> run_pdf(std::string_view fo_xml) {
    if (unreadable(fo_xml)) return unreadable_error();
    return prefixed("%PDF-stub\n", fo_xml);
}

Result<std::string> run_svg(std::string_view fo_xml) {
    if (unreadable(fo_xml)) return unreadable_error();
    return prefixed("<svg-stub/>", fo_xml);
}

Result<std::string> run_text(std::string_view fo_xml) {
    if (unreadable(fo_xml)) return unreadable_error();
    if (fo_xml.find(kFo) == std::string_view::npos) return std::string();
    return prefixed("text-stub\n", fo_xml);
}

Result<std::size_t> run_validate(std::string_view fo_xml) {
    if (unreadable(fo_xml)) return unreadable_error();
    std::size_t count = 0;
    for (std::size_t at = fo_xml.find(kFo); at != std::string_view::npos; at = fo_xml.find(kFo, at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace korvo
