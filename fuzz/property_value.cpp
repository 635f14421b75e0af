// Property values: the value parser (units, keywords, gradients, colours,
// numbers, calc()) and the calc(), percentage and colour parsers on the whole
// input; then the input as one attribute of a formatting object, the first
// byte choosing the property (shorthands included) and the rest its value,
// through attribute conversion, shorthand expansion, validation and lookup
// from a child list.
#include <string>

#include "core/properties/attributes.hpp"
#include "core/properties/property_id.hpp"
#include "core/properties/property_list.hpp"
#include "core/properties/property_parser.hpp"
#include "core/properties/validation.hpp"
#include "fuzz_check.hpp"
#include "types/color.hpp"
#include "types/expression.hpp"

namespace {

using namespace korvo;

void parse_alone(std::string_view text) {
    const PropertyValue v = parse_property_value(text);
    FUZZ_CHECK(!format_property_value(v).empty());
    const PropertyValue copy = v;
    FUZZ_CHECK(format_property_value(copy) == format_property_value(v));

    if (auto e = parse_calc(text)) {
        FUZZ_CHECK(!e->nodes.empty());
        // Children precede their parents: the tree has no cycle.
        for (std::uint32_t i = 0; i < e->nodes.size(); ++i) {
            const Expression::Node& n = e->node(i);
            switch (n.kind) {
                case Expression::Kind::Add:
                case Expression::Kind::Sub: FUZZ_CHECK(n.left < i && n.right < i); break;
                case Expression::Kind::Mul:
                case Expression::Kind::Div: FUZZ_CHECK(n.left < i); break;
                default: break;
            }
            if (n.kind == Expression::Kind::Div) FUZZ_CHECK(n.number != 0.0);
        }
        FUZZ_CHECK(!format_expression_debug(*e).empty());
    }
    (void)parse_percentage(text);
    (void)parse_color(text);
}

void as_attribute(std::uint8_t selector, std::string_view text) {
    const auto id = static_cast<PropertyId>(selector % (kPropertyCount + 1));
    // The list holds views: the name and value outlive it here.
    const std::string_view name = id == PropertyId{} ? std::string_view("no-such-property") : property_name(id);
    AttributeList attributes;
    attributes.items.push_back({name, text});
    PropertyList parent;
    build_property_list(parent, attributes);
    const auto values = parent.specified_values();
    for (std::size_t i = 1; i < values.size(); ++i) FUZZ_CHECK(values[i - 1].id < values[i].id);
    (void)validate_properties(parent);

    PropertyList child(&parent);
    child.set(id, PropertyValue::inherit());
    for (const auto& entry : values) {
        auto v = child.get(entry.id);
        FUZZ_CHECK(v.has_value());
    }
    (void)child.get(id);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = korvo::fuzz::as_text(data, size);
    parse_alone(text);
    if (size > 0) as_attribute(data[0], text.substr(1));
    return 0;
}
