// Inputs far deeper and longer than any document needs: the parser, the
// printer, copying and release must neither recurse nor go quadratic.
#include <gtest/gtest.h>

#include <string>

#include "types/error.hpp"
#include "types/expression.hpp"

namespace korvo {
namespace {

// Reserves first, so building a string from millions of copies stays linear.
std::string repeat(std::string_view s, std::size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}

// Folds a result into one comparable string: <ok> or the full error text.
std::string parse_error(const Result<Expression>& r) {
    if (r.has_value()) return "<ok>";
    return fmt_conversion_error(r.error());
}

constexpr std::size_t kTerms = 1'000'000;
constexpr std::size_t kDepth = 100'000;

TEST(ExpressionDeep, MillionTermSum) {
    std::string text = "calc(1pt" + repeat("+1pt", kTerms - 1) + ")";
    Result<Expression> r = parse_calc(text);
    ASSERT_TRUE(r.has_value());
    // A sum of n literals is n leaves plus n-1 Add nodes, here 2*1,000,000-1.
    EXPECT_EQ(r->nodes.size(), 2 * kTerms - 1);
    EXPECT_EQ(r->root().kind, Expression::Kind::Add);

    // The sum groups to the left, so every opening Add( comes first and every closing part last.
    std::string expected = repeat("Add(", kTerms - 1) + "Literal(Length(1pt))" +
                           repeat(", Literal(Length(1pt)))", kTerms - 1);
    // EXPECT_TRUE is used instead of EXPECT_EQ so that a failure does not print strings megabytes
    // long.
    EXPECT_TRUE(format_expression_debug(*r) == expected);

    Expression copy = *r;
    EXPECT_TRUE(copy == *r);
    // Replacing r frees the original tree while the copy lives on, so the copy must hold its own
    // nodes.
    r = fail_parse("released");
    EXPECT_EQ(copy.nodes.size(), 2 * kTerms - 1);
}

TEST(ExpressionDeep, MillionTermSumFailsAtItsLastTerm) {
    // kTerms-2 subtractions plus the final addition keep the count at a million terms.
    std::string text = "calc(1pt" + repeat(" - 1pt", kTerms - 2) + " + 1px)";
    EXPECT_EQ(parse_error(parse_calc(text)), "Parse error: Unknown unit: px");
    // The first error in reading order wins, even a million terms before the end.
    std::string first_bad = "calc(1px" + repeat("+1pt", kTerms - 2) + "+abc)";
    EXPECT_EQ(parse_error(parse_calc(first_bad)), "Parse error: Unknown unit: px");
}

TEST(ExpressionDeep, MillionLeadingSigns) {
    std::string text = "calc(" + repeat("-", kTerms) + "5pt)";
    // Each leading sign splits with an empty left operand, so the first error is an empty length.
    EXPECT_EQ(parse_error(parse_calc(text)), "Parse error: Invalid length: ");
}

TEST(ExpressionDeep, HundredThousandParentheses) {
    std::string text = "calc(" + repeat("(", kDepth) + "5pt" + repeat(")", kDepth) + ")";
    Result<Expression> r = parse_calc(text);
    ASSERT_TRUE(r.has_value());
    // Parentheses add no nodes. 5pt is one literal of 5000 thousandths of a point.
    EXPECT_EQ(r->nodes.size(), 1u);
    EXPECT_EQ(r->root().literal, 5000);

    std::string spaced = "calc(" + repeat("( ", kDepth) + "50%" + repeat(" )", kDepth) + ")";
    Result<Expression> p = parse_calc(spaced);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(format_expression_debug(*p), "Percentage(Percentage(50%))");

    std::string empty = "calc(" + repeat("(", kDepth) + repeat(")", kDepth) + ")";
    // Stripping every pair leaves nothing, which is reported as an empty length.
    EXPECT_EQ(parse_error(parse_calc(empty)), "Parse error: Invalid length: ");
}

TEST(ExpressionDeep, UnbalancedParentheses) {
    std::string open = "calc(" + repeat("(", kDepth) + "5pt)";
    // The open parentheses are never matched, so the whole text after calc( stays one leaf.
    EXPECT_EQ(parse_error(parse_calc(open)), "Parse error: Invalid length: " + repeat("(", kDepth) + "5pt");
    std::string close = "calc(5pt" + repeat(")", kDepth) + ")";
    // calc( and the last ) are peeled off first. The leaf is then 5pt, with the leftover
    // parentheses read as part of the unit.
    EXPECT_EQ(parse_error(parse_calc(close)), "Parse error: Unknown unit: pt" + repeat(")", kDepth));
    // Operators below depth zero never split.
    std::string below = "calc(1pt" + repeat(")+1pt", kDepth) + ")";
    EXPECT_EQ(parse_error(parse_calc(below)), "Parse error: Unknown unit: pt" + repeat(")+1pt", kDepth));
}

TEST(ExpressionDeep, NestedSumsAndProducts) {
    // (((1pt+1pt)*2+1pt)*2 ...: every level a product of a parenthesised sum.
    std::string text = "calc(" + repeat("(", kDepth) + "1pt" + repeat("+1pt)*2", kDepth) + ")";
    Result<Expression> r = parse_calc(text);
    ASSERT_TRUE(r.has_value());
    // Each level adds an Add, a literal and a Mul, 3 nodes per level, plus the innermost 1pt.
    EXPECT_EQ(r->nodes.size(), 3 * kDepth + 1);
    std::string expected =
        repeat("Mul(Add(", kDepth) + "Literal(Length(1pt))" + repeat(", Literal(Length(1pt))), 2.0)", kDepth);
    EXPECT_TRUE(format_expression_debug(*r) == expected);
    Expression copy = *r;
    EXPECT_TRUE(copy == *r);

    std::string bad = "calc(" + repeat("(", kDepth) + "1px" + repeat("+1pt)*2", kDepth) + ")";
    EXPECT_EQ(parse_error(parse_calc(bad)), "Parse error: Unknown unit: px");
    std::string zero = "calc(" + repeat("(", kDepth) + "1pt" + repeat("+1pt)/2", kDepth - 1) + "+1pt)/0)";
    // The zero divisor is only at the outermost level, yet it is still found; the /2 levels inside
    // are fine.
    EXPECT_EQ(parse_error(parse_calc(zero)), "Parse error: Division by zero");
}

TEST(ExpressionDeep, RightNestedDifferences) {
    // 1pt-(1pt-(1pt-...)): each right operand holds the rest.
    std::string text = "calc(" + repeat("1pt-(", kDepth) + "1pt" + repeat(")", kDepth) + ")";
    Result<Expression> r = parse_calc(text);
    ASSERT_TRUE(r.has_value());
    // Each level adds a Sub and a literal, plus the final 1pt.
    EXPECT_EQ(r->nodes.size(), 2 * kDepth + 1);
    std::string expected = repeat("Sub(Literal(Length(1pt)), ", kDepth) + "Literal(Length(1pt))" + repeat(")", kDepth);
    EXPECT_TRUE(format_expression_debug(*r) == expected);
}

}  // namespace
}  // namespace korvo
