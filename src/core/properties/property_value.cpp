/*
 * Implements the PropertyValue operations that reach past its 16 bytes. Factories place long
 * texts, list items, pairs, gradients and expressions behind a pointer, either owned on the heap
 * or kept in an arena. release frees owned parts, the copy constructor gives each copy owned parts
 * of its own, and kept_outside rebuilds parts inside an arena. Equality compares kind and content,
 * and the debug text writer prints values recursively. set_outside is the only writer of the
 * outside layout that outside_size and pointer read back.
 */
#include "core/properties/property_value.hpp"

#include <algorithm>
#include <new>

#include "types/number_format.hpp"
#include "types/unicode.hpp"

namespace korvo {

// A code outside the nine enumerators falls through the switch and is named by an empty text.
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

// Only the low six bytes of the size are stored, and outside_size reads them back the same way.
// Pairs, gradients and expressions pass 0 because their shape is fixed.
void PropertyValue::set_outside(std::uint8_t place, const void* p, std::size_t size) {
    storage_ = place;
    const auto n = static_cast<std::uint64_t>(size);  // below 2^48: no object is larger
    __builtin_memcpy(bytes_, &n, 6);
    __builtin_memcpy(bytes_ + kPointerAt, &p, sizeof p);
}

PropertyValue PropertyValue::from_string(std::string_view text) {
    PropertyValue out(Kind::String);
    // A text of up to 14 bytes lives in bytes_, with its length in storage_ above the two place
    // bits: "bold" gives storage_ 4 << 2 = 16, which inside_size turns back into 4.
    if (text.size() <= kInsideText) {
        if (!text.empty()) __builtin_memcpy(out.bytes_, text.data(), text.size());
        out.storage_ = static_cast<std::uint8_t>(kInside | (text.size() << 2));
        return out;
    }
    // Longer texts get a heap array with no terminator, which release frees with delete[].
    char* p = new char[text.size()];
    __builtin_memcpy(p, text.data(), text.size());
    out.set_outside(kOwned, p, text.size());
    return out;
}

PropertyValue PropertyValue::string_in(Arena& arena, std::string_view text) {
    // Short texts never touch the arena. Longer ones go into it and are marked kept, so destroying
    // the value frees nothing.
    if (text.size() <= kInsideText) return from_string(text);
    PropertyValue out(Kind::String);
    const std::string_view kept = arena.copy(text);
    out.set_outside(kKept, kept.data(), kept.size());
    return out;
}

namespace {

// Returns raw memory with no PropertyValue constructed. Callers place each item with placement
// new, and release destroys each item before returning the block with operator delete.
PropertyValue* new_items(std::size_t n) {
    return static_cast<PropertyValue*>(::operator new(n * sizeof(PropertyValue)));
}

}  // namespace

PropertyValue PropertyValue::from_list(std::vector<PropertyValue> items) {
    PropertyValue out(Kind::List);
    // An empty list stays inside with zeroed bytes, which items() reads as a null pointer and a
    // size of 0.
    if (items.empty()) return out;
    PropertyValue* p = new_items(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) ::new (p + i) PropertyValue(std::move(items[i]));
    out.set_outside(kOwned, p, items.size());
    return out;
}

PropertyValue PropertyValue::from_pair(PropertyValue first, PropertyValue second) {
    PropertyValue out(Kind::Pair);
    out.set_outside(kOwned, new PropertyValuePair{std::move(first), std::move(second)}, 0);
    return out;
}

PropertyValue PropertyValue::from_gradient(Gradient v) {
    PropertyValue out(Kind::Gradient);
    out.set_outside(kOwned, new Gradient(std::move(v)), 0);
    return out;
}

PropertyValue PropertyValue::from_expression(Expression e) {
    PropertyValue out(Kind::Expression);
    out.set_outside(kOwned, new Expression(std::move(e)), 0);
    return out;
}

void PropertyValue::release() noexcept {
    switch (kind_) {
        // Reached only for owned values. Each kind frees the part that its factory or the copy
        // constructor allocated.
        case Kind::String: delete[] const_cast<char*>(pointer<char>()); break;
        case Kind::List: {
            auto* items = const_cast<PropertyValue*>(pointer<PropertyValue>());
            for (std::size_t i = 0, n = outside_size(); i < n; ++i) items[i].~PropertyValue();
            ::operator delete(static_cast<void*>(items));
            break;
        }
        case Kind::Pair: delete pointer<PropertyValuePair>(); break;
        case Kind::Gradient: delete pointer<Gradient>(); break;
        case Kind::Expression: delete pointer<Expression>(); break;
        default: break;
    }
    // Marking the value as inside afterwards keeps the destructor and the assignments from
    // releasing it a second time.
    storage_ = kInside;
}

PropertyValue::PropertyValue(const PropertyValue& other) : kind_(other.kind_), storage_(other.storage_) {
    __builtin_memcpy(bytes_, other.bytes_, sizeof bytes_);
    // An inside value is complete after the byte copy. An outside one, owned or kept, gets owned
    // parts of its own, so a copy of a kept value frees its parts when destroyed.
    if (!other.is_outside()) return;
    // The copy owns its own parts.
    storage_ = kInside;
    switch (kind_) {
        case Kind::String: {
            const std::string_view t = other.text();
            char* p = new char[t.size()];
            __builtin_memcpy(p, t.data(), t.size());
            set_outside(kOwned, p, t.size());
            break;
        }
        case Kind::List: {
            const std::span<const PropertyValue> from = other.items();
            PropertyValue* p = new_items(from.size());
            std::size_t made = 0;
            // If copying an item throws, the items made so far are destroyed in reverse order and
            // the block is freed before the exception propagates.
            try {
                for (; made < from.size(); ++made) ::new (p + made) PropertyValue(from[made]);
            } catch (...) {
                while (made > 0) p[--made].~PropertyValue();
                ::operator delete(static_cast<void*>(p));
                throw;
            }
            set_outside(kOwned, p, from.size());
            break;
        }
        case Kind::Pair: set_outside(kOwned, new PropertyValuePair(*other.pointer<PropertyValuePair>()), 0); break;
        case Kind::Gradient: set_outside(kOwned, new Gradient(other.gradient()), 0); break;
        case Kind::Expression: set_outside(kOwned, new Expression(other.expression()), 0); break;
        default: break;
    }
}

PropertyValue& PropertyValue::operator=(const PropertyValue& other) {
    // The copy is finished before it is moved in, so a copy that throws leaves the target as it
    // was. The move assignment releases the old owned parts.
    if (this != &other) *this = PropertyValue(other);
    return *this;
}

// Reached through kept_in only for outside values. List items and pair members go through kept_in
// in turn, so every nested part ends up in the arena.
PropertyValue PropertyValue::kept_outside(Arena& arena) const {
    switch (kind_) {
        case Kind::String: return string_in(arena, text());
        case Kind::List: {
            const std::span<const PropertyValue> from = items();
            return list_in(arena, from.size(), [&](std::size_t i) -> const PropertyValue& { return from[i]; });
        }
        case Kind::Pair: {
            const PropertyValuePair& pair = *pointer<PropertyValuePair>();
            // Both members are kept, so the pair needs no destructor.
            void* at = arena.allocate(sizeof(PropertyValuePair), alignof(PropertyValuePair));
            PropertyValue out(Kind::Pair);
            out.set_outside(kKept, ::new (at) PropertyValuePair{pair.first.kept_in(arena), pair.second.kept_in(arena)},
                            0);
            return out;
        }
        case Kind::Gradient: {
            PropertyValue out(Kind::Gradient);
            out.set_outside(kKept, arena.make<Gradient>(gradient()), 0);
            return out;
        }
        case Kind::Expression: {
            PropertyValue out(Kind::Expression);
            out.set_outside(kKept, arena.make<Expression>(expression()), 0);
            return out;
        }
        default: return *this;
    }
}

// Both require a Pair and read it through the stored pointer, whether the pair is owned or kept.
const PropertyValue& PropertyValue::first() const { return pointer<PropertyValuePair>()->first; }
const PropertyValue& PropertyValue::second() const { return pointer<PropertyValuePair>()->second; }

bool operator==(const PropertyValue& a, const PropertyValue& b) {
    using K = PropertyValue::Kind;
    // Values of different kinds are never equal, so Integer 0 and Number 0 differ.
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case K::Length: return a.length() == b.length();
        case K::Color: return a.color() == b.color();
        case K::Gradient: return a.gradient() == b.gradient();
        case K::Enum: return a.enum_code() == b.enum_code();
        // Texts compare by content, so a text held inside equals the same text held on the heap or
        // in an arena.
        case K::String: return a.text() == b.text();
        case K::Percentage: return a.percentage() == b.percentage();
        case K::Integer: return a.integer() == b.integer();
        case K::Number: return a.number() == b.number();
        case K::Boolean: return a.boolean() == b.boolean();
        // Lists must have the same length and equal items in order, compared recursively.
        case K::List: return std::ranges::equal(a.items(), b.items());
        case K::Pair: return a.first() == b.first() && a.second() == b.second();
        case K::RelativeFontSize: return a.font_size_keyword() == b.font_size_keyword();
        case K::Expression: return a.expression() == b.expression();
        // These kinds carry no payload, so matching kinds are enough.
        case K::Auto:
        case K::None:
        case K::Inherit: return true;
    }
    return false;
}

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
        // ASCII bytes are handled one at a time. Quote, backslash and common controls get short
        // escapes, other controls and DEL get hex escapes, and the rest is copied as is.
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
        // Any other byte starts a UTF-8 sequence, decoded from position i, and the index then
        // moves on by the decoded length.
        Utf8Char ch = decode_utf8(text, i);
        if (!ch.valid) {
            // A stray byte shows as the replacement character, keeping the text valid UTF-8.
            append_utf8(out, U'\uFFFD');
        } else if (!is_printable(ch.code_point) || is_combining_mark(ch.code_point)) {
            // Unprintable characters and combining marks become hex escapes, so a mark cannot
            // visually attach to the character or quote before it.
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
    // Each payload case writes its kind name and "(" and then falls to the shared ")" at the end.
    // A list of two texts prints as List([String("a"), String("b")]).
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
        // Kinds without a payload return early and print the bare name with no parentheses.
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
