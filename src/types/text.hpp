#pragma once
#include <string_view>

namespace korvo {

// Without leading and trailing characters of the Unicode White_Space set.
std::string_view trim_white_space(std::string_view text);
std::string_view trim_white_space_start(std::string_view text);
std::string_view trim_white_space_end(std::string_view text);

}  // namespace korvo
