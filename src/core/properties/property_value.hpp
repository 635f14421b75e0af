#pragma once
// The value of one formatting property.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/memory/arena.hpp"
#include "types/color.hpp"
#include "types/expression.hpp"
#include "types/length.hpp"

namespace korvo {

enum class FontSizeKeyword : std::uint8_t {
    Larger = 0,
    Smaller = 1,
    XxSmall = 2,
    XSmall = 3,
    Small = 4,
    Medium = 5,
    Large = 6,
    XLarge = 7,
    XxLarge = 8,
};

// "Larger", "XxSmall", ...: the enumerator name.
std::string_view font_size_keyword_name(FontSizeKeyword k);

struct PropertyValuePair;

// A tagged value in 16 bytes. Keywords written in a document stay
// `String`s; `Enum` codes come only from initial values. Texts of up to 14
// bytes are held inside the value; longer texts, list items, pairs,
// gradients and expressions are held elsewhere: owned by the value (made by
// the factories, released with it) or kept in an arena (`kept_in`), where
// they live as long as the arena and need no release. A copy is always
// independent of the original: it owns whatever it does not hold inside.
class alignas(8) PropertyValue {
public:
    // Declaration order is part of the type.
    enum class Kind : std::uint8_t {
        Length,
        Color,
        Gradient,
        Enum,
        String,
        Percentage,
        Integer,
        Number,
        Boolean,
        List,
        Pair,
        RelativeFontSize,
        Expression,
        Auto,
        None,
        Inherit,
    };

    static PropertyValue from_length(Length v) { return scalar(Kind::Length, v); }
    static PropertyValue from_color(Color v) { return scalar(Kind::Color, v); }
    static PropertyValue from_gradient(Gradient v);
    static PropertyValue from_enum(std::uint16_t code) { return scalar(Kind::Enum, code); }
    static PropertyValue from_string(std::string_view text);
    static PropertyValue from_percentage(Percentage v) { return scalar(Kind::Percentage, v); }
    static PropertyValue from_integer(std::int32_t v) { return scalar(Kind::Integer, v); }
    static PropertyValue from_number(double v) { return scalar(Kind::Number, v); }
    static PropertyValue from_boolean(bool v) { return scalar(Kind::Boolean, v); }
    static PropertyValue from_list(std::vector<PropertyValue> items);
    static PropertyValue from_pair(PropertyValue first, PropertyValue second);
    static PropertyValue from_font_size(FontSizeKeyword k) { return scalar(Kind::RelativeFontSize, k); }
    static PropertyValue from_expression(Expression e);
    static PropertyValue automatic() { return PropertyValue(Kind::Auto); }
    static PropertyValue none() { return PropertyValue(Kind::None); }
    static PropertyValue inherit() { return PropertyValue(Kind::Inherit); }

    // A text kept in the arena (held inside when short).
    static PropertyValue string_in(Arena& arena, std::string_view text);
    // A list of `count` items kept in the arena: item i is `make_item(i)`,
    // called in order.
    template <class MakeItem>
    static PropertyValue list_in(Arena& arena, std::size_t count, MakeItem&& make_item) {
        PropertyValue out(Kind::List);
        if (count == 0) return out;
        PropertyValue* items = arena.allocate_array<PropertyValue>(count);
        for (std::size_t i = 0; i < count; ++i) ::new (items + i) PropertyValue(make_item(i).kept_in(arena));
        out.set_outside(kKept, items, count);
        return out;
    }

    // An equal value whose outside parts are kept in `arena`: it needs no
    // release and stays valid as long as the arena.
    PropertyValue kept_in(Arena& arena) const { return is_outside() ? kept_outside(arena) : view(); }

    // Another handle on a value that owns nothing (one held inside or kept
    // in an arena), sharing its outside parts; for a value that owns its
    // parts, a copy. Leaves the value itself untouched.
    PropertyValue view() const {
        if ((storage_ & kPlaceMask) == kOwned) return *this;
        PropertyValue out(kind_);
        out.storage_ = storage_;
        __builtin_memcpy(out.bytes_, bytes_, sizeof bytes_);
        return out;
    }

    PropertyValue(const PropertyValue& other);
    PropertyValue(PropertyValue&& other) noexcept : kind_(other.kind_), storage_(other.storage_) {
        __builtin_memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.kind_ = Kind::Auto;
        other.storage_ = 0;
    }
    PropertyValue& operator=(const PropertyValue& other);
    PropertyValue& operator=(PropertyValue&& other) noexcept {
        if (this != &other) {
            if ((storage_ & kPlaceMask) == kOwned) release();
            kind_ = other.kind_;
            storage_ = other.storage_;
            __builtin_memcpy(bytes_, other.bytes_, sizeof bytes_);
            other.kind_ = Kind::Auto;
            other.storage_ = kInside;
        }
        return *this;
    }
    ~PropertyValue() {
        if ((storage_ & kPlaceMask) == kOwned) release();
    }

    Kind kind() const { return kind_; }
    bool is(Kind k) const { return kind_ == k; }

    // Payload accessors; each requires the matching kind.
    Length length() const { return payload<Length>(); }
    Color color() const { return payload<Color>(); }
    const Gradient& gradient() const { return *pointer<Gradient>(); }
    std::uint16_t enum_code() const { return payload<std::uint16_t>(); }
    std::string_view text() const {
        if ((storage_ & kPlaceMask) == kInside) return {reinterpret_cast<const char*>(bytes_), inside_size()};
        return {pointer<char>(), outside_size()};
    }
    Percentage percentage() const { return payload<Percentage>(); }
    std::int32_t integer() const { return payload<std::int32_t>(); }
    double number() const { return payload<double>(); }
    bool boolean() const { return payload<bool>(); }
    std::span<const PropertyValue> items() const { return {pointer<PropertyValue>(), outside_size()}; }
    const PropertyValue& first() const;
    const PropertyValue& second() const;
    FontSizeKeyword font_size_keyword() const { return payload<FontSizeKeyword>(); }
    const Expression& expression() const { return *pointer<Expression>(); }

    friend bool operator==(const PropertyValue& a, const PropertyValue& b);

private:
    // Where a payload that is not a plain scalar lives.
    static constexpr std::uint8_t kInside = 0;  // in bytes_ (scalars, short texts, no payload)
    static constexpr std::uint8_t kOwned = 1;   // behind the pointer, released with the value
    static constexpr std::uint8_t kKept = 2;    // behind the pointer, in an arena
    static constexpr std::uint8_t kPlaceMask = 3;
    // A text held inside: its size in the bits above the place.
    static constexpr std::size_t kInsideText = 14;
    // Outside payloads: a 48-bit size in bytes_[0..6), the pointer at bytes_[6..14).
    static constexpr std::size_t kPointerAt = 6;

    explicit PropertyValue(Kind k) : kind_(k) {}

    template <class T>
    static PropertyValue scalar(Kind k, T v) {
        PropertyValue out(k);
        __builtin_memcpy(out.bytes_ + kPointerAt, &v, sizeof v);
        return out;
    }
    template <class T>
    T payload() const {
        T v;
        __builtin_memcpy(&v, bytes_ + kPointerAt, sizeof v);
        return v;
    }
    template <class T>
    const T* pointer() const {
        const void* p;
        __builtin_memcpy(&p, bytes_ + kPointerAt, sizeof p);
        return static_cast<const T*>(p);
    }
    std::size_t inside_size() const { return storage_ >> 2; }
    std::size_t outside_size() const {
        std::uint64_t n = 0;
        __builtin_memcpy(&n, bytes_, 6);
        return static_cast<std::size_t>(n);
    }
    void set_outside(std::uint8_t place, const void* p, std::size_t size);
    bool is_outside() const { return (storage_ & kPlaceMask) != kInside; }
    PropertyValue kept_outside(Arena& arena) const;
    void release() noexcept;

    Kind kind_;
    std::uint8_t storage_ = 0;  // the place, and the size of a text held inside
    unsigned char bytes_[14] = {};
};

static_assert(sizeof(PropertyValue) == 16);

struct PropertyValuePair {
    PropertyValue first;
    PropertyValue second;
    friend bool operator==(const PropertyValuePair&, const PropertyValuePair&) = default;
};

// The debug text: Length(Length(12pt)), String("bold"), List([...]), Inherit.
std::string format_property_value(const PropertyValue& v);
void append_property_value(std::string& out, const PropertyValue& v);

// A text in double quotes with backslash escapes, as String values show it.
void append_quoted_debug(std::string& out, std::string_view text);

}  // namespace korvo
