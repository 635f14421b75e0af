#pragma once
// Helpers for area trees built by hand: contents described before their
// area is added, and traits changed after.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "layout/area/area_tree.hpp"

namespace korvo::test {

struct NewContent {
    AreaContent::Kind kind = AreaContent::Kind::None;
    std::string chars;
    std::vector<std::uint8_t> bytes;

    static NewContent text(std::string s) { return {AreaContent::Kind::Text, std::move(s), {}}; }
    static NewContent image(std::vector<std::uint8_t> b) { return {AreaContent::Kind::Image, {}, std::move(b)}; }
    static NewContent none() { return {}; }

    AreaContent in(AreaTree& tree) const {
        switch (kind) {
            case AreaContent::Kind::Text: return tree.text_content(chars);
            case AreaContent::Kind::Image: return tree.image_content(bytes);
            case AreaContent::Kind::None: break;
        }
        return AreaContent::none();
    }
};

// Gives area `id` its traits with `change` applied.
template <class Change>
void change_traits(AreaTree& tree, AreaId id, Change&& change) {
    Traits t = tree.traits(id);
    change(t);
    tree[id].style = tree.intern(t);
}

}  // namespace korvo::test
