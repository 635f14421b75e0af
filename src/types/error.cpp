/*
 * Builds the text users see for errors and source positions. fmt_conversion_error uses std::visit
 * over the error variant with an Overloaded set that holds one lambda per alternative. Each lambda
 * appends a fixed prefix and then its fields. append_location formats positions both for those
 * messages and for fmt_source_location.
 */
#include "types/error.hpp"

#include "types/number_format.hpp"

namespace korvo {

namespace {

void append_location(std::string& out, const SourceLocation& loc) {
    // Only the pair 0,0 counts as unknown; a zero line with a nonzero column is still printed as
    // numbers.
    if (loc.line == 0 && loc.column == 0) {
        out += "unknown location";
        return;
    }
    out += "line ";
    append_uint(out, loc.line);
    out += ", column ";
    append_uint(out, loc.column);
}

// Inherits from every lambda and brings all their call operators into one overload set, so
// std::visit picks the lambda whose parameter matches the held alternative. If any alternative
// lacked a lambda, the code would not compile.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Spelled out for compilers without deduction for aggregates (clang 16,
// which builds the fuzz targets).
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

std::string fmt_source_location(const SourceLocation& loc) {
    std::string s;
    append_location(s, loc);
    return s;
}

std::string fmt_conversion_error(const ConversionError& e) {
    std::string s;
    std::visit(
        Overloaded{
            [&](const err::XmlParseAt& v) {
                s += "XML parsing error at ";
                append_location(s, v.location);
                s += ": ";
                s += v.message;
            },
            [&](const err::XmlParse& v) {
                s += "XML parsing error: ";
                s += v.message;
            },
            [&](const err::EntityResolution& v) {
                s += "Entity resolution error at ";
                append_location(s, v.location);
                s += ": ";
                s += v.message;
            },
            [&](const err::InvalidPropertyValue& v) {
                s += "Invalid property value for ";
                s += v.property;
                s += ": ";
                s += v.value;
            },
            [&](const err::UnknownProperty& v) {
                s += "Unknown property: ";
                s += v.name;
            },
            [&](const err::InvalidElement& v) {
                s += "Invalid element: ";
                s += v.message;
            },
            [&](const err::InvalidNesting& v) {
                s += "Invalid element nesting: ";
                s += v.child;
                s += " cannot be a child of ";
                s += v.parent;
            },
            [&](const err::MissingAttribute& v) {
                s += "Missing required attribute ";
                s += v.attribute;
                s += " on element ";
                s += v.element;
            },
            [&](const err::PropertyValidation& v) {
                // Prints property, value and message from the nested PropertyValidationError,
                // separated by ": " and " - ".
                s += "Property validation error for ";
                s += v.error.property;
                s += ": ";
                s += v.error.value;
                s += " - ";
                s += v.error.message;
            },
            [&](const err::Io& v) {
                // Only the stored text is printed; the numeric code does not appear.
                s += "I/O error: ";
                s += v.message;
            },
            [&](const err::Parse& v) {
                s += "Parse error: ";
                s += v.message;
            },
            [&](const err::Other& v) { s += v.message; },
        },
        e.value);
    return s;
}

}  // namespace korvo
