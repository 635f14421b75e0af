#pragma once
// Text runs and inlines as Text pieces on a block's single line.
#include "core/tree/fo_tree.hpp"
#include "layout/area/area_tree.hpp"
#include "layout/ids/id_registry.hpp"
#include "layout/support/build_context.hpp"
#include "types/error.hpp"
#include "types/length.hpp"

namespace korvo {

// A text run becomes one Text area at (x, 0), as wide as the rest of the
// line, with the traits of `style`. An inline lays out its children the same
// way at the same x; only its colour passes to them. Other kinds build
// nothing. Nested inlines are walked with an explicit stack.
Result<void> layout_inline(BuildContext& ctx, NodeId node, AreaId parent, Length available_width, Length height,
                           StyleId style, Length x);

}  // namespace korvo
