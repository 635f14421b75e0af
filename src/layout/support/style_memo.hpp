#pragma once
// What layout computes for an element from its property list (its traits,
// its block setup), computed once for every element that stands in the same
// situation and shared by all of them.
//
// The situation of a list is its own specified values together with the
// situation of its parent list. Every value a list answers is its own
// specified value, its parent's answer or the initial value (see
// PropertyList::resolve), so two lists in the same situation answer every
// property alike, and whatever is computed from their answers alone is
// equal too. A report of a hundred thousand elements has a few dozen
// situations.
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "core/memory/arena.hpp"
#include "core/properties/property_list.hpp"
#include "layout/area/area_tree.hpp"
#include "layout/support/block_setup.hpp"
#include "layout/support/page_geometry.hpp"
#include "layout/traits/font_size.hpp"
#include "layout/traits/traits_from_properties.hpp"

namespace korvo {

class StyleMemo {
public:
    using Situation = std::uint32_t;

    StyleMemo();

    // The situation of `list`; lists without a parent share the parent
    // situation of "no list above". A null list has a situation of its own.
    Situation situation_of(const PropertyList* list);

    // The element's traits, interned in `areas`: traits_from_properties of
    // the list, the unset traits for no list.
    StyleId style_of(AreaTree& areas, const PropertyList* list);

    // The block setup of a situation, once it has been read.
    const BlockSetup* block_setup(Situation s) const;
    void remember_block_setup(Situation s, const BlockSetup& setup);

    // The style with text_align (or color) replaced; the same id when it
    // already has that value.
    StyleId with_text_align(AreaTree& areas, StyleId style, TextAlign align);
    StyleId with_color(AreaTree& areas, StyleId style, std::optional<Color> color);

    // The unset traits with only the element's colour, background colour or
    // both: what pages and regions carry.
    enum class Colors : std::uint8_t { Color = 1, Background = 2, Both = 3 };
    StyleId colors_of(AreaTree& areas, const PropertyList* list, Colors which);

    // The page geometries resolved so far in this layout.
    PageGeometryMemo& pages() { return pages_; }

    // Forgets every list met so far (not what was computed for their
    // situations): for lists that are about to be released, whose
    // addresses may then be taken by others.
    void forget_lists();

private:
    static constexpr std::uint32_t kNotYet = 0xFFFFFFFFu;
    struct Entry {
        std::uint64_t hash = 0;
        // The specified values of the first list met in this situation,
        // copied: the lists may go before the memo does.
        std::span<const PropertyList::Entry> values;
        Situation above = 0;
        StyleId style = kNotYet;
        std::uint32_t setup = kNotYet;  // into setups_
    };

    // `style` with `change` applied, interned once per style and key.
    template <class Change>
    StyleId derive(AreaTree& areas, StyleId style, std::uint64_t change_key, Change change);
    // The situation of `list` given the situation of the list above it.
    Situation intern(Situation above, const PropertyList& list);
    // Lists that have been asked for as parents, to their situations: an
    // open-addressed table keyed by address.
    std::optional<Situation> find_known(const PropertyList* list) const;
    void remember(const PropertyList* list, Situation s);

    std::vector<Entry> entries_;
    Arena values_;  // what the entries' values hold
    std::vector<BlockSetup> setups_;
    std::vector<std::uint32_t> index_;  // entry + 1 by hash; 0 is free
    // A slot is taken when its list is set and its generation is the
    // memo's: forget_lists empties the table by starting a new generation.
    struct Known {
        const PropertyList* list = nullptr;
        Situation situation = 0;
        std::uint32_t generation = 0;
    };
    bool taken(const Known& k) const { return k.list != nullptr && k.generation == generation_; }
    std::vector<Known> known_;
    std::size_t known_count_ = 0;
    std::uint32_t generation_ = 0;
    // The last list asked for, which is usually asked again at once.
    const PropertyList* last_list_ = nullptr;
    Situation last_situation_ = 0;
    std::vector<const PropertyList*> climb_;
    struct DerivedKey {
        StyleId style;
        std::uint64_t change;
        friend bool operator==(const DerivedKey&, const DerivedKey&) = default;
    };
    struct DerivedHash {
        std::size_t operator()(const DerivedKey& k) const {
            HashMixer m;
            m.add(k.style);
            m.add(k.change);
            return m.value();
        }
    };
    std::unordered_map<DerivedKey, StyleId, DerivedHash> derived_;
    std::unordered_map<std::uint64_t, StyleId> colors_;  // by situation and which
    FontSizeMemo font_sizes_;
    SharedTextMemo texts_;
    PageGeometryMemo pages_;
};

}  // namespace korvo
