#pragma once
// The traits of an element, read from its property list.
#include "core/properties/property_list.hpp"
#include "layout/traits/font_size.hpp"
#include "layout/traits/traits.hpp"

namespace korvo {

// Never fails: a property that cannot be read leaves its trait unset. The
// link, leader and rule traits and text_decoration are left unset for the
// builders. `memo`, when given, is shared by all calls of one layout.
Traits traits_from_properties(const PropertyList& list, FontSizeMemo* memo = nullptr);

}  // namespace korvo
