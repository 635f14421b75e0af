#pragma once
// Node indices and the optional links between nodes.
#include <cstddef>
#include <limits>
#include <optional>

namespace korvo {

// Index into FoTree::nodes.
using NodeId = std::size_t;

// An optional NodeId in one machine word (a node has four links, and trees
// have hundreds of thousands of nodes). Reads like std::optional<NodeId>.
class OptionalNodeId {
public:
    constexpr OptionalNodeId() noexcept = default;
    constexpr OptionalNodeId(std::nullopt_t) noexcept {}
    constexpr OptionalNodeId(NodeId id) noexcept : value_(id) {}
    constexpr OptionalNodeId(std::optional<NodeId> id) noexcept : value_(id ? *id : kNone) {}

    constexpr bool has_value() const noexcept { return value_ != kNone; }
    constexpr explicit operator bool() const noexcept { return has_value(); }
    // Only meaningful when a value is present.
    constexpr NodeId operator*() const noexcept { return value_; }
    constexpr NodeId value() const {
        if (!has_value()) throw std::bad_optional_access();
        return value_;
    }
    constexpr NodeId value_or(NodeId fallback) const noexcept { return has_value() ? value_ : fallback; }
    constexpr void reset() noexcept { value_ = kNone; }
    constexpr operator std::optional<NodeId>() const noexcept {
        return has_value() ? std::optional<NodeId>(value_) : std::nullopt;
    }

    friend constexpr bool operator==(OptionalNodeId, OptionalNodeId) noexcept = default;
    friend constexpr bool operator==(OptionalNodeId a, std::nullopt_t) noexcept { return !a.has_value(); }
    friend constexpr bool operator==(OptionalNodeId a, NodeId b) noexcept { return a.has_value() && a.value_ == b; }
    friend constexpr bool operator==(OptionalNodeId a, std::optional<NodeId> b) noexcept {
        return a == OptionalNodeId(b);
    }

private:
    static constexpr NodeId kNone = std::numeric_limits<NodeId>::max();
    NodeId value_ = kNone;
};

}  // namespace korvo
