#pragma once
// The page's footnotes: the bodies recorded for a page go to the bottom of
// its body region, below a separator rule.
#include "layout/area/area_tree.hpp"
#include "types/error.hpp"

namespace korvo {

// Puts the page's recorded footnote bodies at the bottom of `body`, with a
// 1 pt rule a third of the body wide 7 pt above the first. Nothing when the
// page has none.
Result<void> place_footnotes(AreaTree& areas, AreaId page, const Rect& body);

}  // namespace korvo
