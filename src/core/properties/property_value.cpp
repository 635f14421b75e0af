#include "core/properties/property_value.hpp"

#include "types/number_format.hpp"
#include "types/unicode.hpp"

namespace korvo {

std::string_view font_size_keyword_name(FontSizeKeyword k) {
    switch (k) {
        case FontSizeKeyword::Larger: return "Larger";
        case FontSizeKeyword::Smaller: return "Smaller";
        case FontSizeKeyword::XxSmall: return "XxSmall";
        case FontSizeKeyword::XSmall: return "XSmall";
        case FontSizeKeyword::Small: return "Small";
        case FontSizeKeyword::Medium: return "Medium";
        case FontSizeKeyword::Large: return "Large";
        case FontSizeKeyword::XLarge: return "XLarge";
        case FontSizeKeyword::XxLarge: return "XxLarge";
    }
    return "";
}

PropertyValue PropertyValue::from_pair(PropertyValue first, PropertyValue second) {
    return PropertyValue(in<Kind::Pair>,
                         Boxed<PropertyValuePair>(PropertyValuePair{std::move(first), std::move(second)}));
}

PropertyValue::PropertyValue(const PropertyValue&) = default;
PropertyValue::PropertyValue(PropertyValue&&) noexcept = default;
PropertyValue& PropertyValue::operator=(const PropertyValue&) = default;
PropertyValue& PropertyValue::operator=(PropertyValue&&) noexcept = default;
PropertyValue::~PropertyValue() = default;

const PropertyValue& PropertyValue::first() const { return get<Kind::Pair>()->first; }
const PropertyValue& PropertyValue::second() const { return get<Kind::Pair>()->second; }

bool operator==(const PropertyValue& a, const PropertyValue& b) { return a.v_ == b.v_; }

namespace {

void append_hex_escape(std::string& out, char32_t c) {
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\u{";
    char buf[8];
    int n = 0;
    do {
        buf[n++] = digits[c & 0xf];
        c >>= 4;
    } while (c != 0);
    while (n > 0) out += buf[--n];
    out += '}';
}

}  // namespace

void append_quoted_debug(std::string& out, std::string_view text) {
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            switch (b) {
                case '\\': out += "\\\\"; break;
                case '"': out += "\\\""; break;
                case '\t': out += "\\t"; break;
                case '\r': out += "\\r"; break;
                case '\n': out += "\\n"; break;
                case '\0': out += "\\0"; break;
                default:
                    if (b < 0x20 || b == 0x7f) append_hex_escape(out, b);
                    else out += static_cast<char>(b);
            }
            ++i;
            continue;
        }
        Utf8Char ch = decode_utf8(text, i);
        if (!ch.valid) {
            // A stray byte shows as the replacement character, keeping the text valid UTF-8.
            append_utf8(out, U'\uFFFD');
        } else if (!is_printable(ch.code_point) || is_combining_mark(ch.code_point)) {
            append_hex_escape(out, ch.code_point);
        } else {
            out.append(text.substr(i, ch.length));
        }
        i += ch.length;
    }
    out += '"';
}

void append_property_value(std::string& out, const PropertyValue& v) {
    using K = PropertyValue::Kind;
    switch (v.kind()) {
        case K::Length:
            out += "Length(";
            append_length_debug(out, v.length());
            break;
        case K::Color:
            out += "Color(";
            append_color_debug(out, v.color());
            break;
        case K::Gradient:
            out += "Gradient(";
            append_gradient_debug(out, v.gradient());
            break;
        case K::Enum:
            out += "Enum(";
            append_uint(out, v.enum_code());
            break;
        case K::String:
            out += "String(";
            append_quoted_debug(out, v.text());
            break;
        case K::Percentage:
            out += "Percentage(";
            append_percentage_debug(out, v.percentage());
            break;
        case K::Integer:
            out += "Integer(";
            append_int(out, v.integer());
            break;
        case K::Number:
            out += "Number(";
            append_float_debug(out, v.number());
            break;
        case K::Boolean:
            out += "Boolean(";
            out += v.boolean() ? "true" : "false";
            break;
        case K::List: {
            out += "List([";
            bool first = true;
            for (const PropertyValue& item : v.items()) {
                if (!first) out += ", ";
                first = false;
                append_property_value(out, item);
            }
            out += ']';
            break;
        }
        case K::Pair:
            out += "Pair(";
            append_property_value(out, v.first());
            out += ", ";
            append_property_value(out, v.second());
            break;
        case K::RelativeFontSize:
            out += "RelativeFontSize(";
            out += font_size_keyword_name(v.font_size_keyword());
            break;
        case K::Expression:
            out += "Expression(";
            append_expression_debug(out, v.expression());
            break;
        case K::Auto: out += "Auto"; return;
        case K::None: out += "None"; return;
        case K::Inherit: out += "Inherit"; return;
    }
    out += ')';
}

std::string format_property_value(const PropertyValue& v) {
    std::string out;
    append_property_value(out, v);
    return out;
}

}  // namespace korvo
