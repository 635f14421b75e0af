#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/properties/property_list.hpp"

namespace korvo {
namespace {

using PV = PropertyValue;

std::string got(const PropertyList& list, PropertyId id) {
    Result<PV> v = list.get(id);
    return v ? format_property_value(*v) : "error";
}

TEST(PropertyList, NewListAnswersInitialValues) {
    PropertyList list;
    for (int i = 1; i <= kPropertyCount; ++i) {
        const PropertyId id = static_cast<PropertyId>(i);
        ASSERT_EQ(list.get(id), initial_value(id)) << property_name(id);
        ASSERT_EQ(list.get(id), initial_value(id)) << property_name(id);
    }
    EXPECT_TRUE(list.specified_values().empty());
}

TEST(PropertyList, SetReplacesAndGetSeesTheNewValue) {
    PropertyList list;
    list.set(PropertyId::Opacity, PV::from_number(0.5));
    EXPECT_EQ(got(list, PropertyId::Opacity), "Number(0.5)");
    list.set(PropertyId::Opacity, PV::from_number(0.25));
    EXPECT_EQ(got(list, PropertyId::Opacity), "Number(0.25)");
    ASSERT_EQ(list.specified_values().size(), 1u);
}

TEST(PropertyList, SpecifiedValuesStayInIdOrder) {
    PropertyList list;
    for (PropertyId id : {PropertyId::Opacity, PropertyId::Color, PropertyId::AbsolutePosition, PropertyId::ZIndex,
                          PropertyId::Color}) {
        list.set(id, PV::from_integer(static_cast<int>(id)));
    }
    list.set(PropertyId::None, PV::none());
    list.set(static_cast<PropertyId>(296), PV::none());
    std::vector<int> ids;
    for (const PropertyList::Entry& e : list.specified_values()) ids.push_back(static_cast<int>(e.id));
    EXPECT_EQ(ids, (std::vector<int>{1, 72, 269, 295}));
    EXPECT_EQ(list.specified(PropertyId::Color)->integer(), 72);
    EXPECT_EQ(list.specified(PropertyId::Width), nullptr);
}

TEST(PropertyList, IdsOutsideTheCatalogueAreUnknown) {
    PropertyList list;
    for (int i : {0, 296, 65535}) {
        Result<PV> v = list.get(static_cast<PropertyId>(i));
        ASSERT_FALSE(v);
        EXPECT_TRUE(v.error().is<err::UnknownProperty>());
    }
}

// Each case: what the grandparent, parent and child specify for one
// property, and what the child answers.
TEST(PropertyList, Inheritance) {
    struct Case {
        const char* label;
        PropertyId id;
        std::optional<PV> grandparent, parent, child;
        bool linked;
        std::string want;
    };
    const Case cases[] = {
        {"inherited from parent", PropertyId::FontSize, {}, PV::from_length(10000), {}, true, "Length(Length(10pt))"},
        {"inherited from grandparent", PropertyId::FontSize, PV::from_length(10000), {}, {}, true,
         "Length(Length(10pt))"},
        {"nearest wins", PropertyId::Color, PV::from_string("a"), PV::from_string("b"), {}, true, "String(\"b\")"},
        {"own value wins", PropertyId::FontSize, {}, PV::from_length(10000), PV::from_length(9000), true,
         "Length(Length(9pt))"},
        {"not inherited", PropertyId::MarginTop, {}, PV::from_length(5000), {}, true, "Length(Length(0pt))"},
        {"inherit keyword on a non-inherited property", PropertyId::MarginTop, {}, PV::from_length(5000),
         PV::inherit(), true, "Length(Length(5pt))"},
        {"inherit keyword reaches past an empty parent", PropertyId::MarginTop, PV::from_length(5000), {},
         PV::inherit(), true, "Length(Length(0pt))"},
        {"inherit keyword chain", PropertyId::MarginTop, PV::from_length(5000), PV::inherit(), PV::inherit(), true,
         "Length(Length(5pt))"},
        {"inherit keyword without parent", PropertyId::MarginTop, {}, PV::from_length(5000), PV::inherit(), false,
         "Length(Length(0pt))"},
        {"inherited property without parent", PropertyId::FontSize, {}, PV::from_length(10000), {}, false,
         "Length(Length(12pt))"},
        {"inherited keywords pass unchanged", PropertyId::FontSize, {}, PV::from_font_size(FontSizeKeyword::Larger),
         {}, true, "RelativeFontSize(Larger)"},
        {"opacity is not inherited", PropertyId::Opacity, {}, PV::from_number(0.5), {}, true, "Auto"},
    };
    for (const Case& c : cases) {
        PropertyList grandparent;
        PropertyList parent(&grandparent);
        PropertyList child(c.linked ? &parent : nullptr);
        if (c.grandparent) grandparent.set(c.id, *c.grandparent);
        if (c.parent) parent.set(c.id, *c.parent);
        if (c.child) child.set(c.id, *c.child);
        EXPECT_EQ(got(child, c.id), c.want) << c.label;
        EXPECT_EQ(got(child, c.id), c.want) << c.label << " (again)";
    }
}

TEST(PropertyList, AnswersFromTheParentAreCachedAlongTheWay) {
    PropertyList root;
    PropertyList middle(&root);
    PropertyList leaf(&middle);
    root.set(PropertyId::FontSize, PV::from_length(10000));
    EXPECT_EQ(got(leaf, PropertyId::FontSize), "Length(Length(10pt))");
    // Both lists below the root keep what they answered; the root answers anew.
    root.set(PropertyId::FontSize, PV::from_length(20000));
    EXPECT_EQ(got(root, PropertyId::FontSize), "Length(Length(20pt))");
    EXPECT_EQ(got(middle, PropertyId::FontSize), "Length(Length(10pt))");
    EXPECT_EQ(got(leaf, PropertyId::FontSize), "Length(Length(10pt))");
    // A set on the list itself drops its cached answer.
    leaf.set(PropertyId::FontSize, PV::inherit());
    EXPECT_EQ(got(leaf, PropertyId::FontSize), "Length(Length(10pt))");  // from middle's cache
    middle.set(PropertyId::FontSize, PV::inherit());
    EXPECT_EQ(got(middle, PropertyId::FontSize), "Length(Length(20pt))");
    EXPECT_EQ(got(leaf, PropertyId::FontSize), "Length(Length(10pt))");
}

TEST(PropertyList, CachedAnswersSurviveLaterChangesToTheAnsweringList) {
    PropertyList root;
    PropertyList middle(&root);
    PropertyList leaf(&middle);
    root.set(PropertyId::FontSize, PV::from_length(10000));
    root.set(PropertyId::FontFamily, PV::from_string("Helvetica"));
    EXPECT_EQ(got(leaf, PropertyId::FontSize), "Length(Length(10pt))");
    EXPECT_EQ(got(middle, PropertyId::FontFamily), "String(\"Helvetica\")");
    // Enough new values to move the root's storage, and changes to the
    // values the lists below already answered.
    for (std::uint16_t id = 1; id <= kPropertyCount; ++id) root.set(static_cast<PropertyId>(id), PV::from_integer(id));
    root.set(PropertyId::FontFamily, PV::from_string("Times"));
    EXPECT_EQ(got(leaf, PropertyId::FontSize), "Length(Length(10pt))");
    EXPECT_EQ(got(middle, PropertyId::FontSize), "Length(Length(10pt))");
    EXPECT_EQ(got(middle, PropertyId::FontFamily), "String(\"Helvetica\")");
    // A question not asked before sees the root as it is now.
    EXPECT_EQ(got(leaf, PropertyId::FontFamily), "String(\"Helvetica\")");  // through middle's answer
    EXPECT_EQ(got(leaf, PropertyId::Color), "Integer(72)");
    EXPECT_EQ(got(root, PropertyId::FontFamily), "String(\"Times\")");
}

TEST(PropertyList, MillionDeepChainResolvesWithoutRecursion) {
    constexpr int kDepth = 1000000;
    std::vector<std::unique_ptr<PropertyList>> lists;
    lists.reserve(kDepth);
    lists.push_back(std::make_unique<PropertyList>());
    lists.back()->set(PropertyId::FontFamily, PV::from_string("Helvetica"));
    for (int i = 1; i < kDepth; ++i) lists.push_back(std::make_unique<PropertyList>(lists.back().get()));
    const PropertyList& leaf = *lists.back();
    EXPECT_EQ(got(leaf, PropertyId::FontFamily), "String(\"Helvetica\")");
    EXPECT_EQ(got(leaf, PropertyId::MarginBottom), "Length(Length(0pt))");

    // Every list on the way cached its answer: a change at the root no longer
    // reaches them, and a second climb is not needed.
    lists.front()->set(PropertyId::FontFamily, PV::from_string("Times"));
    EXPECT_EQ(got(*lists[kDepth / 2], PropertyId::FontFamily), "String(\"Helvetica\")");
    EXPECT_EQ(got(*lists[1], PropertyId::FontFamily), "String(\"Helvetica\")");
    EXPECT_EQ(got(*lists[0], PropertyId::FontFamily), "String(\"Times\")");
}

using Level = std::vector<std::pair<PropertyId, PV>>;

// Lists made in order, each below the list of its `parent` index (or
// outermost for -1) and specifying `values`; sealed as each is made, when
// asked, as the reader does.
struct Member {
    int parent;
    Level values;
};
struct Family {
    Arena own_storage;
    std::vector<PropertyList*> lists;
    // The lists keep their values in `storage`, or in storage of the family's own.
    Family(const std::vector<Member>& members, bool seal, Arena* storage = nullptr) {
        Arena& in = storage != nullptr ? *storage : own_storage;
        for (const Member& m : members) {
            lists.push_back(::new (in.allocate(sizeof(PropertyList), alignof(PropertyList)))
                                PropertyList(in, m.parent < 0 ? nullptr : lists[m.parent]));
            for (const auto& [id, value] : m.values) lists.back()->set(id, value);
            if (seal) lists.back()->seal();
        }
    }
};

std::vector<Member> chain(const std::vector<Level>& levels) {
    std::vector<Member> members;
    for (const Level& level : levels) members.push_back({static_cast<int>(members.size()) - 1, level});
    return members;
}

// What the sealed lists answer, for every list and id, is what the same
// lists answer question by question.
void expect_sealed_answers_as_asked(const std::vector<Member>& members, const std::string& label) {
    Family sealed(members, true);
    Family asked(members, false);
    for (std::size_t m = 0; m < members.size(); ++m) {
        ASSERT_TRUE(sealed.lists[m]->sealed()) << label << " list " << m;
        for (int i = 0; i <= kPropertyCount + 1; ++i) {
            const PropertyId id = static_cast<PropertyId>(i);
            ASSERT_EQ(got(*sealed.lists[m], id), got(*asked.lists[m], id))
                << label << " list " << m << " " << property_name(id);
        }
    }
}

constexpr PropertyId kInherited[] = {
    PropertyId::Color,         PropertyId::Direction,   PropertyId::FontFamily, PropertyId::FontSize,
    PropertyId::FontStyle,     PropertyId::FontWeight,  PropertyId::LetterSpacing, PropertyId::LineHeight,
    PropertyId::TextAlign,     PropertyId::TextIndent,  PropertyId::Visibility, PropertyId::WhiteSpace,
    PropertyId::WordSpacing,   PropertyId::WritingMode,
};

// Nested lists that each set every inherited property (values told apart
// by `tag`), below an outermost list of `outer`.
std::vector<Member> every_inherited_nested(int depth, int tag, Level outer = {}) {
    std::vector<Level> levels{std::move(outer)};
    for (int d = 0; d < depth; ++d) {
        Level level;
        for (PropertyId id : kInherited) level.emplace_back(id, PV::from_integer(tag * 1000 + d));
        levels.push_back(std::move(level));
    }
    return chain(levels);
}

TEST(PropertyList, SealedListsAnswerAsListsAskedOneByOne) {
    const std::vector<std::vector<Level>> chains = {
        {{}, {}, {}},
        {{{PropertyId::FontSize, PV::from_length(10000)}, {PropertyId::MarginTop, PV::from_length(5000)}},
         {{PropertyId::MarginTop, PV::inherit()}, {PropertyId::Color, PV::from_string("a")}},
         {},
         {{PropertyId::MarginTop, PV::inherit()}, {PropertyId::FontSize, PV::inherit()},
          {PropertyId::PaddingLeft, PV::inherit()}}},
        // Inherit keywords at the top, where no parent answers.
        {{{PropertyId::FontFamily, PV::inherit()}, {PropertyId::Width, PV::inherit()}},
         {{PropertyId::FontFamily, PV::from_string("a family name longer than fourteen bytes")}}},
    };
    for (std::size_t c = 0; c < chains.size(); ++c) expect_sealed_answers_as_asked(chain(chains[c]), "chain " + std::to_string(c));

    // A chain deeper than a few layers, each level adding or replacing an
    // inherited value, so that layers are merged on the way.
    std::vector<Level> deep;
    const PropertyId inherited[] = {PropertyId::FontSize, PropertyId::Color, PropertyId::FontFamily,
                                    PropertyId::LineHeight, PropertyId::TextAlign, PropertyId::FontWeight};
    for (int i = 0; i < 40; ++i) {
        Level level;
        if (i % 3 != 2) level.emplace_back(inherited[i % 6], PV::from_integer(i));
        if (i % 5 == 0) level.emplace_back(PropertyId::MarginTop, i % 10 == 0 ? PV::from_integer(i) : PV::inherit());
        if (i % 7 == 0) level.emplace_back(inherited[(i + 1) % 6], PV::inherit());
        std::sort(level.begin(), level.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        level.erase(std::unique(level.begin(), level.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                    level.end());
        deep.push_back(std::move(level));
    }
    expect_sealed_answers_as_asked(chain(deep), "deep chain");
}

// Below a chain as long as layers may grow, the lists that add a layer
// find the chain merged, whether they are the first or a later child, and
// whether lists that add none stand between; the lists above keep their
// answers.
TEST(PropertyList, ListsBelowALongChainAnswerAsAsked) {
    for (int depth = 6; depth <= 10; ++depth) {
        std::vector<Member> members =
            every_inherited_nested(depth, 1, {{PropertyId::FontSize, PV::from_length(9000)}});
        const int bottom = static_cast<int>(members.size()) - 1;
        const Level margin{{PropertyId::MarginTop, PV::from_length(1000)}};
        const Level color{{PropertyId::Color, PV::from_string("c")}};
        const Level size_inherit{{PropertyId::FontSize, PV::inherit()}, {PropertyId::MarginTop, PV::inherit()}};
        const int first = static_cast<int>(members.size());
        members.push_back({bottom, margin});     // adds no layer
        members.push_back({bottom, {}});         // specifies nothing
        members.push_back({first, {}});          // below both
        members.push_back({first + 2, color});   // adds a layer three lists down
        members.push_back({first + 1, color});   // below the one sealed before the merge
        members.push_back({first, size_inherit});
        members.push_back({bottom, color});      // siblings of the first lists
        members.push_back({bottom, color});
        members.push_back({first + 7, margin});
        members.push_back({first + 8, color});
        expect_sealed_answers_as_asked(members, "depth " + std::to_string(depth));
    }
}

// Siblings that set an inherited property take the same room below eight
// nested lists that each set every inherited property as directly below
// the outermost list: their layers hold their own values only, and the
// chain above is merged once for all of them.
TEST(PropertyList, SiblingsBelowNestedListsTakeNoMoreRoomThanFlatOnes) {
    struct Room {
        std::size_t siblings;
        std::size_t added_above;
    };
    auto room = [](const std::vector<Member>& above) {
        Arena above_storage;
        Family family(above, true, &above_storage);
        const PropertyList* parent = family.lists.back();
        const std::size_t before = above_storage.reserved();
        Arena siblings;
        for (int i = 0; i < 4000; ++i) {
            auto* list = ::new (siblings.allocate(sizeof(PropertyList), alignof(PropertyList)))
                PropertyList(siblings, parent);
            list->set(PropertyId::Color, PV::from_string("red"));
            list->seal();
            EXPECT_EQ(got(*list, PropertyId::FontSize), got(*parent, PropertyId::FontSize));
        }
        return Room{siblings.reserved(), above_storage.reserved() - before};
    };
    const Room nested = room(every_inherited_nested(8, 1));
    const Room flat = room(every_inherited_nested(0, 1));
    EXPECT_LE(nested.siblings, flat.siblings);
    // One merged layer at most (a merge for each sibling would take a megabyte).
    EXPECT_LT(nested.added_above, std::size_t{64} << 10);
}

TEST(PropertyList, SealingWaitsForTheListsAbove) {
    PropertyList root;
    root.set(PropertyId::FontSize, PV::from_length(10000));
    PropertyList child(&root);
    child.seal();
    EXPECT_FALSE(child.sealed());  // the root may still change
    root.seal();
    child.seal();
    EXPECT_TRUE(child.sealed());
    EXPECT_EQ(got(child, PropertyId::FontSize), "Length(Length(10pt))");

    // A list below a sealed one that is not sealed itself asks and caches.
    PropertyList grandchild(&child);
    EXPECT_EQ(got(grandchild, PropertyId::FontSize), "Length(Length(10pt))");
    grandchild.set(PropertyId::FontSize, PV::inherit());
    EXPECT_EQ(got(grandchild, PropertyId::FontSize), "Length(Length(10pt))");

    // A change to a sealed list: it answers the new value; the list below
    // keeps what it was given.
    PropertyList leaf(&child);
    leaf.seal();
    child.set(PropertyId::FontSize, PV::from_length(20000));
    EXPECT_FALSE(child.sealed());
    EXPECT_EQ(got(child, PropertyId::FontSize), "Length(Length(20pt))");
    EXPECT_EQ(got(leaf, PropertyId::FontSize), "Length(Length(10pt))");
}

TEST(PropertyList, MillionDeepSealedChainStaysSmall) {
    constexpr int kDepth = 1000000;
    // Every level specifies an inherited property of its own and keeps
    // asking for one that only the outermost list holds.
    Arena arena;
    std::vector<PropertyList*> lists;
    lists.reserve(kDepth);
    const PropertyId cycle[] = {PropertyId::FontSize, PropertyId::Color, PropertyId::LineHeight,
                                PropertyId::TextAlign, PropertyId::FontWeight};
    for (int i = 0; i < kDepth; ++i) {
        auto* list = ::new (arena.allocate(sizeof(PropertyList), alignof(PropertyList)))
            PropertyList(arena, lists.empty() ? nullptr : lists.back());
        if (i == 0) list->set(PropertyId::FontFamily, PV::from_string("Helvetica"));
        list->set(cycle[i % 5], PV::from_integer(i));
        list->seal();
        lists.push_back(list);
        ASSERT_EQ(list->resolve(PropertyId::FontFamily)->text(), "Helvetica");
    }
    EXPECT_EQ(got(*lists.back(), PropertyId::Color), "Integer(" + std::to_string(kDepth - 4) + ")");
    // A list, its value and its share of the answers: well under 200 bytes.
    EXPECT_LT(arena.reserved(), std::size_t{200} * kDepth);
}

}  // namespace
}  // namespace korvo
