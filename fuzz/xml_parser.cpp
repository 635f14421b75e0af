// The XML pull parser over arbitrary bytes: every event, every attribute of
// every start tag with its value unescaped, and the location of an error.
// Besides the sanitizers, the checks hold the parser to what it promises:
// views into the document in order, end tags that match, trimmed text, no
// repeated attribute name delivered, and the same error again after one.
#include <set>
#include <string>
#include <vector>

#include "core/xml/attributes.hpp"
#include "core/xml/location.hpp"
#include "core/xml/names.hpp"
#include "core/xml/parser.hpp"
#include "fuzz_check.hpp"

namespace {

using namespace korvo;
using korvo::fuzz::inside;

void read_attributes(xml::Parser& parser, std::string_view doc, std::string_view tag) {
    auto reader = parser.attributes();
    std::set<std::string_view> names;
    std::string value;
    // Each attribute, good or bad, takes at least one byte of the tag.
    for (std::size_t guard = 0; guard <= tag.size() + 1; ++guard) {
        auto a = reader.next();
        if (!a) {
            FUZZ_CHECK(!a.error().empty());
            continue;
        }
        if (!*a) return;
        const xml::Attribute& attr = **a;
        FUZZ_CHECK(!attr.name.empty());
        FUZZ_CHECK(inside(doc, attr.name) && inside(doc, attr.raw_value));
        FUZZ_CHECK(names.insert(attr.name).second);
        value.clear();
        if (xml::append_unescaped(attr.raw_value, value)) {
            // Every reference is longer than what it stands for.
            FUZZ_CHECK(value.size() <= attr.raw_value.size());
        }
    }
    FUZZ_CHECK(!"attribute reading did not end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view doc = korvo::fuzz::as_text(data, size);
    xml::Parser parser(doc);
    std::vector<std::string_view> open;
    std::size_t last_end = 0;
    // Every event but the end tag of an empty-element tag consumes input.
    for (std::size_t guard = 0; guard <= 2 * size + 2; ++guard) {
        auto ev = parser.next();
        if (!ev) {
            FUZZ_CHECK(ev.error().offset <= size);
            FUZZ_CHECK(!ev.error().message.empty());
            const SourceLocation loc = xml::locate(doc, ev.error().offset);
            FUZZ_CHECK(loc.line >= 1 && loc.column >= 1);
            auto again = parser.next();
            FUZZ_CHECK(!again && again.error().message == ev.error().message &&
                       again.error().offset == ev.error().offset);
            return 0;
        }
        if (ev->kind == xml::EventKind::EndOfInput) {
            FUZZ_CHECK(parser.next().has_value());
            return 0;
        }
        FUZZ_CHECK(last_end <= ev->begin && ev->begin <= ev->end && ev->end <= size);
        FUZZ_CHECK(inside(doc, ev->name) && inside(doc, ev->content));
        last_end = ev->end;
        switch (ev->kind) {
            case xml::EventKind::StartTag:
                FUZZ_CHECK(!ev->name.empty());
                open.push_back(ev->name);
                read_attributes(parser, doc, ev->content);
                break;
            case xml::EventKind::EndTag:
                FUZZ_CHECK(!open.empty() && open.back() == ev->name);
                open.pop_back();
                break;
            case xml::EventKind::Text:
                FUZZ_CHECK(!ev->content.empty());
                FUZZ_CHECK(ev->content.find('<') == std::string_view::npos);
                FUZZ_CHECK(!xml::is_xml_space(ev->content.front()) && !xml::is_xml_space(ev->content.back()));
                break;
            default: break;
        }
        // An empty-element tag is open only until its end tag, the next event.
        FUZZ_CHECK(parser.depth() == open.size() - (ev->kind == xml::EventKind::StartTag && ev->empty_element));
    }
    FUZZ_CHECK(!"the parser did not reach the end of the input");
    return 0;
}
