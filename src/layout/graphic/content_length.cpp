#include "layout/graphic/content_length.hpp"

#include "types/number_format.hpp"

namespace korvo {

std::optional<Length> parse_length_mpt(std::string_view text) {
    if (text.size() < 2) return std::nullopt;
    const std::string_view unit = text.substr(text.size() - 2);
    double factor;
    if (unit == "pt") {
        factor = 1000.0;
    } else if (unit == "mm") {
        factor = 2834.645669;
    } else if (unit == "cm") {
        factor = 28346.45669;
    } else if (unit == "in") {
        factor = 72000.0;
    } else if (unit == "px") {
        factor = 0.75 * 1000.0;
    } else {
        return std::nullopt;
    }
    auto number = parse_decimal(text.substr(0, text.size() - 2));
    if (!number) return std::nullopt;
    return round_to_millipoints(*number * factor);
}

}  // namespace korvo
