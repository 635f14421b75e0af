#pragma once
// Checks of the specified values of one formatting object.
#include <array>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/properties/property_id.hpp"
#include "core/properties/property_list.hpp"
#include "core/properties/property_value.hpp"
#include "types/error.hpp"

namespace korvo {

struct ValidationRule {
    // The value's number must lie between min and max, both included.
    struct Range {
        double min;
        double max;
    };
    // A text value must equal one of these exactly.
    struct AllowedStrings {
        std::vector<std::string> texts;
    };
    std::variant<Range, AllowedStrings> rule;
};

// The rules of each property, indexed by id.
struct ValidationRuleTable {
    std::array<std::vector<ValidationRule>, kPropertyCount + 1> rules;
};

void add_rule(ValidationRuleTable& table, PropertyId id, ValidationRule rule);

// The fixed table that validate_properties applies.
const ValidationRuleTable& standard_validation_rules();

// The record of one failure: the property's name, the value's debug text, and
// the message, followed by " Suggestion: " and the suggestion when there is one.
PropertyValidationError validation_error(std::string_view message, std::optional<std::string_view> suggestion,
                                         PropertyId id, const PropertyValue& value);

// A Length counts in points, Integer and Number as they are, a Percentage as
// its fraction; any other kind fails.
std::expected<void, PropertyValidationError> check_range(PropertyId id, const PropertyValue& value, double min,
                                                         double max);

// Checks the list's own specified values in increasing id order (auto, none
// and inherit are never checked) and returns the first failure as
// PropertyValidation.
Result<void> validate_properties(const PropertyList& list);

}  // namespace korvo
