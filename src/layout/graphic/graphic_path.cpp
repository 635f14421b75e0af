/*
 * Turns an external graphic's src text into a path that views `src` and lives only as long as
 * `src`'s characters do.
 */
#include "layout/graphic/graphic_path.hpp"

#include "types/text.hpp"

namespace korvo {
namespace {

bool is_quote(char c) { return c == '\'' || c == '"'; }

}  // namespace

std::string_view external_graphic_path(std::string_view src) {
    std::string_view path = trim_white_space(src);
    // The size check and both affixes together require "url(" and ")" at the ends, so "url()"
    // unwraps to empty.
    if (path.size() > 4 && path.starts_with("url(") && path.ends_with(")")) {
        path = trim_white_space(path.substr(4, path.size() - 5));
    }
    while (!path.empty() && is_quote(path.front())) path.remove_prefix(1);
    while (!path.empty() && is_quote(path.back())) path.remove_suffix(1);
    return path;
}

}  // namespace korvo
