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

// A chain of lists from the outermost down; each level specifies the
// values given for it.
struct Chain {
    std::vector<std::unique_ptr<PropertyList>> lists;
    Chain(const std::vector<std::vector<std::pair<PropertyId, PV>>>& levels, bool seal) {
        for (const auto& level : levels) {
            lists.push_back(std::make_unique<PropertyList>(lists.empty() ? nullptr : lists.back().get()));
            for (const auto& [id, value] : level) lists.back()->set(id, value);
            if (seal) lists.back()->seal();
        }
    }
};

// What a sealed chain answers, for every list and id, is what the same
// chain answers question by question.
TEST(PropertyList, SealedListsAnswerAsListsAskedOneByOne) {
    using Level = std::vector<std::pair<PropertyId, PV>>;
    std::vector<std::vector<Level>> chains = {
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
    chains.push_back(deep);

    for (std::size_t c = 0; c < chains.size(); ++c) {
        Chain sealed(chains[c], true);
        Chain asked(chains[c], false);
        for (std::size_t depth = 0; depth < sealed.lists.size(); ++depth) {
            ASSERT_TRUE(sealed.lists[depth]->sealed());
            for (int i = 0; i <= kPropertyCount + 1; ++i) {
                const PropertyId id = static_cast<PropertyId>(i);
                ASSERT_EQ(got(*sealed.lists[depth], id), got(*asked.lists[depth], id))
                    << "chain " << c << " depth " << depth << " " << property_name(id);
            }
        }
    }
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
