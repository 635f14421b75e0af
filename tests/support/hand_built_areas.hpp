#pragma once
// Area trees built by hand, for the renderers' tests and the golden trees:
// each area added under its parent with its box, traits and content.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "layout/area/area_tree.hpp"

namespace korvo::test {

// The content of an area before the area is added.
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

inline constexpr Length kA4Width = 595276;
inline constexpr Length kA4Height = 841890;

class AreaTreeBuilder {
public:
    // A page at the origin, held by no other area.
    AreaId page(Length width = kA4Width, Length height = kA4Height) {
        return add(std::nullopt, AreaType::Page, {0, 0, width, height});
    }

    // An area appended to the children of `parent` (none: an area that no
    // page holds).
    AreaId add(std::optional<AreaId> parent, AreaType kind, const Rect& box = {}, const Traits& traits = {},
               const NewContent& content = {}) {
        Area a(kind);
        a.x = box.x;
        a.y = box.y;
        a.width = box.width;
        a.height = box.height;
        a.style = tree_.intern(traits);
        a.content = content.in(tree_);
        const AreaId id = push_area(tree_, a);
        if (parent) {
            EXPECT_TRUE(append_area_child(tree_, *parent, id).has_value());
        }
        return id;
    }

    AreaId text(std::optional<AreaId> parent, std::string chars, const Rect& box = {}, const Traits& traits = {}) {
        return add(parent, AreaType::Text, box, traits, NewContent::text(std::move(chars)));
    }

    AreaTree& tree() { return tree_; }
    Area& operator[](AreaId id) { return tree_[id]; }
    // Gives the area other traits.
    void set_traits(AreaId id, const Traits& traits) { tree_[id].style = tree_.intern(traits); }

private:
    AreaTree tree_;
};

}  // namespace korvo::test
