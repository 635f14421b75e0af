/*
 * Validates a list's specified values against a fixed table of per-property numeric ranges and
 * allowed keywords. Hand-written checks for font-size and line-height run on top of the table. The
 * first failure becomes a conversion error. Each check returns either success or a
 * PropertyValidationError built by validation_error, whose message may carry a suggestion from
 * range_suggestion or from the allowed list. The table is built once, on first use, and then
 * shared.
 */
#include "core/properties/validation.hpp"

#include "types/number_format.hpp"

namespace korvo {
namespace {

using K = PropertyValue::Kind;
using Failure = std::unexpected<PropertyValidationError>;

// append_float_display writes into a string, so this wraps it for use inside string
// concatenations.
std::string number_text(double v) {
    std::string s;
    append_float_display(s, v);
    return s;
}

// Lengths are held in thousandths of a point, so 12000 gives 12.
double points(Length v) { return static_cast<double>(v) / 1000.0; }

std::string join(const std::vector<std::string>& texts) {
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += ", ";
        out += texts[i];
    }
    return out;
}

// Only five properties have a tailored hint. For any other property the error message ends after
// the range.
std::optional<std::string> range_suggestion(PropertyId id, double min, double max) {
    std::string_view head, tail;
    switch (id) {
        case PropertyId::ColumnCount: head = "Column count must be between "; tail = " columns"; break;
        case PropertyId::Orphans: head = "Orphans must be between "; tail = " lines at the bottom of a page"; break;
        case PropertyId::Widows: head = "Widows must be between "; tail = " lines at the top of a page"; break;
        // Z-index has no unit, so its tail stays empty.
        case PropertyId::ZIndex: head = "Z-index must be between "; break;
        case PropertyId::Opacity: return "Use a value between 0.0 (fully transparent) and 1.0 (fully opaque)";
        default: return std::nullopt;
    }
    std::string s(head);
    append_float_display(s, min);
    s += " and ";
    append_float_display(s, max);
    s += tail;
    return s;
}

std::expected<void, PropertyValidationError> check_allowed(PropertyId id, const PropertyValue& value,
                                                           const std::vector<std::string>& allowed) {
    // A non-text value fails without a suggestion, and its message lists every allowed word.
    if (!value.is(K::String)) {
        return Failure(validation_error("Expected one of: " + join(allowed), std::nullopt, id, value));
    }
    for (const std::string& a : allowed) {
        if (value.text() == a) return {};
    }
    std::string message = "'";
    message += value.text();
    message += "' is not a valid value";
    return Failure(validation_error(message, "Use one of: " + join(allowed), id, value));
}

std::expected<void, PropertyValidationError> check_font_size(const PropertyValue& value) {
    const PropertyId id = PropertyId::FontSize;
    switch (value.kind()) {
        case K::Length:
            // Zero and negative lengths fail. Percentages, relative size keywords and expressions
            // pass without any check of their size.
            if (value.length() > 0) return {};
            return Failure(validation_error("Length value " + number_text(points(value.length())) + " must be positive",
                                            "Font size must be greater than 0", id, value));
        case K::Percentage:
        case K::RelativeFontSize:
        case K::Expression: return {};
        default: return Failure(validation_error("Expected length value", std::nullopt, id, value));
    }
}

std::expected<void, PropertyValidationError> check_line_height(const PropertyValue& value) {
    const PropertyId id = PropertyId::LineHeight;
    constexpr std::string_view kGeneral = "Use a positive length, positive number, or 'normal'";
    // Written as !(x > 0) so that not-a-number fails too.
    switch (value.kind()) {
        case K::Length:
            if (value.length() > 0) return {};
            return Failure(validation_error("Line height " + number_text(points(value.length())) + " must be positive",
                                            kGeneral, id, value));
        case K::Percentage:
            // A percentage is held as a fraction, so the message multiplies by 100 before adding
            // the % sign.
            if (value.percentage() > 0) return {};
            return Failure(validation_error(
                "Line height percentage " + number_text(value.percentage() * 100.0) + "% must be positive",
                "Use a positive percentage (e.g., 150%)", id, value));
        case K::Number:
        case K::Integer: {
            // Integer and Number share one check by widening the integer to double.
            const double n = value.is(K::Number) ? value.number() : static_cast<double>(value.integer());
            if (n > 0) return {};
            return Failure(validation_error("Line height multiplier " + number_text(n) + " must be positive",
                                            "Use a positive number (e.g., 1.5 for 150% of font size)", id, value));
        }
        case K::String:
            if (value.text() == "normal") return {};
            break;
        default: break;
    }
    return Failure(validation_error("Invalid line-height value", kGeneral, id, value));
}

// add_rule appends, so a property could carry several rules, but here each gets one. The nine
// border style longhands share one allowed list, and so do break-before and break-after.
ValidationRuleTable build_standard_rules() {
    ValidationRuleTable t;
    using Range = ValidationRule::Range;
    using Allowed = ValidationRule::AllowedStrings;
    add_rule(t, PropertyId::Opacity, {Range{0, 1}});
    add_rule(t, PropertyId::ColumnCount, {Range{1, 255}});
    add_rule(t, PropertyId::Orphans, {Range{1, 999}});
    add_rule(t, PropertyId::Widows, {Range{1, 999}});
    add_rule(t, PropertyId::ZIndex, {Range{-999999, 999999}});
    add_rule(t, PropertyId::TextAlign, {Allowed{{"start", "end", "center", "justify", "left", "right"}}});
    add_rule(t, PropertyId::Overflow, {Allowed{{"visible", "hidden", "scroll", "auto"}}});
    const Allowed border_styles{{"none", "solid", "dashed", "dotted", "double", "groove", "ridge", "inset", "outset"}};
    for (PropertyId id : {PropertyId::BorderStyle, PropertyId::BorderTopStyle, PropertyId::BorderRightStyle,
                          PropertyId::BorderBottomStyle, PropertyId::BorderLeftStyle, PropertyId::BorderBeforeStyle,
                          PropertyId::BorderAfterStyle, PropertyId::BorderStartStyle, PropertyId::BorderEndStyle}) {
        add_rule(t, id, {border_styles});
    }
    const Allowed breaks{{"auto", "column", "page", "even-page", "odd-page"}};
    add_rule(t, PropertyId::BreakBefore, {breaks});
    add_rule(t, PropertyId::BreakAfter, {breaks});
    return t;
}

}  // namespace

// Ids that fail is_valid_property_id are ignored, so only ids that pass it ever index the table.
void add_rule(ValidationRuleTable& table, PropertyId id, ValidationRule rule) {
    if (!is_valid_property_id(id)) return;
    table.rules[static_cast<std::uint16_t>(id)].push_back(std::move(rule));
}

const ValidationRuleTable& standard_validation_rules() {
    // A function-local static is built once, on the first call, and C++ makes that initialisation
    // thread-safe. Every later call returns the same table.
    static const ValidationRuleTable table = build_standard_rules();
    return table;
}

PropertyValidationError validation_error(std::string_view message, std::optional<std::string_view> suggestion,
                                         PropertyId id, const PropertyValue& value) {
    PropertyValidationError e;
    e.property = std::string(property_name(id));
    e.value = format_property_value(value);
    e.message = std::string(message);
    if (suggestion) {
        e.message += " Suggestion: ";
        e.message += *suggestion;
    }
    return e;
}

std::expected<void, PropertyValidationError> check_range(PropertyId id, const PropertyValue& value, double min,
                                                         double max) {
    double n;
    switch (value.kind()) {
        // Each kind is first reduced to one double. For example, a Length of 1500 is checked as
        // 1.5 points, and a Percentage as its fraction.
        case K::Length: n = points(value.length()); break;
        case K::Integer: n = static_cast<double>(value.integer()); break;
        case K::Number: n = value.number(); break;
        case K::Percentage: n = value.percentage(); break;
        default:
            return Failure(validation_error("Expected numeric value for range validation", std::nullopt, id, value));
    }
    // Not-a-number lies in no range.
    if (n >= min && n <= max) return {};
    // Example: Orphans at 0 against the range 1 to 999 fails with this message. The Orphans hint
    // is then appended after " Suggestion: ".
    std::string message = "Value " + number_text(n) + " is out of range (must be " + number_text(min) + "-" +
                          number_text(max) + ")";
    std::optional<std::string> suggestion = range_suggestion(id, min, max);
    return Failure(validation_error(message, suggestion ? std::optional<std::string_view>(*suggestion) : std::nullopt,
                                    id, value));
}

Result<void> validate_properties(const PropertyList& list) {
    const ValidationRuleTable& table = standard_validation_rules();
    for (const PropertyList::Entry& e : list.specified_values()) {
        // auto, none and inherit skip every check, including the font-size and line-height ones.
        if (e.value.is(K::Auto) || e.value.is(K::None) || e.value.is(K::Inherit)) continue;
        // A default-constructed expected holds success, so a property with no table rules passes
        // this stage.
        std::expected<void, PropertyValidationError> r;
        for (const ValidationRule& rule : table.rules[static_cast<std::uint16_t>(e.id)]) {
            if (const auto* range = std::get_if<ValidationRule::Range>(&rule.rule)) {
                r = check_range(e.id, e.value, range->min, range->max);
            } else {
                r = check_allowed(e.id, e.value, std::get<ValidationRule::AllowedStrings>(rule.rule).texts);
            }
            // The first failing rule stops the remaining rules for this property.
            if (!r) break;
        }
        // The font-size and line-height checks run only after every table rule has passed.
        if (r && e.id == PropertyId::FontSize) r = check_font_size(e.value);
        if (r && e.id == PropertyId::LineHeight) r = check_line_height(e.value);
        // Validation returns at the first failing property, so later entries are not checked.
        if (!r) return fail(ConversionError{err::PropertyValidation{std::move(r.error())}});
    }
    return {};
}

}  // namespace korvo
