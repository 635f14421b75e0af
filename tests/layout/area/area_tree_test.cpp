#include "layout/area/area_tree.hpp"

#include <gtest/gtest.h>

namespace korvo {
namespace {

AreaTree tree_of(std::size_t n) {
    AreaTree t;
    for (std::size_t i = 0; i < n; ++i) push_area(t, Area(AreaType::Block));
    return t;
}

std::string error_text(const Result<void>& r) {
    if (r) return "success";
    return r.error().is<err::Other>() ? r.error().as<err::Other>().message : "not Other";
}

TEST(AreaTree, NewAreaDefaults) {
    Area a(AreaType::Text);
    EXPECT_EQ(a.kind, AreaType::Text);
    EXPECT_EQ(a.traits, Traits{});
    EXPECT_TRUE(a.content.is_none());
    EXPECT_FALSE(a.keeps);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 0);
    EXPECT_EQ(a.width, 0);
    EXPECT_EQ(a.height, 0);
    EXPECT_EQ(a.widows, 2);
    EXPECT_EQ(a.orphans, 2);
    EXPECT_FALSE(a.break_before);
    EXPECT_FALSE(a.break_after);
    EXPECT_FALSE(a.parent);
    EXPECT_FALSE(a.first_child);
    EXPECT_FALSE(a.next_sibling);
}

TEST(AreaTree, UnsetTraits) {
    Traits t;
    EXPECT_FALSE(t.color || t.background_color || t.font_family || t.font_size || t.font_weight);
    EXPECT_FALSE(t.padding || t.border_widths || t.border_colors || t.border_styles || t.border_radii);
    EXPECT_FALSE(t.opacity || t.baseline_shift || t.link_destination || t.text_decoration);
    EXPECT_EQ(t.font_style, 3);
    EXPECT_EQ(t.text_align, 4);
    EXPECT_EQ(t.overflow, 4);
    EXPECT_EQ(t.text_transform, 4);
    EXPECT_EQ(t.font_variant, 2);
    EXPECT_EQ(t.display_align, 3);
    EXPECT_EQ(t.hyphenate, 2);
    EXPECT_EQ(t.font_stretch, 9);
    EXPECT_EQ(t.text_align_last, 4);
    EXPECT_EQ(t.writing_mode, 0);
    EXPECT_EQ(effective_font_size(t), 12000);
}

TEST(AreaTree, PushReturnsFormerLength) {
    AreaTree t;
    EXPECT_EQ(push_area(t, Area(AreaType::Page)), 0u);
    EXPECT_EQ(push_area(t, Area(AreaType::RegionBody)), 1u);
    EXPECT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1].kind, AreaType::RegionBody);
}

TEST(AreaTree, AreasSurviveGrowthPastBulkSize) {
    // Growth past a few megabytes moves the areas into a prepared buffer,
    // both without and after a reserve.
    for (std::size_t reserved : {std::size_t{0}, std::size_t{9000}}) {
        AreaTree t;
        t.areas.reserve(reserved);
        const AreaId root = push_area(t, Area(AreaType::Page));
        for (int i = 1; i < 30000; ++i) {
            Area a(AreaType::Text);
            a.x = i;
            a.content = AreaContent::text("text of area " + std::string(static_cast<std::size_t>(i % 40), 'x'));
            ASSERT_TRUE(push_child_area(t, root, std::move(a)));
        }
        ASSERT_EQ(t.size(), 30000u);
        for (AreaId id : {1u, 8999u, 9000u, 9001u, 29999u}) {
            EXPECT_EQ(t[id].x, static_cast<Length>(id));
            EXPECT_EQ(*t[id].content.as_text(), "text of area " + std::string(id % 40, 'x'));
            EXPECT_EQ(t[id].parent, root);
        }
        EXPECT_EQ(area_children(t, root).size(), 29999u);
    }
}

TEST(AreaTree, FirstChildSetsOnlyTwoLinks) {
    AreaTree t = tree_of(2);
    ASSERT_TRUE(append_area_child(t, 0, 1));
    EXPECT_EQ(t[0].first_child, 0u + 1);
    EXPECT_EQ(t[1].parent, 0u);
    EXPECT_FALSE(t[0].parent);
    EXPECT_FALSE(t[0].next_sibling);
    EXPECT_FALSE(t[1].first_child);
    EXPECT_FALSE(t[1].next_sibling);
}

TEST(AreaTree, ChildrenKeepAppendOrder) {
    AreaTree t = tree_of(4);
    for (AreaId c : {2u, 1u, 3u}) ASSERT_TRUE(append_area_child(t, 0, c));
    EXPECT_EQ(t[0].first_child, 2u);
    EXPECT_EQ(t[2].next_sibling, 1u);
    EXPECT_EQ(t[1].next_sibling, 3u);
    EXPECT_FALSE(t[3].next_sibling);
    for (AreaId c : {1u, 2u, 3u}) EXPECT_EQ(t[c].parent, 0u);
    EXPECT_EQ(area_children(t, 0), (std::vector<AreaId>{2, 1, 3}));
    EXPECT_TRUE(area_children(t, 3).empty());
    EXPECT_TRUE(area_children(t, 4).empty());
}

TEST(AreaTree, AppendingInterleavedUnderSeveralParents) {
    AreaTree t = tree_of(2);
    std::vector<AreaId> expect0, expect1;
    for (int i = 0; i < 50; ++i) {
        AreaId a = push_area(t, Area(AreaType::Text));
        AreaId parent = (i % 3 == 0) ? 1 : 0;
        ASSERT_TRUE(append_area_child(t, parent, a));
        (parent == 0 ? expect0 : expect1).push_back(a);
    }
    EXPECT_EQ(area_children(t, 0), expect0);
    EXPECT_EQ(area_children(t, 1), expect1);
}

TEST(AreaTree, ChainLinkedByHandIsFollowedToItsEnd) {
    // A builder that links a child inline still gets later appends after it.
    AreaTree t = tree_of(4);
    ASSERT_TRUE(append_area_child(t, 0, 1));
    t[2].parent = 0;
    t[1].next_sibling = 2;
    ASSERT_TRUE(append_area_child(t, 0, 3));
    EXPECT_EQ(area_children(t, 0), (std::vector<AreaId>{1, 2, 3}));
}

TEST(AreaTree, AppendErrors) {
    struct Case {
        AreaId parent, child;
        const char* message;
    };
    const Case cases[] = {
        {0, 3, "Child area 3 does not exist"},
        {3, 3, "Child area 3 does not exist"},
        {99, 17, "Child area 17 does not exist"},
        {3, 1, "Parent area 3 does not exist"},
        {18446744073709551615ull, 2, "Parent area 18446744073709551615 does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        AreaTree t = tree_of(3);
        EXPECT_EQ(error_text(append_area_child(t, c.parent, c.child)), c.message);
        for (const Area& a : t.areas) {
            EXPECT_FALSE(a.parent);
            EXPECT_FALSE(a.first_child);
            EXPECT_FALSE(a.next_sibling);
        }
    }
}

TEST(AreaTree, PushChildArea) {
    AreaTree t = tree_of(1);
    auto a = push_child_area(t, 0, Area(AreaType::Text));
    auto b = push_child_area(t, 0, Area(AreaType::Leader));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(area_children(t, 0), (std::vector<AreaId>{*a, *b}));
    EXPECT_EQ(t[*b].kind, AreaType::Leader);

    auto bad = push_child_area(t, 7, Area(AreaType::Text));
    ASSERT_FALSE(bad);
    EXPECT_EQ(fmt_conversion_error(bad.error()), "Parent area 7 does not exist");
    EXPECT_EQ(t.size(), 4u);
    EXPECT_FALSE(t[3].parent);
}

TEST(AreaTree, RefusesToCloseALoop) {
    AreaTree t = tree_of(3);
    ASSERT_TRUE(append_area_child(t, 0, 1));
    ASSERT_TRUE(append_area_child(t, 0, 2));
    // Appending a child of the chain again would link it behind itself.
    EXPECT_EQ(error_text(append_area_child(t, 0, 2)), "Area 2 cannot be appended to area 0");
    EXPECT_EQ(error_text(append_area_child(t, 0, 1)), "Area 1 cannot be appended to area 0");
    EXPECT_EQ(area_children(t, 0), (std::vector<AreaId>{1, 2}));
}

TEST(AreaTree, ContentVariants) {
    AreaContent text = AreaContent::text(std::string("a\0b", 3));
    ASSERT_NE(text.as_text(), nullptr);
    EXPECT_EQ(*text.as_text(), std::string("a\0b", 3));
    EXPECT_EQ(text.value.index(), 0u);
    AreaContent image = AreaContent::image({0x89, 0x50});
    ASSERT_NE(image.as_image(), nullptr);
    EXPECT_EQ(image.value.index(), 1u);
    EXPECT_EQ(image.as_text(), nullptr);
    EXPECT_EQ(AreaContent::none().value.index(), 2u);
}

}  // namespace
}  // namespace korvo
