/*
 * Maps between element names and ElementKind codes in both directions, using tables built at
 * compile time from one list of name–kind pairs. A name lookup goes through buckets by name
 * length, so it compares only names of the same length; a code lookup indexes an array by the
 * enumerator's value. Two switches sort kinds by whether a node keeps its property list and
 * whether it keeps the text runs directly inside it.
 */
#include "core/tree/element_kind.hpp"

#include <array>
#include <cstddef>
#include <utility>

namespace korvo {

namespace {

struct NamedKind {
    std::string_view name;
    ElementKind kind;
};

// Every kind but Text appears exactly once. A new entry needs the count below updated, and
// kMaxNameLength and the 61-slot code table widened if its name is longer or its code higher.
constexpr NamedKind kNames[] = {
    {"root", ElementKind::Root},
    {"layout-master-set", ElementKind::LayoutMasterSet},
    {"simple-page-master", ElementKind::SimplePageMaster},
    {"repeatable-page-master-alternatives", ElementKind::RepeatablePageMasterAlternatives},
    {"conditional-page-master-reference", ElementKind::ConditionalPageMasterReference},
    {"region-body", ElementKind::RegionBody},
    {"region-before", ElementKind::RegionBefore},
    {"region-after", ElementKind::RegionAfter},
    {"region-start", ElementKind::RegionStart},
    {"region-end", ElementKind::RegionEnd},
    {"page-sequence", ElementKind::PageSequence},
    {"flow", ElementKind::Flow},
    {"static-content", ElementKind::StaticContent},
    {"block", ElementKind::Block},
    {"inline", ElementKind::Inline},
    {"list-block", ElementKind::ListBlock},
    {"list-item", ElementKind::ListItem},
    {"list-item-label", ElementKind::ListItemLabel},
    {"list-item-body", ElementKind::ListItemBody},
    {"table", ElementKind::Table},
    {"table-column", ElementKind::TableColumn},
    {"table-header", ElementKind::TableHeader},
    {"table-footer", ElementKind::TableFooter},
    {"table-body", ElementKind::TableBody},
    {"table-row", ElementKind::TableRow},
    {"table-cell", ElementKind::TableCell},
    {"external-graphic", ElementKind::ExternalGraphic},
    {"instream-foreign-object", ElementKind::InstreamForeignObject},
    {"basic-link", ElementKind::BasicLink},
    {"bookmark-tree", ElementKind::BookmarkTree},
    {"bookmark", ElementKind::Bookmark},
    {"bookmark-title", ElementKind::BookmarkTitle},
    {"page-number-citation", ElementKind::PageNumberCitation},
    {"page-number-citation-last", ElementKind::PageNumberCitationLast},
    {"leader", ElementKind::Leader},
    {"marker", ElementKind::Marker},
    {"retrieve-marker", ElementKind::RetrieveMarker},
    {"footnote", ElementKind::Footnote},
    {"footnote-body", ElementKind::FootnoteBody},
    {"float", ElementKind::Float},
    {"page-number", ElementKind::PageNumber},
    {"block-container", ElementKind::BlockContainer},
    {"inline-container", ElementKind::InlineContainer},
    {"table-and-caption", ElementKind::TableAndCaption},
    {"table-caption", ElementKind::TableCaption},
    {"page-sequence-master", ElementKind::PageSequenceMaster},
    {"declarations", ElementKind::Declarations},
    {"color-profile", ElementKind::ColorProfile},
    {"multi-switch", ElementKind::MultiSwitch},
    {"multi-case", ElementKind::MultiCase},
    {"multi-toggle", ElementKind::MultiToggle},
    {"multi-properties", ElementKind::MultiProperties},
    {"multi-property-set", ElementKind::MultiPropertySet},
    {"wrapper", ElementKind::Wrapper},
    {"character", ElementKind::Character},
    {"bidi-override", ElementKind::BidiOverride},
    {"initial-property-set", ElementKind::InitialPropertySet},
    {"change-bar-begin", ElementKind::ChangeBarBegin},
    {"change-bar-end", ElementKind::ChangeBarEnd},
};
constexpr std::size_t kKindCount = std::size(kNames);
static_assert(kKindCount == 59);

// 35 is the length of "repeatable-page-master-alternatives", the longest name.
constexpr std::size_t kMaxNameLength = 35;

// The names grouped by length, so that a lookup compares only names of the
// right length and allocates nothing.
struct ByLength {
    std::array<NamedKind, kKindCount> sorted{};
    // Indices into `sorted`; they fit in uint8_t because there are 59 names.
    std::array<std::pair<std::uint8_t, std::uint8_t>, kMaxNameLength + 1> range{};  // begin, end
};

// For each length, the names of that length are appended in list order. "root" and "flow" are the
// only 4-letter names and none is shorter, so range[4] = {0, 2}.
constexpr ByLength make_by_length() {
    ByLength t;
    std::size_t n = 0;
    for (std::size_t len = 0; len <= kMaxNameLength; ++len) {
        const std::size_t begin = n;
        for (const NamedKind& k : kNames) {
            if (k.name.size() == len) t.sorted[n++] = k;
        }
        t.range[len] = {static_cast<std::uint8_t>(begin), static_cast<std::uint8_t>(n)};
    }
    return t;
}
constexpr ByLength kByLength = make_by_length();
// A name longer than kMaxNameLength would never be placed, so this fails to compile instead of
// leaving that name unfindable.
static_assert(kByLength.range[kMaxNameLength].second == kKindCount);

// Slots 0–60 cover every code; 48 and Text (60) are never filled and stay empty.
constexpr std::array<std::string_view, 61> make_names_by_code() {
    std::array<std::string_view, 61> t{};
    for (const NamedKind& k : kNames) t[static_cast<std::size_t>(k.kind)] = k.name;
    return t;
}
constexpr std::array<std::string_view, 61> kNameByCode = make_names_by_code();

}  // namespace

std::string_view element_name(ElementKind kind) {
    const auto code = static_cast<std::size_t>(kind);
    // A code outside the table also gives an empty name.
    return code < kNameByCode.size() ? kNameByCode[code] : std::string_view{};
}

std::optional<ElementKind> element_kind_from_name(std::string_view local_name) {
    // This check keeps the index into `range` in bounds.
    if (local_name.size() > kMaxNameLength) return std::nullopt;
    const auto [begin, end] = kByLength.range[local_name.size()];
    for (std::size_t i = begin; i < end; ++i) {
        if (kByLength.sorted[i].name == local_name) return kByLength.sorted[i].kind;
    }
    return std::nullopt;
}

bool keeps_property_list(ElementKind kind) {
    switch (kind) {
        case ElementKind::Root:
        case ElementKind::LayoutMasterSet:
        case ElementKind::RepeatablePageMasterAlternatives:
        case ElementKind::ConditionalPageMasterReference:
        case ElementKind::PageSequenceMaster:
        case ElementKind::Declarations:
        case ElementKind::ColorProfile:
        case ElementKind::ChangeBarEnd:
        // Text is listed as well, so a text run never takes a property list.
        case ElementKind::Text:
            return false;
        default:
            return true;
    }
}

bool keeps_text(ElementKind kind) {
    switch (kind) {
        case ElementKind::Block:
        case ElementKind::Inline:
        case ElementKind::BasicLink:
        case ElementKind::BookmarkTitle:
        case ElementKind::Marker:
        case ElementKind::FootnoteBody:
            return true;
        default:
            return false;
    }
}

}  // namespace korvo
