/*
 * Checks resolve_font_size, which turns a font-size value into a length for a property list and
 * reads up the parent chain when the value is relative. Absolute keywords and lengths resolve
 * alone. larger and smaller multiply or divide the parent's resolved size by 1.2, using 12pt when
 * there is no parent or the parent gives no size; em and percentage values resolve to nothing.
 * Chain builds nested lists, each the parent of the next. FontSizeMemo is an optional cache whose
 * answers must match the uncached ones.
 */
#include "layout/traits/font_size.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <optional>

#include "core/properties/attributes.hpp"

namespace korvo {
namespace {

// Parses text the way a written font-size attribute is parsed.
PropertyValue written(const char* text) { return attribute_value(PropertyId::FontSize, text); }

// A chain of nested lists, outermost first; each may specify a font size.
struct Chain {
    // A deque keeps references to earlier lists valid as more are added, which matters because
    // each list points at the one before it.
    std::deque<PropertyList> lists;
    PropertyList& add(std::optional<PropertyValue> size) {
        // The first list has no parent; each later list inherits from the last one added.
        const PropertyList* parent = lists.empty() ? nullptr : &lists.back();
        PropertyList& l = lists.emplace_back(parent);
        if (size) l.set(PropertyId::FontSize, std::move(*size));
        return l;
    }
    // Resolves the value the list reports for font-size, its own or an inherited one; without a
    // memo each call works from scratch.
    std::optional<Length> resolve(const PropertyList& l, FontSizeMemo* memo = nullptr) const {
        return resolve_font_size(l, *l.get(PropertyId::FontSize), memo);
    }
};

TEST(FontSize, ValuesWithoutParent) {
    struct Case {
        const char* text;
        std::optional<Length> size;
    };
    // Without a parent, larger is 12000 × 1.2 = 14400 and smaller is 12000 / 1.2 = 10000. Lengths
    // pass through even when zero or negative, while ems, percentages, unknown words, inherit and
    // a bare number give no size.
    const Case cases[] = {
        {"10pt", 10000},  {"0pt", 0},         {"-3pt", -3000},     {"xx-small", 9000}, {"x-small", 10000},
        {"small", 13000}, {"medium", 16000},  {"large", 18000},    {"x-large", 24000}, {"xx-large", 32000},
        {"larger", 14400}, {"smaller", 10000}, {"1.5em", std::nullopt}, {"120%", std::nullopt},
        {"big", std::nullopt}, {"inherit", std::nullopt}, {"12", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PropertyList list;
        EXPECT_EQ(resolve_font_size(list, written(c.text)), c.size);
    }
}

TEST(FontSize, RelativeToParent) {
    struct Case {
        const char* parent;  // null: the parent specifies nothing
        const char* child;
        Length size;
    };
    // 10pt larger is 10000 × 1.2 = 12000, and smaller is 10000 / 1.2 = 8333.33, kept as 8333.
    // Results past the int range saturate at its ends. 0.005pt is 5, which gives 6 going up and
    // 4.17, kept as 4, going down.
    const Case cases[] = {
        {"10pt", "larger", 12000},
        {"10pt", "smaller", 8333},
        {nullptr, "larger", 14400},  // the parent's initial 12pt
        {"small", "larger", 15600},
        {"xx-large", "smaller", 26666},
        {"1.5em", "larger", 14400},  // a parent value that gives no size counts as 12pt
        {"huge", "smaller", 10000},
        {"2147483647pt", "larger", 2147483647},
        {"-2147483647pt", "larger", -2147483647 - 1},
        {"1pt", "larger", 1200},
        {"0.005pt", "larger", 6},
        {"0.005pt", "smaller", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.parent ? c.parent : "(none)") + " > " + c.child);
        Chain chain;
        chain.add(c.parent ? std::optional(written(c.parent)) : std::nullopt);
        PropertyList& child = chain.add(written(c.child));
        EXPECT_EQ(chain.resolve(child), c.size);
    }
}

TEST(FontSize, NestedRelativeSizesCompound) {
    struct Case {
        std::vector<const char*> sizes;  // outermost first; null specifies nothing
        Length size;                     // of the innermost
    };
    // Each relative step multiplies or divides again: 10pt smaller twice is 10000 / 1.44 = 6944.
    // An absolute keyword in the middle (medium, 16000) restarts the chain, so its larger gives
    // 19200.
    const Case cases[] = {
        {{"10pt", "larger", "larger"}, 14400},
        {{"10pt", "smaller", "smaller"}, 6944},
        {{"10pt", "larger", "smaller"}, 10000},
        // An element without a size inherits "larger" and applies it again.
        {{"10pt", "larger", nullptr}, 14400},
        {{"10pt", "larger", nullptr, nullptr}, 17280},
        {{"larger", "larger"}, 17280},
        {{"20pt", "medium", "larger"}, 19200},
        {{"larger", "9pt", "smaller"}, 7500},
    };
    for (const Case& c : cases) {
        Chain chain;
        for (const char* s : c.sizes) chain.add(s ? std::optional(written(s)) : std::nullopt);
        EXPECT_EQ(chain.resolve(chain.lists.back()), c.size) << c.sizes.size() << " levels";
        // The same chain is resolved again through a fresh memo, which must give the same answer.
        FontSizeMemo memo;
        EXPECT_EQ(chain.resolve(chain.lists.back(), &memo), c.size);
    }
}

TEST(FontSize, CallerValueOverridesTheListsOwn) {
    Chain chain;
    chain.add(written("10pt"));
    PropertyList& child = chain.add(written("larger"));
    // The value passed in replaces the child's own larger. smaller is applied to the parent's
    // 10pt, giving 8333, and a plain length ignores the parent altogether.
    EXPECT_EQ(resolve_font_size(child, written("smaller")), 8333);
    EXPECT_EQ(resolve_font_size(child, written("20pt")), 20000);
}

TEST(FontSize, DeepNestingNeedsNoRecursion) {
    // Alternating larger and smaller keep 12pt exactly in double precision.
    Chain chain;
    chain.add(written("12pt"));
    // Deep enough that one call per level of nesting could exhaust the stack.
    const int depth = 300000;
    for (int i = 0; i < depth; ++i) chain.add(written(i % 2 == 0 ? "larger" : "smaller"));
    EXPECT_EQ(chain.resolve(chain.lists.back()), 12000);
    // And an odd depth ends one step up.
    chain.add(written("larger"));
    EXPECT_EQ(chain.resolve(chain.lists.back()), 14400);
}

TEST(FontSize, MemoGivesTheSameSizesAtEveryLevel) {
    // Fourteen entries mixing relative, absolute, unresolvable and missing sizes, repeated over
    // 300 levels.
    const char* pattern[] = {"larger", "smaller", nullptr, "larger", "x-small", "larger", nullptr,
                             "1.5em", "smaller", "larger", "7pt", "smaller", nullptr, nullptr};
    Chain chain;
    for (int i = 0; i < 300; ++i) {
        const char* s = pattern[i % std::size(pattern)];
        chain.add(s ? std::optional(written(s)) : std::nullopt);
    }
    // One memo is shared by every call below, so later lookups can meet entries cached by earlier
    // ones. Each memo answer is compared with a fresh uncached one.
    FontSizeMemo memo;
    // Top down, as layout visits elements, then bottom up over a warm memo.
    for (const PropertyList& l : chain.lists) EXPECT_EQ(chain.resolve(l, &memo), chain.resolve(l));
    for (auto it = chain.lists.rbegin(); it != chain.lists.rend(); ++it) {
        EXPECT_EQ(chain.resolve(*it, &memo), chain.resolve(*it));
    }
}

}  // namespace
}  // namespace korvo
