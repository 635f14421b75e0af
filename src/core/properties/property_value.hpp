#pragma once
// The value of one formatting property.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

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

// An owning pointer that copies its pointee: rare, large payloads live behind
// one so that every value stays small.
template <class T>
class Boxed {
public:
    explicit Boxed(T v) : p_(std::make_unique<T>(std::move(v))) {}
    Boxed(const Boxed& o) : p_(std::make_unique<T>(*o.p_)) {}
    Boxed(Boxed&&) noexcept = default;
    Boxed& operator=(const Boxed& o) {
        if (this != &o) p_ = std::make_unique<T>(*o.p_);
        return *this;
    }
    Boxed& operator=(Boxed&&) noexcept = default;
    ~Boxed() = default;
    const T& operator*() const { return *p_; }
    const T* operator->() const { return p_.get(); }
    friend bool operator==(const Boxed& a, const Boxed& b) { return *a.p_ == *b.p_; }

private:
    std::unique_ptr<T> p_;
};

struct PropertyValuePair;

// A tagged value. Keywords written in a document stay `String`s; `Enum`
// codes come only from initial values. Lists and pairs own their members;
// copies are deep.
class PropertyValue {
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

private:
    struct Empty {
        friend bool operator==(Empty, Empty) = default;
    };
    // One alternative per kind, at the kind's index.
    using Storage = std::variant<Length, Color, Boxed<Gradient>, std::uint16_t, std::string, Percentage,
                                 std::int32_t, double, bool, std::vector<PropertyValue>,
                                 Boxed<PropertyValuePair>, FontSizeKeyword, Expression, Empty, Empty,
                                 Empty>;
    template <Kind K>
    static constexpr std::in_place_index_t<static_cast<std::size_t>(K)> in{};

    template <std::size_t I, class T>
    PropertyValue(std::in_place_index_t<I> tag, T&& payload) : v_(tag, std::forward<T>(payload)) {}

    template <Kind K>
    const auto& get() const { return std::get<static_cast<std::size_t>(K)>(v_); }

public:

    static PropertyValue from_length(Length v) { return PropertyValue(in<Kind::Length>, v); }
    static PropertyValue from_color(Color v) { return PropertyValue(in<Kind::Color>, v); }
    static PropertyValue from_gradient(Gradient v) {
        return PropertyValue(in<Kind::Gradient>, Boxed<Gradient>(std::move(v)));
    }
    static PropertyValue from_enum(std::uint16_t code) { return PropertyValue(in<Kind::Enum>, code); }
    static PropertyValue from_string(std::string text) {
        return PropertyValue(in<Kind::String>, std::move(text));
    }
    static PropertyValue from_percentage(Percentage v) { return PropertyValue(in<Kind::Percentage>, v); }
    static PropertyValue from_integer(std::int32_t v) { return PropertyValue(in<Kind::Integer>, v); }
    static PropertyValue from_number(double v) { return PropertyValue(in<Kind::Number>, v); }
    static PropertyValue from_boolean(bool v) { return PropertyValue(in<Kind::Boolean>, v); }
    static PropertyValue from_list(std::vector<PropertyValue> items) {
        return PropertyValue(in<Kind::List>, std::move(items));
    }
    static PropertyValue from_pair(PropertyValue first, PropertyValue second);
    static PropertyValue from_font_size(FontSizeKeyword k) {
        return PropertyValue(in<Kind::RelativeFontSize>, k);
    }
    static PropertyValue from_expression(Expression e) {
        return PropertyValue(in<Kind::Expression>, std::move(e));
    }
    static PropertyValue automatic() { return PropertyValue(in<Kind::Auto>, Empty{}); }
    static PropertyValue none() { return PropertyValue(in<Kind::None>, Empty{}); }
    static PropertyValue inherit() { return PropertyValue(in<Kind::Inherit>, Empty{}); }

    PropertyValue(const PropertyValue&);
    PropertyValue(PropertyValue&&) noexcept;
    PropertyValue& operator=(const PropertyValue&);
    PropertyValue& operator=(PropertyValue&&) noexcept;
    ~PropertyValue();

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool is(Kind k) const { return kind() == k; }

    // Payload accessors; each requires the matching kind.
    Length length() const { return get<Kind::Length>(); }
    Color color() const { return get<Kind::Color>(); }
    const Gradient& gradient() const { return *get<Kind::Gradient>(); }
    std::uint16_t enum_code() const { return get<Kind::Enum>(); }
    std::string_view text() const { return get<Kind::String>(); }
    Percentage percentage() const { return get<Kind::Percentage>(); }
    std::int32_t integer() const { return get<Kind::Integer>(); }
    double number() const { return get<Kind::Number>(); }
    bool boolean() const { return get<Kind::Boolean>(); }
    const std::vector<PropertyValue>& items() const { return get<Kind::List>(); }
    const PropertyValue& first() const;
    const PropertyValue& second() const;
    FontSizeKeyword font_size_keyword() const { return get<Kind::RelativeFontSize>(); }
    const Expression& expression() const { return get<Kind::Expression>(); }

    friend bool operator==(const PropertyValue& a, const PropertyValue& b);

private:
    Storage v_;
};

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
