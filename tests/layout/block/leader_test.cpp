/*
 * Tests leaders in two ways: leader_dot_count's rule for how many dots fit on a line, and the
 * single area built for each leader-pattern in a 100pt line. Lengths are in thousandths of a
 * point. A dots leader becomes a Text area of repeated periods, while the other patterns give a
 * Leader area that carries the pattern and any rule settings.
 */
#include <gtest/gtest.h>

#include "layout/block/leader.hpp"
#include "support/laid_out_areas.hpp"

namespace korvo {
namespace {

using namespace test;

TEST(LeaderDots, CountIsWholePatternsBoundedByTheLine) {
    struct Case {
        Length width;
        Length pattern;
        std::uint64_t dots;
    } cases[] = {
        {100000, 5000, 20}, {100000, 3000, 33}, {3000, 5000, 1},   {0, 5000, 1},
        {-100000, 5000, 1}, {100000, -5000, 1}, {0, 0, 1},          {500, 0, 1},
        // Narrow patterns give as many dots as fit; a zero-width pattern
        // gives one dot per point.
        {100000, 0, 100},   {100000, 500, 200}, {100000, 250, 400}, {100000, 1, 14400},
        // No line shows more than 14400 one-point dots.
        {2147483647, 1000, 14400}, {2147483647, 0, 14400}, {14400999, 1000, 14400}, {14399000, 1000, 14399},
    };
    // The count is width divided by pattern width, rounded down and never below 1: 100000 / 3000
    // gives 33 and 3000 / 5000 gives 1. A zero or negative width, or a negative pattern, gives 1.
    // A zero pattern counts one dot per 1000, so 100000 gives 100. 14400 is the upper bound, so
    // 14400999 / 1000 gives 14400 while 14399000 gives 14399.
    for (const Case& c : cases)
        EXPECT_EQ(leader_dot_count(c.width, c.pattern), c.dots) << c.width << " / " << c.pattern;
    AreaTree tree;
    // repeated_text_content builds text from n copies of one character, here three periods.
    EXPECT_EQ(tree.repeated_text_content(3, '.').as_text(), "...");
}

struct LeaderCase {
    const char* name;
    const char* attributes;
    const char* expected;
    const char* pattern;
    std::optional<Length> rule_thickness;
    std::optional<std::string> rule_style;
};

class LeaderTest : public ::testing::TestWithParam<LeaderCase> {};

TEST_P(LeaderTest, BuildsOneAreaAcrossTheLine) {
    const LeaderCase& c = GetParam();
    // end-indent leaves a 100pt line.
    AreaTree areas = lay_out(document(page(flow(std::string("<fo:block color=\"red\" end-indent=\"351.276pt\"><fo:leader ") +
                                                c.attributes + "/></fo:block>"))));
    AreaId block = area_children(areas, body_region(areas)).at(0);
    auto kids = area_children(areas, block);
    ASSERT_EQ(kids.size(), 1u);
    const Traits& leader = areas.traits(kids[0]);
    EXPECT_EQ(describe(areas, kids[0]), c.expected);
    EXPECT_EQ(leader.leader_pattern, c.pattern);
    EXPECT_EQ(leader.rule_thickness, c.rule_thickness);
    EXPECT_EQ(leader.rule_style, c.rule_style);
    EXPECT_EQ(leader.color, (Color{255, 0, 0, 255}));  // the block's traits
}

// With the default pattern width, dots over the 100000 line give 20 periods (5000 each); 25pt
// gives 4 and 0pt gives 100. A rule defaults to thickness 1000 with no style, and rule-thickness
// and rule-style are dropped for any other pattern.
const LeaderCase kLeaderCases[] = {
    {"DefaultIsSpace", "", "Leader 0,0 100000x12000", "space", std::nullopt, std::nullopt},
    {"Space", "leader-pattern=\"space\"", "Leader 0,0 100000x12000", "space", std::nullopt, std::nullopt},
    {"Dots", "leader-pattern=\"dots\"", "Text 0,0 100000x12000 '....................'", "dots", std::nullopt,
     std::nullopt},
    {"DotsWithPatternWidth", "leader-pattern=\"dots\" leader-pattern-width=\"25pt\"", "Text 0,0 100000x12000 '....'",
     "dots", std::nullopt, std::nullopt},
    {"DotsWithZeroPatternWidth", "leader-pattern=\"dots\" leader-pattern-width=\"0pt\"",
     "Text 0,0 100000x12000 '....................................................................................................'",
     "dots", std::nullopt, std::nullopt},
    {"RuleDefaults", "leader-pattern=\"rule\"", "Leader 0,0 100000x12000", "rule", 1000, std::nullopt},
    {"RuleWithThicknessAndStyle", "leader-pattern=\"rule\" rule-thickness=\"2pt\" rule-style=\"dashed\"",
     "Leader 0,0 100000x12000", "rule", 2000, "dashed"},
    {"RuleSettingsOnlyForRules", "leader-pattern=\"space\" rule-thickness=\"2pt\" rule-style=\"dashed\"",
     "Leader 0,0 100000x12000", "space", std::nullopt, std::nullopt},
    {"OtherPatternIsAnEmptyLeader", "leader-pattern=\"use-content\"", "Leader 0,0 100000x12000", "use-content",
     std::nullopt, std::nullopt},
};

// Each instance is named from the case's name field.
INSTANTIATE_TEST_SUITE_P(Patterns, LeaderTest, ::testing::ValuesIn(kLeaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Leader, NarrowLineGetsOneDot) {
    AreaTree areas = lay_out(
        document(page(flow(R"(<fo:block end-indent="448.276pt"><fo:leader leader-pattern="dots"/></fo:block>)"))));
    // An end-indent of 448.276pt leaves a 3000-wide line, narrower than one default pattern, yet
    // the floor of 1 still gives a single dot.
    AreaId block = area_children(areas, body_region(areas)).at(0);
    EXPECT_EQ(describe_children(areas, block), (std::vector<std::string>{"Text 0,0 3000x12000 '.'"}));
}

}  // namespace
}  // namespace korvo
