#pragma once
// No conversion reaches this: only the PDF/A output intent (metadata.*) uses it, which only tests ask for.
// The compact sRGB display profile of the PDF/A output intent.
#include <string_view>

namespace korvo {

inline constexpr std::size_t kSrgbIccProfileSize = 476;

// The 476 bytes of the profile (ICC version 2.1).
std::string_view srgb_icc_profile();

}  // namespace korvo
