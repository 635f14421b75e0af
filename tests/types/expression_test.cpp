/*
 * Checks the percentage parser and the calc() expression parser through their debug and error
 * texts. Most tests are tables run through calc_text. They pin down splitting at top-level signs
 * and operators, conversion of units to points, how bad parentheses end up inside leaves, and
 * which error wins. A last test checks the order of the node array and copying.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "types/error.hpp"
#include "types/expression.hpp"

namespace korvo {
namespace {

// The Parse message of a failed result, or the debug text of a good one.
template <class T>
std::string parse_message(const Result<T>& r) {
    if (r.has_value()) return "<ok>";
    // Only Parse errors carry a message here. Any other kind gives a marker text, so a wrong error
    // kind fails the comparison.
    if (!r.error().template is<err::Parse>()) return "<not a Parse error>";
    return r.error().template as<err::Parse>().message;
}

// Gives the tree's debug text, or "error: " plus the Parse message, so one string comparison
// covers both outcomes.
std::string calc_text(std::string_view text) {
    Result<Expression> r = parse_calc(text);
    if (!r) return "error: " + parse_message(r);
    return format_expression_debug(*r);
}

TEST(ParsePercentage, Cases) {
    struct Case {
        std::string text;
        double value;
    };
    // Values are fractions: 50% is 0.5, and 1e2% is 100%, so 1.0. Unicode spaces such as no-break
    // and ideographic space around the text are trimmed.
    const Case good[] = {
        {"50%", 0.5}, {" 50 % ", 0.5}, {"150%", 1.5}, {"-25%", -0.25}, {"+.5%", 0.005},
        {"1e2%", 1.0}, {"\xc2\xa0" "7%\xe3\x80\x80", 0.07}, {"0%", 0.0},
    };
    for (const Case& c : good) {
        auto r = parse_percentage(c.text);
        ASSERT_TRUE(r.has_value()) << c.text;
        EXPECT_EQ(*r, c.value) << c.text;
    }
    struct Bad {
        std::string text;
        std::string message;
    };
    // The missing-% message shows the text trimmed. Once a % ends the text, anything before it
    // that is not one number is an invalid value, including a second %.
    const Bad bad[] = {
        {"50", "Percentage must end with '%': 50"},
        {"", "Percentage must end with '%': "},
        {"  \t ", "Percentage must end with '%': "},
        {" 5% x ", "Percentage must end with '%': 5% x"},
        {"abc%", "Invalid percentage value: abc%"},
        {"50%%", "Invalid percentage value: 50%%"},
        {"%", "Invalid percentage value: %"},
        {" % ", "Invalid percentage value: %"},
        {"5 0%", "Invalid percentage value: 5 0%"},
        {"\xff%", "Invalid percentage value: \xff%"},
    };
    for (const Bad& c : bad) {
        EXPECT_EQ(parse_message(parse_percentage(c.text)), c.message) << c.text;
    }
    // nan reads as a number, so nan% is accepted and gives NaN. EXPECT_EQ could not compare that.
    auto nan = parse_percentage("nan%");
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
}

struct CalcCase {
    std::string text;
    std::string result;  // debug text, or "error: " and the Parse message
};

void check(const CalcCase* begin, const CalcCase* end) {
    for (const CalcCase* c = begin; c != end; ++c) {
        EXPECT_EQ(calc_text(c->text), c->result) << c->text;
    }
}

TEST(ParseCalc, Trees) {
    // 1in is 72pt and 2mm about 5.669pt. Lengths are kept as whole thousandths of a point:
    // 0.0005pt rounds up to 0.001pt, 0.0004pt rounds to 0pt, and 99999999pt stops at 2147483647
    // thousandths. Minus and plus group to the left unless parentheses say otherwise, and * and /
    // bind tighter on either side. The factor after * or / is a plain double. Redundant
    // parentheses vanish. %% reads like % here, though parse_percentage refuses it.
    const CalcCase cases[] = {
        {"calc(5pt)", "Literal(Length(5pt))"},
        {"  calc( 5pt )  ", "Literal(Length(5pt))"},
        {"calc(1in+2mm)", "Add(Literal(Length(72pt)), Literal(Length(5.669pt)))"},
        {"calc(1cm)", "Literal(Length(28.346pt))"},
        {"calc(10pt-2pt-3pt)", "Sub(Sub(Literal(Length(10pt)), Literal(Length(2pt))), Literal(Length(3pt)))"},
        {"calc(10pt - (2pt - 3pt))", "Sub(Literal(Length(10pt)), Sub(Literal(Length(2pt)), Literal(Length(3pt))))"},
        {"calc((10pt-2pt)*2)", "Mul(Sub(Literal(Length(10pt)), Literal(Length(2pt))), 2.0)"},
        {"calc(2pt*3*4)", "Mul(Mul(Literal(Length(2pt)), 3.0), 4.0)"},
        {"calc(2pt*3/4)", "Div(Mul(Literal(Length(2pt)), 3.0), 4.0)"},
        {"calc(1pt+2pt*3)", "Add(Literal(Length(1pt)), Mul(Literal(Length(2pt)), 3.0))"},
        {"calc(1pt*2+3pt)", "Add(Mul(Literal(Length(1pt)), 2.0), Literal(Length(3pt)))"},
        {"calc(50%)", "Percentage(Percentage(50%))"},
        {"calc(50%%)", "Percentage(Percentage(50%))"},
        {"calc(50 %)", "Percentage(Percentage(50%))"},
        {"calc(100% - 10pt)", "Sub(Percentage(Percentage(100%)), Literal(Length(10pt)))"},
        {"calc(((5pt)))", "Literal(Length(5pt))"},
        {"calc( ( ( 5pt ) ) )", "Literal(Length(5pt))"},
        {"calc((1pt)+(2pt))", "Add(Literal(Length(1pt)), Literal(Length(2pt)))"},
        {"calc(2pt/0.5)", "Div(Literal(Length(2pt)), 0.5)"},
        {"calc(2pt*1e20)", "Mul(Literal(Length(2pt)), 1e20)"},
        {"calc(2pt*.00001)", "Mul(Literal(Length(2pt)), 1e-5)"},
        {"calc(2pt/nan)", "Div(Literal(Length(2pt)), NaN)"},
        {"calc(2pt*inf)", "Mul(Literal(Length(2pt)), inf)"},
        {"calc(0.0005pt)", "Literal(Length(0.001pt))"},
        {"calc(0.0004pt)", "Literal(Length(0pt))"},
        {"calc(99999999pt)", "Literal(Length(2147483.647pt))"},
        {"calc(5.pt)", "Literal(Length(5pt))"},
        {"calc(.5pt)", "Literal(Length(0.5pt))"},
        // White space around operators is the Unicode set.
        {"calc(1pt\xc2\xa0+\xe3\x80\x80" "2pt)", "Add(Literal(Length(1pt)), Literal(Length(2pt)))"},
        // Multi-byte text before an operator splits at the right byte.
        {"calc(1pt+\xc3\xa9)", "error: Invalid length: \xc3\xa9"},
    };
    check(std::begin(cases), std::end(cases));
}

TEST(ParseCalc, Errors) {
    // A leaf that starts with a digit or a dot splits at the first other character into a number
    // and a unit. An exponent or a space therefore lands in the unit, and an empty unit is
    // unknown. A leaf with no leading number is an invalid length. calc( and the final ) are
    // peeled off before splitting, so a stray ) stays in a leaf's text. The factor must be a bare
    // number. A zero factor is caught after it is read, so 0.0e7 counts as zero.
    const CalcCase cases[] = {
        {"calc()", "error: Invalid length: "},
        {"calc( )", "error: Invalid length: "},
        {"CALC(5pt)", "error: Expression must be wrapped in calc(): CALC(5pt)"},
        {" calc(5pt ", "error: Expression must be wrapped in calc(): calc(5pt"},
        {"calc(", "error: Expression must be wrapped in calc(): calc("},
        {"calc)", "error: Expression must be wrapped in calc(): calc)"},
        {"", "error: Expression must be wrapped in calc(): "},
        {"5pt", "error: Expression must be wrapped in calc(): 5pt"},
        {"calc (5pt)", "error: Expression must be wrapped in calc(): calc (5pt)"},
        // Every top-level sign splits: no negative numbers, no exponent signs.
        {"calc(-5pt)", "error: Invalid length: "},
        {"calc(+5pt)", "error: Invalid length: "},
        {"calc(1e-3pt)", "error: Unknown unit: e"},
        {"calc(1e3pt)", "error: Unknown unit: e3pt"},
        {"calc(5pt--2pt)", "error: Invalid length: "},
        {"calc(5pt+)", "error: Invalid length: "},
        // A factor only stands on the right.
        {"calc(3*2pt)", "error: Unknown unit: "},
        {"calc(2pt*3pt)", "error: Right side of * must be a number: 3pt"},
        {"calc(2pt/ 3pt )", "error: Right side of / must be a number: 3pt"},
        {"calc(2pt*)", "error: Right side of * must be a number: "},
        {"calc(2pt*(3))", "error: Right side of * must be a number: (3)"},
        {"calc(2pt/0)", "error: Division by zero"},
        {"calc(2pt/-0)", "error: Right side of / must be a number: "},  // the sign splits first
        {"calc(2pt/0.0e7)", "error: Division by zero"},
        {"calc(2pt/0e-5)", "error: Right side of / must be a number: 0e"},
        // Leaves.
        {"calc(5px)", "error: Unknown unit: px"},
        {"calc(5 pt)", "error: Unknown unit:  pt"},
        {"calc(5PT)", "error: Unknown unit: PT"},
        {"calc(5ptx)", "error: Unknown unit: ptx"},
        {"calc(5)", "error: Unknown unit: "},
        {"calc(abc)", "error: Invalid length: abc"},
        {"calc(pt)", "error: Invalid length: pt"},
        {"calc(1.2.3pt)", "error: Invalid number: 1.2.3"},
        {"calc(.pt)", "error: Invalid number: ."},
        // Unicode digits belong to the number part, which then is no number.
        {"calc(\xd9\xa1\xd9\xa2pt)", "error: Invalid number: \xd9\xa1\xd9\xa2"},
        {"calc(1\xc2\xbdpt)", "error: Invalid number: 1\xc2\xbd"},
        {"calc(\xff" "5pt)", "error: Invalid length: \xff" "5pt"},
        {"calc(5\xffpt)", "error: Unknown unit: \xffpt"},
        // Percentages.
        {"calc(x%)", "error: Invalid percentage: x%"},
        {"calc(%)", "error: Invalid percentage: %"},
        {"calc((5)%)", "error: Invalid percentage: (5)%"},
        {"calc(1pt+x%%)", "error: Invalid percentage: x%%"},
        // Parentheses.
        {"calc(())", "error: Invalid length: "},
        {"calc(( ))", "error: Invalid length: "},
        {"calc(()", "error: Invalid length: ("},
        {"calc(5pt))", "error: Unknown unit: pt)"},
        {"calc((5pt)", "error: Invalid length: (5pt"},
        {"calc((1pt+2pt)x)", "error: Invalid length: (1pt+2pt)x"},
        {"calc(1pt)-(2pt)", "error: Unknown unit: pt)-(2pt"},
        {"calc(1pt))+((2pt)", "error: Unknown unit: pt))+((2pt"},
        {"calc(1pt)+2pt+(3pt)", "error: Unknown unit: pt)+2pt+(3pt"},
        // The left operand's error wins over the right one's.
        {"calc(abc+5px)", "error: Invalid length: abc"},
        {"calc(5px+abc)", "error: Unknown unit: px"},
        {"calc(1pt+abc-5px)", "error: Invalid length: abc"},
        {"calc(5px*3pt)", "error: Unknown unit: px"},
        {"calc(5pt*3pt+1px)", "error: Right side of * must be a number: 3pt"},
        {"calc((5px)*0)", "error: Unknown unit: px"},
        {"calc(5pt/0+1px)", "error: Division by zero"},
    };
    // Operands are checked from the left. In 5px*3pt the unit fails before the factor, and in
    // 5pt/0+1px the division by zero comes before the later unit.
    check(std::begin(cases), std::end(cases));
}

TEST(ParseCalc, AfterUnmatchedCloseTheDepthRecovers) {
    // ")" drops the depth below zero; "(" brings it back, so the "+" after it
    // is top-level again and splits.
    EXPECT_EQ(calc_text("calc(1pt)(+2pt)"), "error: Unknown unit: pt)(");
    // The leaf x)( ends at the minus, which the ( made top-level again.
    EXPECT_EQ(calc_text("calc(x)(-2pt)"), "error: Invalid length: x)(");
}

TEST(ParseExpression, UntrimmedAndDirect) {
    // parse_expression takes the inside of calc() directly and tolerates surrounding space.
    auto r = parse_expression("1pt + 2pt");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(format_expression_debug(*r), "Add(Literal(Length(1pt)), Literal(Length(2pt)))");
    auto l = parse_expression(" 5pt ");
    ASSERT_TRUE(l.has_value());
    EXPECT_EQ(l->nodes.size(), 1u);
    EXPECT_EQ(l->root().literal, 5000);
}

TEST(Expression, ArenaLayoutAndCopy) {
    auto r = parse_calc("calc((1pt+2pt)*3 - 4%)");
    ASSERT_TRUE(r.has_value());
    const Expression& e = *r;
    // Children precede their parents; the root is last.
    for (std::size_t i = 0; i < e.nodes.size(); ++i) {
        const auto& n = e.nodes[i];
        if (n.kind != Expression::Kind::Literal && n.kind != Expression::Kind::Percentage) {
            EXPECT_LT(n.left, i);
        }
        if (n.kind == Expression::Kind::Add || n.kind == Expression::Kind::Sub) {
            EXPECT_LT(n.right, i);
        }
    }
    EXPECT_EQ(e.root().kind, Expression::Kind::Sub);
    // The six nodes are 1pt, 2pt, Add, Mul, the 4% percentage and Sub; the factor 3 is not a node.
    EXPECT_EQ(e.nodes.size(), 6u);
    Expression copy = e;
    EXPECT_EQ(copy, e);
    EXPECT_EQ(format_expression_debug(copy),
              "Sub(Mul(Add(Literal(Length(1pt)), Literal(Length(2pt))), 3.0), Percentage(Percentage(4%)))");
    // An expression with no nodes prints as an empty string.
    EXPECT_EQ(format_expression_debug(Expression{}), "");
}

}  // namespace
}  // namespace korvo
