#include "core/tree/element_attributes.hpp"

#include <cstdint>
#include <limits>
#include <memory>

#include "types/unicode.hpp"

namespace korvo {

namespace {

std::optional<std::string> optional_text(const AttributeList& attributes, std::string_view name) {
    if (auto v = find_attribute(attributes, name)) return std::string(*v);
    return std::nullopt;
}

std::string text_or(const AttributeList& attributes, std::string_view name, std::string_view fallback) {
    return std::string(find_attribute(attributes, name).value_or(fallback));
}

// Digits only, no blanks; nothing on overflow.
std::optional<std::uint64_t> parse_digits(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto d = static_cast<std::uint64_t>(c - '0');
        if (value > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return std::nullopt;
        value = value * 10 + d;
    }
    return value;
}

std::optional<std::int32_t> parse_int32(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    const std::optional<std::uint64_t> magnitude = parse_digits(text);
    if (!magnitude) return std::nullopt;
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    if (*magnitude > limit) return std::nullopt;
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(*magnitude))
                    : static_cast<std::int32_t>(*magnitude);
}

std::optional<std::uint64_t> parse_uint64(std::string_view text) {
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    return parse_digits(text);
}

std::optional<char32_t> first_character(std::string_view text) {
    if (text.empty()) return std::nullopt;
    return decode_utf8(text, 0).code_point;
}

// Reads the required attribute, or gives the error for its absence.
Result<std::string> required(const AttributeList& attributes, std::string_view element,
                             std::string_view name) {
    if (auto v = find_attribute(attributes, name)) return std::string(*v);
    return fail(missing_attribute_error(element, name));
}

template <class F>
ElementFields box(F fields) {
    return std::make_unique<F>(std::move(fields));
}

Result<ElementFields> read_fields(ElementKind kind, std::string_view element, const AttributeList& a) {
    switch (kind) {
        case ElementKind::SimplePageMaster: {
            auto name = required(a, element, "master-name");
            if (!name) return fail(std::move(name.error()));
            return box(MasterNameFields{std::move(*name)});
        }
        case ElementKind::PageSequenceMaster:
            return box(MasterNameFields{text_or(a, "master-name", "")});
        case ElementKind::RepeatablePageMasterAlternatives: {
            RepeatablePageMasterAlternativesFields f;
            if (auto v = find_attribute(a, "maximum-repeats")) f.maximum_repeats = parse_int32(*v);
            return box(std::move(f));
        }
        case ElementKind::ConditionalPageMasterReference: {
            auto reference = required(a, element, "master-reference");
            if (!reference) return fail(std::move(reference.error()));
            ConditionalPageMasterReferenceFields f;
            f.master_reference = std::move(*reference);
            if (auto v = find_attribute(a, "page-position")) f.page_position = parse_page_position(*v);
            if (auto v = find_attribute(a, "odd-or-even")) f.odd_or_even = parse_odd_or_even(*v);
            if (auto v = find_attribute(a, "blank-or-not-blank")) f.blank_or_not_blank = parse_blank_or_not_blank(*v);
            return box(std::move(f));
        }
        case ElementKind::PageSequence: {
            auto reference = required(a, element, "master-reference");
            if (!reference) return fail(std::move(reference.error()));
            PageSequenceFields f;
            f.master_reference = std::move(*reference);
            f.format = text_or(a, "format", "1");
            if (auto v = find_attribute(a, "grouping-separator")) f.grouping_separator = first_character(*v);
            if (auto v = find_attribute(a, "grouping-size")) f.grouping_size = parse_uint64(*v);
            return box(std::move(f));
        }
        case ElementKind::Flow:
        case ElementKind::StaticContent: {
            auto name = required(a, element, "flow-name");
            if (!name) return fail(std::move(name.error()));
            return box(FlowFields{std::move(*name)});
        }
        case ElementKind::ExternalGraphic: {
            auto src = required(a, element, "src");
            if (!src) return fail(std::move(src.error()));
            ExternalGraphicFields f;
            f.src = std::move(*src);
            f.content_width = optional_text(a, "content-width");
            f.content_height = optional_text(a, "content-height");
            f.scaling = optional_text(a, "scaling");
            return box(std::move(f));
        }
        case ElementKind::InstreamForeignObject: {
            InstreamForeignObjectFields f;
            f.content_width = optional_text(a, "content-width");
            f.content_height = optional_text(a, "content-height");
            f.scaling = optional_text(a, "scaling");
            return box(std::move(f));
        }
        case ElementKind::BasicLink:
        case ElementKind::Bookmark: {
            LinkFields f;
            f.internal_destination = optional_text(a, "internal-destination");
            f.external_destination = optional_text(a, "external-destination");
            return box(std::move(f));
        }
        case ElementKind::PageNumberCitation: {
            auto ref = required(a, element, "ref-id");
            if (!ref) return fail(std::move(ref.error()));
            return box(CitationFields{std::move(*ref)});
        }
        case ElementKind::PageNumberCitationLast:
            return box(CitationFields{text_or(a, "ref-id", "")});
        case ElementKind::Marker: {
            auto name = required(a, element, "marker-class-name");
            if (!name) return fail(std::move(name.error()));
            return box(MarkerFields{std::move(*name)});
        }
        case ElementKind::RetrieveMarker: {
            auto name = required(a, element, "retrieve-class-name");
            if (!name) return fail(std::move(name.error()));
            RetrieveMarkerFields f;
            f.retrieve_class_name = std::move(*name);
            if (auto v = find_attribute(a, "retrieve-position")) f.retrieve_position = parse_retrieve_position(*v);
            return box(std::move(f));
        }
        case ElementKind::ColorProfile:
            return box(ColorProfileFields{text_or(a, "src", ""), text_or(a, "color-profile-name", "")});
        case ElementKind::MultiCase:
            return box(MultiCaseFields{text_or(a, "starting-state", "visible")});
        case ElementKind::Character: {
            CharacterFields f;
            if (auto v = find_attribute(a, "character")) f.character = first_character(*v).value_or(U'\uFFFD');
            return box(std::move(f));
        }
        case ElementKind::BidiOverride:
            return box(BidiOverrideFields{text_or(a, "direction", "ltr")});
        case ElementKind::ChangeBarBegin:
        case ElementKind::ChangeBarEnd:
            return box(ChangeBarFields{text_or(a, "change-bar-class", "default")});
        default:
            return std::monostate{};
    }
}

}  // namespace

std::optional<std::string_view> find_attribute(const AttributeList& attributes, std::string_view name) {
    if (const std::string* v = attributes.find(name)) return std::string_view(*v);
    return std::nullopt;
}

PagePosition parse_page_position(std::string_view text) {
    if (text == "first") return PagePosition::First;
    if (text == "last") return PagePosition::Last;
    if (text == "rest") return PagePosition::Rest;
    return PagePosition::Any;
}

OddOrEven parse_odd_or_even(std::string_view text) {
    if (text == "odd") return OddOrEven::Odd;
    if (text == "even") return OddOrEven::Even;
    return OddOrEven::Any;
}

BlankOrNotBlank parse_blank_or_not_blank(std::string_view text) {
    if (text == "blank") return BlankOrNotBlank::Blank;
    if (text == "not-blank") return BlankOrNotBlank::NotBlank;
    return BlankOrNotBlank::Any;
}

RetrievePosition parse_retrieve_position(std::string_view text) {
    if (text == "first-including-carryover") return RetrievePosition::FirstIncludingCarryover;
    if (text == "last-starting-within-page") return RetrievePosition::LastStartingWithinPage;
    if (text == "last-ending-within-page") return RetrievePosition::LastEndingWithinPage;
    return RetrievePosition::FirstStartingWithinPage;
}

ConversionError missing_attribute_error(std::string_view element, std::string_view attribute) {
    return ConversionError{err::MissingAttribute{std::string(element), std::string(attribute)}};
}

Result<FoNodeData> build_fo_node(std::string_view local_name, const AttributeList& attributes,
                                 std::unique_ptr<PropertyList> properties) {
    const std::optional<ElementKind> kind = element_kind_from_name(local_name);
    if (!kind) {
        std::string message = "Unknown FO element: ";
        message.append(local_name);
        return fail(ConversionError{err::InvalidElement{std::move(message)}});
    }
    Result<ElementFields> fields = read_fields(*kind, local_name, attributes);
    if (!fields) return fail(std::move(fields.error()));
    FoNodeData data;
    data.kind = *kind;
    data.fields = std::move(*fields);
    if (keeps_property_list(*kind)) data.properties = std::move(properties);
    return data;
}

}  // namespace korvo
