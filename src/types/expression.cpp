#include "types/expression.hpp"

#include <algorithm>
#include <limits>

#include "types/number_format.hpp"
#include "types/text.hpp"
#include "types/unicode.hpp"

namespace korvo {

Result<Percentage> parse_percentage(std::string_view text) {
    std::string_view t = trim_white_space(text);
    if (t.empty() || t.back() != '%') {
        return fail_parse("Percentage must end with '%': " + std::string(t));
    }
    auto number = parse_decimal(trim_white_space(t.substr(0, t.size() - 1)));
    if (!number) return fail_parse("Invalid percentage value: " + std::string(t));
    return *number / 100.0;
}

Result<Expression> parse_calc(std::string_view text) {
    std::string_view t = trim_white_space(text);
    if (t.size() <= 5 || !t.starts_with("calc(") || t.back() != ')') {
        return fail_parse("Expression must be wrapped in calc(): " + std::string(t));
    }
    return parse_expression(trim_white_space(t.substr(5, t.size() - 6)));
}

namespace {

using Kind = Expression::Kind;

// The parser reads a text the way a recursive descent would: split at the
// last top-level "+"/"-", else at the last top-level "*"/"/", else strip one
// pair of parentheses, else a percentage or a leaf. To stay off the call
// stack and out of quadratic time it never rescans: the parenthesis depth of
// every operator is computed once, and the operators are kept sorted by
// (depth, position), so the last operator of a sub-range at the sub-range's
// own depth is one binary search away.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    Result<Expression> run();

private:
    // Positions fit 32 bits (checked in run()); a pending-work entry is 16
    // bytes, so a million-term sum keeps its stack small.
    struct Range {
        std::uint32_t begin;
        std::uint32_t end;
        std::int32_t depth;  // parenthesis depth at `begin`, counted from the text start
    };

    enum class Task : std::uint8_t {
        Parse,        // read `range`
        RightOperand, // the left operand is done: read `range`, then combine
        Combine,      // pop right and left operands, push `kind` of them
        Factor,       // pop the operand, read `range` as the number of `kind`
    };
    struct Work {
        Task task;
        Kind kind;
        Range range;
    };

    static std::uint64_t key(std::int32_t depth, std::size_t pos) {
        // |depth| < 2^31 because the text is shorter than 2^31 bytes.
        return (static_cast<std::uint64_t>(std::int64_t{depth} + (std::int64_t{1} << 31)) << 32) |
               static_cast<std::uint64_t>(pos);
    }

    Range trimmed(std::size_t begin, std::size_t end, std::int32_t depth) const {
        // White space holds no parentheses, so the depth at the new start is the same.
        std::string_view t = trim_white_space(text_.substr(begin, end - begin));
        auto b = static_cast<std::uint32_t>(t.data() - text_.data());
        return {b, static_cast<std::uint32_t>(b + t.size()), depth};
    }

    std::string_view view(const Range& r) const { return text_.substr(r.begin, r.end - r.begin); }

    // Position of the last operator of `ops` inside r at r's own depth.
    static std::optional<std::size_t> last_top_level(const std::vector<std::uint64_t>& ops, const Range& r) {
        auto it = std::lower_bound(ops.begin(), ops.end(), key(r.depth, r.end));
        if (it == ops.begin()) return std::nullopt;
        --it;
        std::uint64_t k = *it;
        if ((k >> 32) != (key(r.depth, 0) >> 32)) return std::nullopt;
        std::size_t pos = static_cast<std::size_t>(k & 0xFFFFFFFFu);
        if (pos < r.begin) return std::nullopt;
        return pos;
    }

    std::uint32_t emit(Expression::Node n) {
        expr_.nodes.push_back(n);
        return static_cast<std::uint32_t>(expr_.nodes.size() - 1);
    }

    // One sub-range: pushes follow-up work or a finished node; on failure
    // leaves the message in `error_` and returns false.
    bool parse_range(Range r);
    bool leaf(const Range& r);

    std::string_view text_;
    std::vector<std::uint64_t> additive_;
    std::vector<std::uint64_t> multiplicative_;
    std::vector<Work> work_;
    std::vector<std::uint32_t> values_;
    Expression expr_;
    std::string error_;
};

bool Parser::leaf(const Range& r) {
    // Only an untrimmed text handed to parse_expression has blanks left here.
    std::string_view t = trim_white_space(view(r));
    if (t.empty()) {
        error_ = "Invalid length: ";
        return false;
    }
    std::size_t n = 0;
    while (n < t.size()) {
        Utf8Char ch = decode_utf8(t, n);
        if (!ch.valid) break;
        char32_t c = ch.code_point;
        if (!(c == '.' || c == '+' || c == '-' || is_numeric(c))) break;
        n += ch.length;
    }
    if (n == 0) {
        error_ = "Invalid length: " + std::string(t);
        return false;
    }
    std::string_view number_part = t.substr(0, n);
    auto number = parse_decimal(number_part);
    if (!number) {
        error_ = "Invalid number: " + std::string(number_part);
        return false;
    }
    std::string_view unit = t.substr(n);
    const std::optional<double> factor = millipoints_per_unit(unit);
    if (!factor) {
        error_ = "Unknown unit: " + std::string(unit);
        return false;
    }
    Expression::Node node;
    node.kind = Kind::Literal;
    node.literal = round_to_millipoints(*number * *factor);
    values_.push_back(emit(node));
    return true;
}

bool Parser::parse_range(Range r) {
    for (;;) {
        if (auto p = last_top_level(additive_, r)) {
            Kind kind = text_[*p] == '+' ? Kind::Add : Kind::Sub;
            // Left first, then right, then combine: pushed in reverse.
            work_.push_back({Task::RightOperand, kind, trimmed(*p + 1, r.end, r.depth)});
            work_.push_back({Task::Parse, kind, trimmed(r.begin, *p, r.depth)});
            return true;
        }
        if (auto p = last_top_level(multiplicative_, r)) {
            Kind kind = text_[*p] == '*' ? Kind::Mul : Kind::Div;
            work_.push_back({Task::Factor, kind, trimmed(*p + 1, r.end, r.depth)});
            work_.push_back({Task::Parse, kind, trimmed(r.begin, *p, r.depth)});
            return true;
        }
        std::string_view s = view(r);
        if (s.size() > 1 && s.front() == '(' && s.back() == ')') {
            r = trimmed(r.begin + 1, r.end - 1, r.depth + 1);
            if (r.begin == r.end) return leaf(r);
            continue;
        }
        if (!s.empty() && s.back() == '%') {
            std::size_t e = s.size();
            while (e > 0 && s[e - 1] == '%') --e;
            auto number = parse_decimal(trim_white_space(s.substr(0, e)));
            if (!number) {
                error_ = "Invalid percentage: " + std::string(s);
                return false;
            }
            Expression::Node node;
            node.kind = Kind::Percentage;
            node.number = *number / 100.0;
            values_.push_back(emit(node));
            return true;
        }
        return leaf(r);
    }
}

Result<Expression> Parser::run() {
    // Node indices and packed positions are 32-bit.
    if (text_.size() >= (std::size_t{1} << 31)) return fail_parse("Expression too long");

    std::int32_t depth = 0;
    for (std::size_t i = 0; i < text_.size(); ++i) {
        char c = text_[i];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == '+' || c == '-') {
            additive_.push_back(key(depth, i));
        } else if (c == '*' || c == '/') {
            multiplicative_.push_back(key(depth, i));
        }
    }
    std::sort(additive_.begin(), additive_.end());
    std::sort(multiplicative_.begin(), multiplicative_.end());

    // At most one node per operator and one leaf more than the sums and differences.
    expr_.nodes.reserve(2 * additive_.size() + multiplicative_.size() + 1);
    work_.push_back({Task::Parse, Kind::Literal, {0, static_cast<std::uint32_t>(text_.size()), 0}});
    while (!work_.empty()) {
        Work w = work_.back();
        work_.pop_back();
        switch (w.task) {
            case Task::Parse:
                if (!parse_range(w.range)) return fail_parse(std::move(error_));
                break;
            case Task::RightOperand:
                work_.push_back({Task::Combine, w.kind, {}});
                if (!parse_range(w.range)) return fail_parse(std::move(error_));
                break;
            case Task::Combine: {
                Expression::Node node;
                node.kind = w.kind;
                node.right = values_.back();
                values_.pop_back();
                node.left = values_.back();
                values_.pop_back();
                values_.push_back(emit(node));
                break;
            }
            case Task::Factor: {
                std::string_view right = view(w.range);
                auto number = parse_decimal(right);
                char op = w.kind == Kind::Mul ? '*' : '/';
                if (!number) {
                    return fail_parse(std::string("Right side of ") + op + " must be a number: " +
                                      std::string(right));
                }
                if (w.kind == Kind::Div && *number == 0.0) return fail_parse("Division by zero");
                Expression::Node node;
                node.kind = w.kind;
                node.number = *number;
                node.left = values_.back();
                values_.pop_back();
                values_.push_back(emit(node));
                break;
            }
        }
    }
    return std::move(expr_);
}

}  // namespace

Result<Expression> parse_expression(std::string_view text) {
    Parser parser(text);
    return parser.run();
}

void append_expression_debug(std::string& out, const Expression& e) {
    if (e.nodes.empty()) return;
    // Pending output: a node to print, or what follows a node's first operand
    // (its right operand or factor, and the closing parenthesis). One entry
    // per open node keeps the stack small on left-deep chains.
    enum class Step : std::uint8_t { Node, Rest, Close };
    struct Item {
        Step step;
        std::uint32_t index;
    };
    std::vector<Item> stack;
    stack.push_back({Step::Node, static_cast<std::uint32_t>(e.nodes.size() - 1)});
    while (!stack.empty()) {
        Item it = stack.back();
        stack.pop_back();
        const Expression::Node& n = e.nodes[it.index];
        if (it.step == Step::Close) {
            out += ")";
            continue;
        }
        if (it.step == Step::Rest) {
            out += ", ";
            if (n.kind == Kind::Add || n.kind == Kind::Sub) {
                stack.push_back({Step::Close, it.index});
                stack.push_back({Step::Node, n.right});
            } else {
                append_float_debug(out, n.number);
                out += ")";
            }
            continue;
        }
        switch (n.kind) {
            case Kind::Literal:
                out += "Literal(";
                append_length_debug(out, n.literal);
                out += ")";
                break;
            case Kind::Percentage:
                out += "Percentage(";
                append_percentage_debug(out, n.number);
                out += ")";
                break;
            case Kind::Add:
            case Kind::Sub:
            case Kind::Mul:
            case Kind::Div: {
                static constexpr const char* names[] = {"", "", "Add(", "Sub(", "Mul(", "Div("};
                out += names[static_cast<int>(n.kind)];
                stack.push_back({Step::Rest, it.index});
                stack.push_back({Step::Node, n.left});
                break;
            }
        }
    }
}

std::string format_expression_debug(const Expression& e) {
    std::string s;
    append_expression_debug(s, e);
    return s;
}

}  // namespace korvo
