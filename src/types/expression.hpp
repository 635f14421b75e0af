#pragma once
// The calc() tree. Stored as an arena of nodes so that copying, releasing and
// printing never recurse, however deep the tree: calc(1pt+1pt+...) with a
// million terms is a left-deep chain a million nodes long.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "types/error.hpp"
#include "types/length.hpp"

namespace korvo {

struct Expression {
    enum class Kind : std::uint8_t { Literal, Percentage, Add, Sub, Mul, Div };
    struct Node {
        Kind kind = Kind::Literal;
        Length literal = 0;      // Literal
        double number = 0.0;     // Percentage fraction, Mul factor, Div divisor
        std::uint32_t left = 0;  // Add, Sub, Mul, Div: operand
        std::uint32_t right = 0; // Add, Sub: right operand
        friend bool operator==(const Node&, const Node&) = default;
    };
    // Children always precede their parent; the root is the last node.
    std::vector<Node> nodes;

    const Node& root() const { return nodes.back(); }
    const Node& node(std::uint32_t i) const { return nodes[i]; }
    friend bool operator==(const Expression&, const Expression&) = default;
};

Result<Percentage> parse_percentage(std::string_view text);
Result<Expression> parse_calc(std::string_view text);
Result<Expression> parse_expression(std::string_view text);

// "Add(Literal(Length(5pt)), Literal(Length(3pt)))", "Mul(Literal(Length(2pt)), 3.0)".
std::string format_expression_debug(const Expression& e);
void append_expression_debug(std::string& out, const Expression& e);

}  // namespace korvo
