#pragma once
// The data of one formatting-object node: its kind, the fields that some
// kinds read from their own attributes, and the property list it keeps.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/properties/property_list.hpp"
#include "core/tree/element_kind.hpp"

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

// simple-page-master and page-sequence-master.
struct MasterNameFields {
    std::string master_name;
};
struct RepeatablePageMasterAlternativesFields {
    std::optional<std::int32_t> maximum_repeats;
};
struct ConditionalPageMasterReferenceFields {
    std::string master_reference;
    PagePosition page_position = PagePosition::Any;
    OddOrEven odd_or_even = OddOrEven::Any;
    BlankOrNotBlank blank_or_not_blank = BlankOrNotBlank::Any;
};
struct PageSequenceFields {
    std::string master_reference;
    std::string format;
    std::optional<char32_t> grouping_separator;
    std::optional<std::uint64_t> grouping_size;
};
// flow and static-content.
struct FlowFields {
    std::string flow_name;
};
struct ExternalGraphicFields {
    std::string src;
    std::optional<std::string> content_width;
    std::optional<std::string> content_height;
    std::optional<std::string> scaling;
};
struct InstreamForeignObjectFields {
    std::optional<std::string> content_width;
    std::optional<std::string> content_height;
    std::optional<std::string> scaling;
    std::string content;  // the captured foreign markup
};
// basic-link and bookmark.
struct LinkFields {
    std::optional<std::string> internal_destination;
    std::optional<std::string> external_destination;
};
// page-number-citation and page-number-citation-last.
struct CitationFields {
    std::string ref_id;
};
struct MarkerFields {
    std::string marker_class_name;
};
struct RetrieveMarkerFields {
    std::string retrieve_class_name;
    RetrievePosition retrieve_position = RetrievePosition::FirstStartingWithinPage;
};
struct ColorProfileFields {
    std::string src;
    std::string color_profile_name;
};
struct MultiCaseFields {
    std::string starting_state;
};
struct CharacterFields {
    char32_t character = U'\uFFFD';
};
struct BidiOverrideFields {
    std::string direction;
};
// change-bar-begin and change-bar-end.
struct ChangeBarFields {
    std::string change_bar_class;
};
// A text run's text, or an element's fields held by pointer: most elements
// have none and text runs are the most numerous nodes, so a node stays small.
using ElementFields =
    std::variant<std::monostate, std::string, std::unique_ptr<MasterNameFields>,
                 std::unique_ptr<RepeatablePageMasterAlternativesFields>,
                 std::unique_ptr<ConditionalPageMasterReferenceFields>, std::unique_ptr<PageSequenceFields>,
                 std::unique_ptr<FlowFields>, std::unique_ptr<ExternalGraphicFields>,
                 std::unique_ptr<InstreamForeignObjectFields>, std::unique_ptr<LinkFields>,
                 std::unique_ptr<CitationFields>, std::unique_ptr<MarkerFields>,
                 std::unique_ptr<RetrieveMarkerFields>, std::unique_ptr<ColorProfileFields>,
                 std::unique_ptr<MultiCaseFields>, std::unique_ptr<CharacterFields>,
                 std::unique_ptr<BidiOverrideFields>, std::unique_ptr<ChangeBarFields>>;

struct FoNodeData {
    ElementKind kind = ElementKind::Root;
    // Held by pointer: child lists link to it, so it must never move.
    // Null for the kinds that keep no list and for text runs.
    std::unique_ptr<PropertyList> properties;
    ElementFields fields;

    // The text of a text run; empty for elements.
    std::string_view text() const {
        const auto* s = std::get_if<std::string>(&fields);
        return s ? std::string_view(*s) : std::string_view();
    }
    void set_text(std::string text) { fields = std::move(text); }

    // The fields if they are of type F (for example FlowFields of a flow
    // or a static-content), else null.
    template <class F>
    const F* fields_as() const {
        const auto* p = std::get_if<std::unique_ptr<F>>(&fields);
        return p ? p->get() : nullptr;
    }
    template <class F>
    F* fields_as() {
        auto* p = std::get_if<std::unique_ptr<F>>(&fields);
        return p ? p->get() : nullptr;
    }
    template <class F>
    void set_fields(F f) {
        fields = std::make_unique<F>(std::move(f));
    }
};

}  // namespace korvo
