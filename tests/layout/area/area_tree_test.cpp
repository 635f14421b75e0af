/*
 * Tests the area tree, a flat vector of Area records addressed by AreaId and linked into a tree
 * through parent, first_child and next_sibling fields. Styles (Traits) and block facts are
 * interned, so equal values share one id. Text and image bytes live in a store owned by the tree,
 * and areas hold views of them. push_area appends a record and returns its index.
 * append_area_child and push_child_area link children in append order, and they refuse ids that do
 * not exist or that would close a loop. The tests also pin the defaults, size limits and error
 * messages that the layout code relies on.
 */
#include "layout/area/area_tree.hpp"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace korvo {
namespace {

// Builds a tree of n plain Block areas with ids 0 to n-1 and no links.
AreaTree tree_of(std::size_t n) {
    AreaTree t;
    for (std::size_t i = 0; i < n; ++i) push_area(t, Area(AreaType::Block));
    return t;
}

// Turns a Result<void> into "success", the err::Other message, or a placeholder, so error cases
// can be compared as plain strings.
std::string error_text(const Result<void>& r) {
    if (r) return "success";
    return r.error().is<err::Other>() ? r.error().as<err::Other>().message : "not Other";
}

// A new area has no content, an all-zero box, no links and the default style and facts. The
// default facts mean no keeps, no breaks, and widows and orphans of 2.
TEST(AreaTree, NewAreaDefaults) {
    AreaTree t;
    const AreaId id = push_area(t, Area(AreaType::Text));
    const Area& a = t[id];
    EXPECT_EQ(a.kind, AreaType::Text);
    EXPECT_EQ(t.traits(id), Traits{});
    EXPECT_TRUE(a.content.is_none());
    EXPECT_FALSE(t.facts(id).keeps);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 0);
    EXPECT_EQ(a.width, 0);
    EXPECT_EQ(a.height, 0);
    EXPECT_EQ(t.facts(id).widows, 2);
    EXPECT_EQ(t.facts(id).orphans, 2);
    EXPECT_FALSE(t.facts(id).break_before);
    EXPECT_FALSE(t.facts(id).break_after);
    EXPECT_FALSE(a.parent);
    EXPECT_FALSE(a.first_child);
    EXPECT_FALSE(a.next_sibling);
}

// The record must stay within 64 bytes and be trivially copyable. It therefore cannot own strings
// or containers, and its styles, facts and content are held outside it.
TEST(AreaTree, RecordIsCompact) {
    EXPECT_LE(sizeof(Area), 64u);
    static_assert(std::is_trivially_copyable_v<Area>);
}

// Interning an all-unset Traits gives kUnsetStyle. Red and blue then add two entries, so the count
// is 3, and an equal copy of red reuses red's id.
TEST(AreaTree, EqualTraitsShareOneStyle) {
    AreaTree t;
    EXPECT_EQ(t.intern(Traits{}), kUnsetStyle);
    Traits red;
    red.color = Color{255, 0, 0, 255};
    red.font_family = "Helvetica";
    Traits same = red;
    Traits blue = red;
    blue.color = Color{0, 0, 255, 255};
    const StyleId a = t.intern(red);
    EXPECT_EQ(t.intern(same), a);
    const StyleId b = t.intern(blue);
    EXPECT_NE(a, b);
    EXPECT_EQ(t.style_count(), 3u);
    EXPECT_EQ(t.style(a), red);
    EXPECT_EQ(t.style(b), blue);

    // Traits that differ only in an absent versus a zero field stay apart.
    Traits zero_size;
    // A font size of 0 is a set value, not an unset one, so it must get its own entry.
    zero_size.font_size = 0;
    EXPECT_NE(t.intern(zero_size), kUnsetStyle);

    // Many distinct styles keep their entries and ids as the index grows.
    std::vector<StyleId> ids;
    // Interns 500 styles that differ only in font size, then checks that each one is found again
    // under the same id and still holds its size.
    for (Length size = 1; size <= 500; ++size) {
        Traits s;
        s.font_size = size;
        ids.push_back(t.intern(s));
    }
    for (Length size = 1; size <= 500; ++size) {
        Traits s;
        s.font_size = size;
        EXPECT_EQ(t.intern(s), ids[static_cast<std::size_t>(size - 1)]);
        EXPECT_EQ(t.style(ids[static_cast<std::size_t>(size - 1)]).font_size, size);
    }
}

// Two areas that copy one interned facts id both read back the same facts. Interning the same
// facts again returns that id, and default facts map to kDefaultFacts.
TEST(AreaTree, BlockFactsAreShared) {
    AreaTree t;
    BlockFacts facts;
    facts.keeps = Keeps{Keep::always(), Keep::auto_keep(), Keep::integer(3)};
    facts.widows = 4;
    facts.break_after = BreakValue::Page;
    Area a(AreaType::Block);
    a.facts = t.intern_facts(facts);
    const AreaId first = push_area(t, a);
    const AreaId second = push_area(t, a);
    EXPECT_EQ(t.intern_facts(facts), a.facts);
    EXPECT_EQ(t.intern_facts(BlockFacts{}), kDefaultFacts);
    EXPECT_EQ(t.facts(first), facts);
    EXPECT_EQ(t.facts(second), facts);
}

TEST(AreaTree, ContentsOutliveGrowthAndMoves) {
    // Texts are views into the tree's store: they stay valid while the
    // store takes many more texts and while the tree itself moves.
    AreaTree t;
    // Every 100th text is 200,000 bytes, so 30 of them add about 6 MB to the store. The shorter
    // texts come from temporary strings that die right after text_content returns, so the later
    // reads show that the store keeps its own copy.
    const std::string big(200000, 'b');
    std::vector<AreaId> ids;
    for (int i = 0; i < 3000; ++i) {
        Area a(AreaType::Text);
        a.content = t.text_content(i % 100 == 0 ? std::string_view(big) : std::string_view("text " + std::to_string(i)));
        ids.push_back(push_area(t, a));
    }
    Area image(AreaType::Image);
    image.content = t.image_content({0x89, 'P', 'N', 'G'});
    const AreaId image_id = push_area(t, image);
    // Moving the tree must not invalidate the views that the areas already hold.
    AreaTree moved = std::move(t);
    for (int i = 0; i < 3000; ++i) {
        const auto text = moved[ids[static_cast<std::size_t>(i)]].content.as_text();
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, i % 100 == 0 ? big : "text " + std::to_string(i));
    }
    const auto bytes = moved[image_id].content.as_image();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes->begin(), bytes->end()), (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));
    EXPECT_FALSE(moved[image_id].content.as_text());
}

// A default Traits has every optional field empty and every enumeration at its unset member. The
// numeric codes are pinned so that a reorder of an enumeration is caught.
TEST(AreaTree, UnsetTraits) {
    Traits t;
    EXPECT_FALSE(t.color || t.background_color || t.font_family || t.font_size || t.font_weight);
    EXPECT_FALSE(t.padding || t.border_widths || t.border_colors || t.border_styles || t.border_radii);
    EXPECT_FALSE(t.opacity || t.baseline_shift || t.link_destination || t.text_decoration);
    EXPECT_EQ(t.font_style, FontStyle::Unset);
    EXPECT_EQ(t.text_align, TextAlign::Unset);
    EXPECT_EQ(t.writing_mode, WritingMode::Other);
    EXPECT_EQ(code_of(t.font_style), 3);
    EXPECT_EQ(code_of(t.text_align), 4);
    EXPECT_EQ(code_of(t.overflow), 4);
    EXPECT_EQ(code_of(t.text_transform), 4);
    EXPECT_EQ(code_of(t.font_variant), 2);
    EXPECT_EQ(code_of(t.display_align), 3);
    EXPECT_EQ(code_of(t.hyphenate), 2);
    EXPECT_EQ(code_of(t.font_stretch), 9);
    EXPECT_EQ(code_of(t.text_align_last), 4);
    EXPECT_EQ(code_of(t.writing_mode), 0);
    // An unset font size resolves to 12000. In these tests lengths are thousandths of a point, as
    // font-size="10pt" giving a height of 10000 elsewhere shows.
    EXPECT_EQ(effective_font_size(t), 12000);
}

TEST(AreaTree, PushReturnsFormerLength) {
    AreaTree t;
    EXPECT_EQ(push_area(t, Area(AreaType::Page)), 0u);
    EXPECT_EQ(push_area(t, Area(AreaType::RegionBody)), 1u);
    EXPECT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1].kind, AreaType::RegionBody);
}

// The loop runs once with no reserve and once with room for 9000 areas. The ids checked include
// 8999, 9000 and 9001, which sit on both sides of the reserved capacity, so records copied across
// a reallocation can be compared with ones added after it.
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
            a.content = t.text_content("text of area " + std::string(static_cast<std::size_t>(i % 40), 'x'));
            ASSERT_TRUE(push_child_area(t, root, a));
        }
        ASSERT_EQ(t.size(), 30000u);
        for (AreaId id : {1u, 8999u, 9000u, 9001u, 29999u}) {
            EXPECT_EQ(t[id].x, static_cast<Length>(id));
            EXPECT_EQ(*t[id].content.as_text(), "text of area " + std::string(id % 40, 'x'));
            EXPECT_EQ(t[id].parent, root);
        }
        // All 29,999 areas were pushed under the root, so the root lists each of them once.
        EXPECT_EQ(area_children(t, root).size(), 29999u);
    }
}

// Linking the first child writes only the parent's first_child and the child's parent, and leaves
// every other link empty.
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

// Children come back in the order they were appended (2, 1, 3), not in id order. A leaf and the id
// 4, which is past the end, both give an empty list without an error.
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

// Every third new area goes under parent 1 and the rest under parent 0. Each parent's list must
// keep its own order even though the appends alternate.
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

// Area 2 is linked by hand behind 1, and the next append must land after 2 rather than right after
// the last appended child.
TEST(AreaTree, ChainLinkedByHandIsFollowedToItsEnd) {
    // A builder that links a child inline still gets later appends after it.
    AreaTree t = tree_of(4);
    ASSERT_TRUE(append_area_child(t, 0, 1));
    t[2].parent = 0;
    t[1].next_sibling = 2;
    ASSERT_TRUE(append_area_child(t, 0, 3));
    EXPECT_EQ(area_children(t, 0), (std::vector<AreaId>{1, 2, 3}));
}

// The child id is checked before the parent id: {3, 3} and {99, 17} both report the child.
// 4294967295 is the largest 32-bit value. After any failed append, no link in the tree may have
// changed.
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
        {4294967295u, 2, "Parent area 4294967295 does not exist"},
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

// A failed push_child_area still leaves the new area in the tree, which is why the size is 4
// (root, a, b, and the bad one). That area has no parent.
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

// Appending 2 again would link the last child to itself, and appending 1 again would make a cycle
// through 2. Both are refused and the list stays as {1, 2}.
TEST(AreaTree, RefusesToCloseALoop) {
    AreaTree t = tree_of(3);
    ASSERT_TRUE(append_area_child(t, 0, 1));
    ASSERT_TRUE(append_area_child(t, 0, 2));
    // Appending a child of the chain again would link it behind itself.
    EXPECT_EQ(error_text(append_area_child(t, 0, 2)), "Area 2 cannot be appended to area 0");
    EXPECT_EQ(error_text(append_area_child(t, 0, 1)), "Area 1 cannot be appended to area 0");
    EXPECT_EQ(area_children(t, 0), (std::vector<AreaId>{1, 2}));
}

// Text keeps embedded NUL bytes, and an empty text is still text rather than none. Each kind
// answers only its own accessor.
TEST(AreaTree, ContentVariants) {
    AreaTree t;
    AreaContent text = t.text_content(std::string("a\0b", 3));
    ASSERT_TRUE(text.as_text());
    EXPECT_EQ(*text.as_text(), std::string("a\0b", 3));
    EXPECT_EQ(text.kind(), AreaContent::Kind::Text);
    EXPECT_FALSE(text.as_image());
    AreaContent empty = t.text_content("");
    ASSERT_TRUE(empty.as_text());
    EXPECT_EQ(*empty.as_text(), "");
    AreaContent image = t.image_content({0x89, 0x50});
    ASSERT_TRUE(image.as_image());
    EXPECT_EQ(image.as_image()->size(), 2u);
    EXPECT_EQ(image.kind(), AreaContent::Kind::Image);
    EXPECT_FALSE(image.as_text());
    EXPECT_EQ(AreaContent::none().kind(), AreaContent::Kind::None);
    EXPECT_TRUE(AreaContent::none().is_none());
}

}  // namespace
}  // namespace korvo
