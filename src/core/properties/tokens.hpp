#pragma once
// Splitting value texts at runs of Unicode white space.
#include <cstddef>
#include <string_view>
#include <vector>

namespace korvo {

// The next token of `text` at or after `pos`, moving `pos` past it; empty
// when only white space remains.
std::string_view next_white_space_token(std::string_view text, std::size_t& pos);

std::vector<std::string_view> split_white_space(std::string_view text);

}  // namespace korvo
