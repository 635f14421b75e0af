#pragma once
// The data of one formatting-object node: its kind, the fields that some
// kinds read from their own attributes, and the property list it keeps.
#include <cstdint>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

#include "core/memory/arena.hpp"
#include "core/properties/property_list.hpp"
#include "core/tree/element_kind.hpp"
#include "core/tree/optional_text.hpp"

namespace korvo {

enum class PagePosition : std::uint8_t { First = 0, Last = 1, Rest = 2, Any = 3 };
enum class OddOrEven : std::uint8_t { Odd = 0, Even = 1, Any = 2 };
enum class BlankOrNotBlank : std::uint8_t { Blank = 0, NotBlank = 1, Any = 2 };
enum class RetrievePosition : std::uint8_t {
    FirstStartingWithinPage = 0,
    FirstIncludingCarryover = 1,
    LastStartingWithinPage = 2,
    LastEndingWithinPage = 3,
};

// The fields of the kinds that read their own attributes. Their texts are
// views into the tree's storage.

// simple-page-master and page-sequence-master.
struct MasterNameFields {
    std::string_view master_name;
};
struct RepeatablePageMasterAlternativesFields {
    std::optional<std::int32_t> maximum_repeats;
};
struct ConditionalPageMasterReferenceFields {
    std::string_view master_reference;
    PagePosition page_position = PagePosition::Any;
    OddOrEven odd_or_even = OddOrEven::Any;
    BlankOrNotBlank blank_or_not_blank = BlankOrNotBlank::Any;
};
struct PageSequenceFields {
    std::string_view master_reference;
    std::string_view format;
    std::optional<char32_t> grouping_separator;
    std::optional<std::uint64_t> grouping_size;
};
// flow and static-content.
struct FlowFields {
    std::string_view flow_name;
};
struct ExternalGraphicFields {
    std::string_view src;
    std::optional<std::string_view> content_width;
    std::optional<std::string_view> content_height;
    std::optional<std::string_view> scaling;
};
struct InstreamForeignObjectFields {
    std::optional<std::string_view> content_width;
    std::optional<std::string_view> content_height;
    std::optional<std::string_view> scaling;
    std::string_view content;  // the captured foreign markup
};
// basic-link and bookmark.
struct LinkFields {
    std::optional<std::string_view> internal_destination;
    std::optional<std::string_view> external_destination;
};
// page-number-citation and page-number-citation-last.
struct CitationFields {
    std::string_view ref_id;
};
struct MarkerFields {
    std::string_view marker_class_name;
};
struct RetrieveMarkerFields {
    std::string_view retrieve_class_name;
    RetrievePosition retrieve_position = RetrievePosition::FirstStartingWithinPage;
};
struct ColorProfileFields {
    std::string_view src;
    std::string_view color_profile_name;
};
struct MultiCaseFields {
    std::string_view starting_state;
};
struct CharacterFields {
    char32_t character = U'\uFFFD';
};
struct BidiOverrideFields {
    std::string_view direction;
};
// change-bar-begin and change-bar-end.
struct ChangeBarFields {
    std::string_view change_bar_class;
};

// Whether nodes of `kind` carry fields of type F.
template <class F>
constexpr bool carries_fields(ElementKind kind) {
    using K = ElementKind;
    if constexpr (std::is_same_v<F, MasterNameFields>) return kind == K::SimplePageMaster || kind == K::PageSequenceMaster;
    else if constexpr (std::is_same_v<F, RepeatablePageMasterAlternativesFields>) return kind == K::RepeatablePageMasterAlternatives;
    else if constexpr (std::is_same_v<F, ConditionalPageMasterReferenceFields>) return kind == K::ConditionalPageMasterReference;
    else if constexpr (std::is_same_v<F, PageSequenceFields>) return kind == K::PageSequence;
    else if constexpr (std::is_same_v<F, FlowFields>) return kind == K::Flow || kind == K::StaticContent;
    else if constexpr (std::is_same_v<F, ExternalGraphicFields>) return kind == K::ExternalGraphic;
    else if constexpr (std::is_same_v<F, InstreamForeignObjectFields>) return kind == K::InstreamForeignObject;
    else if constexpr (std::is_same_v<F, LinkFields>) return kind == K::BasicLink || kind == K::Bookmark;
    else if constexpr (std::is_same_v<F, CitationFields>) return kind == K::PageNumberCitation || kind == K::PageNumberCitationLast;
    else if constexpr (std::is_same_v<F, MarkerFields>) return kind == K::Marker;
    else if constexpr (std::is_same_v<F, RetrieveMarkerFields>) return kind == K::RetrieveMarker;
    else if constexpr (std::is_same_v<F, ColorProfileFields>) return kind == K::ColorProfile;
    else if constexpr (std::is_same_v<F, MultiCaseFields>) return kind == K::MultiCase;
    else if constexpr (std::is_same_v<F, CharacterFields>) return kind == K::Character;
    else if constexpr (std::is_same_v<F, BidiOverrideFields>) return kind == K::BidiOverride;
    else if constexpr (std::is_same_v<F, ChangeBarFields>) return kind == K::ChangeBarBegin || kind == K::ChangeBarEnd;
    else return false;
}

// The property list of a node. The tree's storage holds the list, so the
// node only points at it. Reads like a std::unique_ptr<PropertyList>.
class NodeProperties {
public:
    NodeProperties() noexcept = default;
    NodeProperties(std::nullptr_t) noexcept {}
    explicit NodeProperties(PropertyList* list) noexcept : list_(list) {}
    PropertyList* get() const noexcept { return list_; }
    PropertyList* operator->() const noexcept { return list_; }
    PropertyList& operator*() const noexcept { return *list_; }
    explicit operator bool() const noexcept { return list_ != nullptr; }
    friend bool operator==(NodeProperties a, std::nullptr_t) noexcept { return a.list_ == nullptr; }

private:
    PropertyList* list_ = nullptr;
};

// Everything here lives in the tree's storage (or is a plain value), so a
// node needs no destructor and a tree is released as a whole.
struct FoNodeData {
    ElementKind kind = ElementKind::Root;
    // Null for the kinds that keep no list and for text runs.
    NodeProperties properties;

    // The text of a text run; empty for elements.
    std::string_view text() const { return kind == ElementKind::Text ? kept_text(payload_) : std::string_view(); }
    // Makes the node a text run holding a copy of `text` in `storage`.
    void set_text(Arena& storage, std::string_view text) {
        kind = ElementKind::Text;
        payload_ = keep_text(storage, text);
    }

    // The fields if they are of type F (for example FlowFields of a flow
    // or a static-content), else null.
    template <class F>
    const F* fields_as() const {
        return carries_fields<F>(kind) ? static_cast<const F*>(payload_) : nullptr;
    }
    template <class F>
    F* fields_as() {
        return carries_fields<F>(kind) ? static_cast<F*>(const_cast<void*>(payload_)) : nullptr;
    }
    // Gives the node (whose kind carries F) a copy of `f` in `storage`;
    // the texts it views must live as long as the storage.
    template <class F>
    void set_fields(Arena& storage, F f) {
        static_assert(std::is_trivially_destructible_v<F>);
        payload_ = storage.make<F>(std::move(f));
    }

    // Gives an element the fields that its kind carries, made in the
    // tree's storage (null for a kind without fields).
    void set_payload(const void* fields) { payload_ = fields; }

private:
    // A text run's kept text; an element's fields.
    const void* payload_ = nullptr;
};

static_assert(std::is_trivially_destructible_v<FoNodeData>);

}  // namespace korvo
