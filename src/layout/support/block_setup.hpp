#pragma once
// What a block reads from its property list before its area is placed: read
// once per situation and kept in the style memo.
#include <cstdint>

#include "layout/area/area_tree.hpp"
#include "layout/traits/traits.hpp"
#include "types/length.hpp"

namespace korvo {

struct BlockSetup {
    StyleId style = kUnsetStyle;
    Length space_before = 0;
    Length start_indent = 0;
    Length end_indent = 0;
    Length text_indent = 0;
    // Keeps, widows, orphans and breaks as the block area records them.
    FactsId facts = kDefaultFacts;
    BreakValue break_before = BreakValue::Auto;
    BreakValue break_after = BreakValue::Auto;
    Length line_height = kDefaultFontSize;          // the font size, 12 pt when unset
    TextAlign piece_align = TextAlign::Left;  // text-align, left when unset
};

}  // namespace korvo
