#include "layout/graphic/content_length.hpp"

#include "types/number_format.hpp"

namespace korvo {

std::optional<Length> parse_length_mpt(std::string_view text) {
    if (text.size() < 2) return std::nullopt;
    const std::string_view unit = text.substr(text.size() - 2);
    // px in one step (x750), where property values scale it in two.
    const std::optional<double> factor = unit == "px" ? 0.75 * 1000.0 : millipoints_per_unit(unit);
    if (!factor) return std::nullopt;
    auto number = parse_decimal(text.substr(0, text.size() - 2));
    if (!number) return std::nullopt;
    return round_to_millipoints(*number * *factor);
}

}  // namespace korvo
