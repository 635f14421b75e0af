#include "layout/support/style_memo.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/properties/attributes.hpp"
#include "layout/traits/traits_from_properties.hpp"
#include "types/number_format.hpp"

namespace korvo {
namespace {

using Attrs = std::vector<std::pair<std::string, std::string>>;

// Lists made as the reader makes them, kept alive for the memo's life.
class Lists {
public:
    const PropertyList* make(const Attrs& attrs, const PropertyList* parent = nullptr) {
        auto list = std::make_unique<PropertyList>(parent);
        AttributeList a;
        for (const auto& [name, value] : attrs) a.items.push_back({name, value});
        build_property_list(*list, a);
        lists_.push_back(std::move(list));
        return lists_.back().get();
    }

private:
    std::vector<std::unique_ptr<PropertyList>> lists_;
};

// The memo's answer must be exactly what the list gives on its own.
void expect_own_traits(StyleMemo& memo, AreaTree& areas, const PropertyList* list, const char* what) {
    SCOPED_TRACE(what);
    const StyleId style = memo.style_of(areas, list);
    EXPECT_EQ(areas.style(style), traits_from_properties(*list)) << what;
}

TEST(StyleMemo, EqualSituationsShareAndOthersDoNot) {
    Lists l;
    AreaTree areas;
    StyleMemo memo;
    const PropertyList* root = l.make({{"font-family", "Helvetica"}});
    // Two sections alike, a third that differs in an inherited property.
    const PropertyList* sec1 = l.make({{"font-size", "10pt"}}, root);
    const PropertyList* sec2 = l.make({{"font-size", "10pt"}}, root);
    const PropertyList* sec3 = l.make({{"font-size", "14pt"}}, root);
    const PropertyList* a1 = l.make({{"color", "red"}}, sec1);
    const PropertyList* a2 = l.make({{"color", "red"}}, sec2);
    const PropertyList* a3 = l.make({{"color", "red"}}, sec3);
    const PropertyList* plain1 = l.make({}, sec1);
    const PropertyList* plain2 = l.make({}, sec2);

    EXPECT_EQ(memo.situation_of(a1), memo.situation_of(a2));
    EXPECT_NE(memo.situation_of(a1), memo.situation_of(a3));
    EXPECT_EQ(memo.situation_of(plain1), memo.situation_of(plain2));
    EXPECT_NE(memo.situation_of(plain1), memo.situation_of(a1));
    // A list without values of its own is not in its parent's situation:
    // what is not inherited goes back to the initial value.
    EXPECT_NE(memo.situation_of(plain1), memo.situation_of(sec1));

    EXPECT_EQ(memo.style_of(areas, a1), memo.style_of(areas, a2));
    for (const PropertyList* list : {root, sec1, sec2, sec3, a1, a2, a3, plain1, plain2})
        expect_own_traits(memo, areas, list, "section lists");
    EXPECT_EQ(memo.style_of(areas, nullptr), kUnsetStyle);
}

TEST(StyleMemo, AnswersAsTheListWouldInEverySituation) {
    Lists l;
    AreaTree areas;
    StyleMemo memo;
    const PropertyList* root = l.make({{"font-size", "10pt"}, {"background-color", "blue"}, {"padding", "2pt"}});
    const PropertyList* other_root = l.make({{"font-size", "20pt"}});
    const struct {
        const char* what;
        Attrs attrs;
    } cases[] = {
        {"nothing", {}},
        {"relative size", {{"font-size", "larger"}}},
        {"line height number", {{"line-height", "1.5"}}},
        {"inherit of a property that is not inherited", {{"background-color", "inherit"}}},
        {"inherit of padding", {{"padding-top", "inherit"}}},
        {"borders", {{"border", "1pt dashed #336699"}, {"x-border-radius", "2pt"}}},
        {"keywords", {{"text-align", "justify"}, {"overflow", "hidden"}, {"hyphenate", "true"}}},
    };
    for (const auto& c : cases) {
        // The same values under parents in different situations, and a
        // child without values below each, whose relative size climbs.
        for (const PropertyList* parent : {root, other_root}) {
            const PropertyList* list = l.make(c.attrs, parent);
            expect_own_traits(memo, areas, list, c.what);
            expect_own_traits(memo, areas, l.make({}, list), c.what);
            expect_own_traits(memo, areas, l.make({{"font-size", "smaller"}}, list), c.what);
        }
    }
}

TEST(StyleMemo, RelativeSizesFollowTheChainAbove) {
    // Equal values at every level, but the chains differ far above: the
    // situations differ, and so do the sizes.
    Lists l;
    AreaTree areas;
    StyleMemo memo;
    const PropertyList* small = l.make({{"font-size", "8pt"}});
    const PropertyList* large = l.make({{"font-size", "16pt"}});
    const PropertyList* a = small;
    const PropertyList* b = large;
    for (int i = 0; i < 5; ++i) {
        a = l.make({{"font-size", "larger"}}, a);
        b = l.make({{"font-size", "larger"}}, b);
    }
    EXPECT_NE(memo.situation_of(a), memo.situation_of(b));
    EXPECT_NE(areas.style(memo.style_of(areas, a)).font_size, areas.style(memo.style_of(areas, b)).font_size);
    expect_own_traits(memo, areas, a, "under 8pt");
    expect_own_traits(memo, areas, b, "under 16pt");
}

TEST(StyleMemo, DeepNestingIsClimbedWithoutRecursion) {
    Lists l;
    AreaTree areas;
    StyleMemo memo;
    const PropertyList* list = l.make({{"color", "red"}});
    std::vector<const PropertyList*> chain;
    for (int i = 0; i < 100000; ++i) {
        list = l.make(i % 2 ? Attrs{{"padding-top", "1pt"}} : Attrs{}, list);
        chain.push_back(list);
    }
    // The deepest list first: the whole chain is climbed once.
    const StyleId deepest = memo.style_of(areas, chain.back());
    EXPECT_EQ(areas.style(deepest).color, (Color{255, 0, 0, 255}));
    EXPECT_EQ(memo.style_of(areas, chain[chain.size() - 3]), deepest);
    EXPECT_NE(memo.style_of(areas, chain[chain.size() - 2]), deepest);
}

TEST(StyleMemo, StylesShareTheTextsTheyInherit) {
    Lists l;
    AreaTree areas;
    StyleMemo memo;
    const std::string family(100000, 'F');
    const PropertyList* root = l.make({{"font-family", family}});
    const char* family_buffer = nullptr;
    for (std::uint32_t size = 1; size <= 300; ++size) {
        std::string points;
        append_uint(points, size);
        points += "pt";
        const PropertyList* child = l.make({{"font-size", points}}, root);
        const Traits& t = areas.style(memo.style_of(areas, child));
        ASSERT_EQ(t.font_family, family);
        ASSERT_EQ(t.font_size, Length(size * 1000));
        if (family_buffer == nullptr) family_buffer = t.font_family->str().data();
        // One buffer for every style, not a copy each.
        EXPECT_EQ(t.font_family->str().data(), family_buffer);
        if (size % 100 == 0) expect_own_traits(memo, areas, child, "a child of the root");
    }
    // After the lists are forgotten, texts are read afresh and still right.
    memo.forget_lists();
    const PropertyList* later = l.make({{"font-size", "500pt"}}, l.make({{"font-family", "serif"}}));
    EXPECT_EQ(areas.style(memo.style_of(areas, later)).font_family, "serif");
}

TEST(StyleMemo, DerivedStyles) {
    AreaTree areas;
    StyleMemo memo;
    Traits base;
    base.color = Color{1, 2, 3, 255};
    base.text_align = TextAlign::Right;
    const StyleId style = areas.intern(base);

    EXPECT_EQ(memo.with_text_align(areas, style, TextAlign::Right), style);
    const StyleId left = memo.with_text_align(areas, style, TextAlign::Left);
    Traits want = base;
    want.text_align = TextAlign::Left;
    EXPECT_EQ(areas.style(left), want);
    EXPECT_EQ(memo.with_text_align(areas, style, TextAlign::Left), left);

    EXPECT_EQ(memo.with_color(areas, style, Color{1, 2, 3, 255}), style);
    const StyleId none = memo.with_color(areas, style, std::nullopt);
    EXPECT_FALSE(areas.style(none).color);
    EXPECT_EQ(areas.style(none).text_align, TextAlign::Right);
    const StyleId green = memo.with_color(areas, style, Color{0, 255, 0, 255});
    EXPECT_EQ(areas.style(green).color, (Color{0, 255, 0, 255}));
    EXPECT_NE(green, none);
    // Derived from another style, the same colour gives another entry.
    EXPECT_NE(memo.with_color(areas, left, Color{0, 255, 0, 255}), green);
}

}  // namespace
}  // namespace korvo
