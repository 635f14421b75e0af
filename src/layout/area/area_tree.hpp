#pragma once
// The result of layout and the only input of the renderers: an arena of
// compact area records addressed by index, linked by parent, first child and
// next sibling. What records would otherwise repeat lives once in the tree:
// texts in a text store, image bytes in a side table, traits in a style
// table where equal traits share one entry, and the block facts that few
// areas set (keeps, widows, orphans, breaks) in a table of their own.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "layout/area/intern_table.hpp"
#include "layout/area/text_store.hpp"
#include "layout/traits/traits.hpp"
#include "types/error.hpp"
#include "types/length.hpp"

namespace korvo {

using AreaId = std::uint32_t;

// An optional AreaId in four bytes: the largest AreaId stands for none, and
// the tree never holds that many areas.
class AreaLink {
public:
    static constexpr AreaId kNone = 0xFFFFFFFFu;

    constexpr AreaLink() = default;
    constexpr AreaLink(AreaId id) : id_(id) {}  // NOLINT: links are assigned ids
    constexpr AreaLink(std::nullopt_t) {}       // NOLINT
    constexpr AreaLink(std::optional<AreaId> id) : id_(id ? *id : kNone) {}  // NOLINT

    constexpr explicit operator bool() const { return id_ != kNone; }
    constexpr bool has_value() const { return id_ != kNone; }
    // The id; requires a link.
    constexpr AreaId operator*() const { return id_; }
    constexpr AreaId value_or(AreaId fallback) const { return id_ != kNone ? id_ : fallback; }
    constexpr std::optional<AreaId> optional() const {
        return id_ != kNone ? std::optional<AreaId>(id_) : std::nullopt;
    }
    constexpr operator std::optional<AreaId>() const { return optional(); }  // NOLINT

    friend constexpr bool operator==(AreaLink, AreaLink) = default;
    friend constexpr bool operator==(AreaLink a, AreaId b) { return a.id_ == b && b != kNone; }
    friend constexpr bool operator==(AreaLink a, std::nullopt_t) { return !a; }
    friend constexpr bool operator==(AreaLink a, const std::optional<AreaId>& b) { return a.optional() == b; }

private:
    AreaId id_ = kNone;
};

// The index of an entry of the tree's style table. Entry 0 holds the unset
// traits, the traits of a new area.
using StyleId = std::uint32_t;
inline constexpr StyleId kUnsetStyle = 0;

// What the block builders record and no renderer reads.
struct BlockFacts {
    std::optional<Keeps> keeps;
    std::int32_t widows = 2;
    std::int32_t orphans = 2;
    std::optional<BreakValue> break_before;
    std::optional<BreakValue> break_after;
    friend bool operator==(const BlockFacts&, const BlockFacts&) = default;
};
// The index of an entry of the tree's block-facts table; entry 0 holds the
// facts of a new area.
using FactsId = std::uint32_t;
inline constexpr FactsId kDefaultFacts = 0;

// What an area carries besides its children: a view of a text in the tree's
// text store, a view of image bytes in the tree's image table, or nothing.
// Only the tree makes text and image contents.
class AreaContent {
public:
    enum class Kind : std::uint8_t { Text = 0, Image = 1, None = 2 };

    AreaContent() = default;
    static AreaContent none() { return {}; }

    Kind kind() const { return static_cast<Kind>(kind_); }
    bool is_none() const { return kind() == Kind::None; }
    // Absent unless the content is of that kind.
    std::optional<std::string_view> as_text() const {
        if (kind() != Kind::Text) return std::nullopt;
        return std::string_view(data_, size_);
    }
    std::optional<std::span<const std::uint8_t>> as_image() const {
        if (kind() != Kind::Image) return std::nullopt;
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data_), size_);
    }

private:
    friend class AreaTree;
    AreaContent(Kind kind, const char* data, std::size_t size)
        : data_(data), size_(size), kind_(static_cast<std::uint8_t>(kind)) {}

    const char* data_ = nullptr;
    std::uint64_t size_ : 56 = 0;
    std::uint64_t kind_ : 8 = static_cast<std::uint8_t>(Kind::None);
};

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

// One area: plain values only, so that the arena grows by copying bytes and
// goes at once. Aligned so that each record of the arena is one cache line.
struct alignas(64) Area {
    Length x = 0;
    Length y = 0;
    Length width = 0;
    Length height = 0;
    AreaLink parent;
    AreaLink first_child;
    AreaLink next_sibling;
    // Where appending starts looking for the end of the child chain, so that
    // a parent with many children is not walked anew for each one. Kept by
    // append_area_child; a chain linked by hand is still followed to its end.
    AreaLink last_child;
    StyleId style = kUnsetStyle;
    FactsId facts = kDefaultFacts;
    AreaContent content;
    AreaType kind = AreaType::Block;

    Area() = default;
    explicit Area(AreaType k) : kind(k) {}
};
static_assert(sizeof(Area) == 64, "an area record is one cache line");

// A 64-bit hash of every field of the traits.
struct TraitsHash {
    std::uint64_t operator()(const Traits& t) const;
};
struct BlockFactsHash {
    std::uint64_t operator()(const BlockFacts& f) const;
};

class AreaTree {
public:
    AreaTree();
    AreaTree(AreaTree&&) noexcept = default;
    AreaTree& operator=(AreaTree&&) noexcept = default;
    // Contents are views into this tree's stores.
    AreaTree(const AreaTree&) = delete;
    AreaTree& operator=(const AreaTree&) = delete;

    std::vector<Area> areas;
    // Page area -> footnote bodies laid out on it, in layout order.
    std::unordered_map<AreaId, std::vector<AreaId>> footnotes;

    Area& operator[](AreaId id) { return areas[id]; }
    const Area& operator[](AreaId id) const { return areas[id]; }
    std::size_t size() const { return areas.size(); }

    // The style entry equal to `traits`, added when there is none.
    StyleId intern(const Traits& traits) { return styles_.intern(traits); }
    const Traits& style(StyleId id) const { return styles_[id]; }
    std::size_t style_count() const { return styles_.size(); }
    // The traits of an area.
    const Traits& traits(AreaId id) const { return styles_[areas[id].style]; }

    FactsId intern_facts(const BlockFacts& facts) { return facts_.intern(facts); }
    const BlockFacts& facts(AreaId id) const { return facts_[areas[id].facts]; }

    // Contents for new areas: a copy of the text in the text store, the
    // image bytes moved into the image table.
    AreaContent text_content(std::string_view text) {
        const std::string_view held = texts_.add(text);
        return {AreaContent::Kind::Text, held.data(), held.size()};
    }
    AreaContent repeated_text_content(std::size_t count, char c) {
        const std::string_view held = texts_.add_repeated(count, c);
        return {AreaContent::Kind::Text, held.data(), held.size()};
    }
    AreaContent image_content(std::vector<std::uint8_t> bytes);
    // Bytes held by the texts of all areas.
    std::size_t text_bytes() const { return texts_.size(); }
    // Room for about `bytes` of texts to come (see TextStore::reserve).
    void reserve_texts(std::size_t bytes) { texts_.reserve(bytes); }

private:
    InternTable<Traits, TraitsHash> styles_;
    InternTable<BlockFacts, BlockFactsHash> facts_;
    TextStore texts_;
    std::vector<std::vector<std::uint8_t>> images_;
};

// Appends the area and returns its index.
AreaId push_area(AreaTree& tree, const Area& area);

// Makes `child` the last child of `parent`. Fails with "Child area {} does
// not exist" or "Parent area {} does not exist" (child tested first), and
// then changes nothing.
Result<void> append_area_child(AreaTree& tree, AreaId parent, AreaId child);

// Pushes `area` and appends it as the last child of `parent`, if one is
// given: what a builder does for each area it creates. Only the parent can
// be missing; the area then stays in the tree without a parent.
Result<AreaId> push_child_area(AreaTree& tree, std::optional<AreaId> parent, const Area& area);

// The children of `id` in order; empty for an index outside the tree.
std::vector<AreaId> area_children(const AreaTree& tree, AreaId id);

}  // namespace korvo
