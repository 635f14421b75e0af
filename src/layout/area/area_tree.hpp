#pragma once
// The result of layout and the only input of the renderers: an arena of
// areas addressed by index, linked by parent, first child and next sibling.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "layout/traits/traits.hpp"
#include "types/error.hpp"
#include "types/length.hpp"

namespace korvo {

using AreaId = std::size_t;

// A rectangle in page coordinates (origin top-left, y downwards).
struct Rect {
    Length x = 0;
    Length y = 0;
    Length width = 0;
    Length height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class AreaType : std::uint8_t {
    Page = 0,
    RegionBody = 1,
    RegionBefore = 2,
    RegionAfter = 3,
    Block = 4,
    Line = 5,
    Leader = 6,
    Text = 7,
    Space = 8,
    Image = 9,
    FootnoteBody = 10,
    FootnoteSeparator = 11,
    Container = 12,
    Float = 13,
    RegionStart = 14,
    RegionEnd = 15,
};

// What an area carries besides its children. The variant index is the tag:
// 0 text, 1 image bytes, 2 nothing.
struct AreaContent {
    struct Text {
        std::string text;
        friend bool operator==(const Text&, const Text&) = default;
    };
    struct Image {
        std::vector<std::uint8_t> bytes;
        friend bool operator==(const Image&, const Image&) = default;
    };
    struct None {
        friend bool operator==(const None&, const None&) = default;
    };
    std::variant<Text, Image, None> value{None{}};

    static AreaContent text(std::string s) { return {Text{std::move(s)}}; }
    static AreaContent image(std::vector<std::uint8_t> b) { return {Image{std::move(b)}}; }
    static AreaContent none() { return {}; }

    bool is_none() const { return std::holds_alternative<None>(value); }
    // Null unless the content is of that kind.
    const std::string* as_text() const {
        auto* t = std::get_if<Text>(&value);
        return t ? &t->text : nullptr;
    }
    const std::vector<std::uint8_t>* as_image() const {
        auto* i = std::get_if<Image>(&value);
        return i ? &i->bytes : nullptr;
    }
    friend bool operator==(const AreaContent&, const AreaContent&) = default;
};

struct Area {
    Traits traits;
    AreaContent content;
    std::optional<Keeps> keeps;
    Length x = 0;
    Length y = 0;
    Length width = 0;
    Length height = 0;
    std::int32_t widows = 2;
    std::int32_t orphans = 2;
    std::optional<BreakValue> break_before;
    std::optional<BreakValue> break_after;
    AreaType kind = AreaType::Block;
    std::optional<AreaId> parent;
    std::optional<AreaId> first_child;
    std::optional<AreaId> next_sibling;
    // Where appending starts looking for the end of the child chain, so that
    // a parent with many children is not walked anew for each one. Kept by
    // append_area_child; a chain linked by hand is still followed to its end.
    std::optional<AreaId> last_child;

    Area() = default;
    explicit Area(AreaType k) : kind(k) {}
};

struct AreaTree {
    std::vector<Area> areas;
    // Page area -> footnote bodies laid out on it, in layout order.
    std::unordered_map<AreaId, std::vector<AreaId>> footnotes;

    Area& operator[](AreaId id) { return areas[id]; }
    const Area& operator[](AreaId id) const { return areas[id]; }
    std::size_t size() const { return areas.size(); }
};

// Appends the area and returns its index.
AreaId push_area(AreaTree& tree, Area area);

// Makes `child` the last child of `parent`. Fails with "Child area {} does
// not exist" or "Parent area {} does not exist" (child tested first), and
// then changes nothing.
Result<void> append_area_child(AreaTree& tree, AreaId parent, AreaId child);

// Pushes `area` and appends it as the last child of `parent`: what a
// builder does for each area it creates. Only the parent can be missing;
// the area then stays in the tree without a parent.
Result<AreaId> push_child_area(AreaTree& tree, AreaId parent, Area area);

// The children of `id` in order; empty for an index outside the tree.
std::vector<AreaId> area_children(const AreaTree& tree, AreaId id);

}  // namespace korvo
