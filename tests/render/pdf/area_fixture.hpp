#pragma once
// Hand-built area trees for the PDF builder and page content tests.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "layout/area/area_tree.hpp"
#include "support/hand_built_areas.hpp"

namespace korvo::test {

class AreaTreeBuilder {
public:
    AreaId page(Length width = 595276, Length height = 841890) {
        Area a(AreaType::Page);
        a.width = width;
        a.height = height;
        return push_area(tree_, std::move(a));
    }

    // A child of `parent` (none: an area that no page holds) at (x, y) with
    // the given size.
    AreaId add(std::optional<AreaId> parent, AreaType kind, Length x, Length y, Length width, Length height,
               const Traits& traits = {}, const NewContent& content = {}) {
        Area a(kind);
        a.x = x;
        a.y = y;
        a.width = width;
        a.height = height;
        a.style = tree_.intern(traits);
        a.content = content.in(tree_);
        const AreaId id = push_area(tree_, a);
        if (parent) {
            auto linked = append_area_child(tree_, *parent, id);
            EXPECT_TRUE(linked.has_value());
        }
        return id;
    }

    AreaTree& tree() { return tree_; }
    // Gives the area other traits.
    void set_traits(AreaId id, const Traits& traits) { tree_[id].style = tree_.intern(traits); }
    Area& operator[](AreaId id) { return tree_[id]; }

private:
    AreaTree tree_;
};

}  // namespace korvo::test
