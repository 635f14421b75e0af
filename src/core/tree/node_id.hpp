#pragma once
// Node indices and the optional links between nodes.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

namespace korvo {

// Index into FoTree::nodes.
using NodeId = std::size_t;

// The most nodes a tree holds: every link between them fits 32 bits.
inline constexpr std::size_t kMostNodes = std::numeric_limits<std::uint32_t>::max() - 1;

// An optional NodeId in 32 bits (a node has four links, and trees have
// hundreds of thousands of nodes). Reads like std::optional<NodeId>.
class OptionalNodeId {
public:
    constexpr OptionalNodeId() noexcept = default;
    constexpr OptionalNodeId(std::nullopt_t) noexcept {}
    constexpr OptionalNodeId(NodeId id) : value_(narrow(id)) {}
    constexpr OptionalNodeId(std::optional<NodeId> id) : value_(id ? narrow(*id) : kNone) {}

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
        return b ? a == *b : !a.has_value();
    }

private:
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    static constexpr std::uint32_t narrow(NodeId id) {
        if (id > kMostNodes) throw std::length_error("node index beyond the largest tree");
        return static_cast<std::uint32_t>(id);
    }
    std::uint32_t value_ = kNone;
};

}  // namespace korvo
