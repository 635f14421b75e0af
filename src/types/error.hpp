#pragma once
// The one error type of every stage, and the result form.
#include <cstdint>
#include <expected>
#include <string>
#include <utility>
#include <variant>

namespace korvo {

// Line and column from 1; both 0 is an unknown position.
struct SourceLocation {
    std::uint64_t line = 0;
    std::uint64_t column = 0;
    friend bool operator==(const SourceLocation&, const SourceLocation&) = default;
};
// "unknown location" or "line {}, column {}".
std::string fmt_source_location(const SourceLocation& loc);

struct PropertyValidationError {
    std::string property;
    std::string value;
    std::string message;
    friend bool operator==(const PropertyValidationError&, const PropertyValidationError&) = default;
};

namespace err {
struct XmlParseAt { std::string message; SourceLocation location; };
struct XmlParse { std::string message; };
struct EntityResolution { std::string message; SourceLocation location; };
struct InvalidPropertyValue { std::string property; std::string value; };
struct UnknownProperty { std::string name; };
struct InvalidElement { std::string message; };
struct InvalidNesting { std::string parent; std::string child; };
struct MissingAttribute { std::string element; std::string attribute; };
struct PropertyValidation { PropertyValidationError error; };
// An operating-system error: its own text, e.g. "No such file or directory (os error 2)".
struct Io { int code; std::string message; };
struct Parse { std::string message; };
struct Other { std::string message; };
}  // namespace err

struct ConversionError {
    // Variant order is part of the type's definition.
    using Value = std::variant<err::XmlParseAt, err::XmlParse, err::EntityResolution,
                               err::InvalidPropertyValue, err::UnknownProperty, err::InvalidElement,
                               err::InvalidNesting, err::MissingAttribute, err::PropertyValidation,
                               err::Io, err::Parse, err::Other>;
    Value value;

    template <class V>
    bool is() const { return std::holds_alternative<V>(value); }
    template <class V>
    const V& as() const { return std::get<V>(value); }

    static ConversionError other(std::string message) { return {err::Other{std::move(message)}}; }
    static ConversionError parse(std::string message) { return {err::Parse{std::move(message)}}; }
};

// The display text, exactly as users see it.
std::string fmt_conversion_error(const ConversionError& e);

template <class T>
using Result = std::expected<T, ConversionError>;

// `return fail(ConversionError::other("..."));`
inline std::unexpected<ConversionError> fail(ConversionError e) {
    return std::unexpected<ConversionError>(std::move(e));
}
inline std::unexpected<ConversionError> fail_other(std::string message) {
    return fail(ConversionError::other(std::move(message)));
}
inline std::unexpected<ConversionError> fail_parse(std::string message) {
    return fail(ConversionError::parse(std::move(message)));
}

}  // namespace korvo
