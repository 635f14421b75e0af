#pragma once
// The traits of an element, read from its property list.
#include <string_view>
#include <unordered_map>

#include "core/properties/property_list.hpp"
#include "layout/traits/font_size.hpp"
#include "layout/traits/traits.hpp"

namespace korvo {

// The texts made for the string values read so far, by where each value's
// text is held. A value set high in the document is found there by every
// element below, so all their traits share one text: a long font family
// costs its length once, not once per style. Valid while the lists live, as
// FontSizeMemo; one per layout call.
struct SharedTextMemo {
    std::unordered_map<const char*, SharedText> by_address;
    // The text of `value`, made once for the address that holds it.
    SharedText text(std::string_view value);
};

// Never fails: a property that cannot be read leaves its trait unset. The
// link, leader and rule traits and text_decoration are left unset for the
// builders. `memo` and `texts`, when given, are shared by all calls of one
// layout.
Traits traits_from_properties(const PropertyList& list, FontSizeMemo* memo = nullptr,
                              SharedTextMemo* texts = nullptr);

}  // namespace korvo
