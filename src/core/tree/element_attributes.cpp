/*
 * Turns an element's local name and attribute list into the data of a formatting-object node.
 * build_fo_node finds the kind by name, then read_fields picks out the attributes that are fields
 * of that kind, copies their texts into the arena and builds the kind's field struct there; the
 * node keeps it as an untyped payload next to its kind. Malformed numbers and keywords are read
 * leniently, as an empty optional or a default enumerator. The only errors returned are an unknown
 * element name and a missing required attribute.
 */
#include "core/tree/element_attributes.hpp"

#include <cstdint>
#include <limits>
#include <memory>

#include "types/unicode.hpp"

namespace korvo {

namespace {

// Texts are copied into the tree's storage; defaults are constants.
struct FieldReader {
    // References, not copies: the reader is built as a temporary inside build_fo_node and lives
    // only for that one call.
    const AttributeList& attributes;
    Arena& storage;

    // An attribute that is present but empty still gives a value (an empty copy), which stays
    // distinct from absence.
    std::optional<std::string_view> optional_text(std::string_view name) const {
        if (auto v = find_attribute(attributes, name)) return storage.copy(*v);
        return std::nullopt;
    }
    // A present but empty attribute gives an empty text, not the fallback: format="" on
    // page-sequence leaves format empty rather than "1".
    std::string_view text_or(std::string_view name, std::string_view fallback) const {
        if (auto v = find_attribute(attributes, name)) return storage.copy(*v);
        return fallback;
    }
    // The required attribute, or the error for its absence.
    Result<std::string_view> required(std::string_view element, std::string_view name) const {
        // On failure nothing is copied, and the error names both the element and the attribute.
        if (auto v = find_attribute(attributes, name)) return storage.copy(*v);
        return fail(missing_attribute_error(element, name));
    }
    // No copy: it is used only for values that are parsed into numbers, enumerators or a
    // character, whose text is not kept.
    std::optional<std::string_view> find(std::string_view name) const { return find_attribute(attributes, name); }
    template <class F>
    const void* keep(F fields) const {
        return storage.make<F>(std::move(fields));
    }
};

// Digits only, no blanks; nothing on overflow.
std::optional<std::uint64_t> parse_digits(std::string_view digits) {
    // Empty input is rejected, so a lone sign such as "+" or "-" fails once the caller strips it.
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto d = static_cast<std::uint64_t>(c - '0');
        // value * 10 + d fits exactly when value <= (max - d) / 10. With max =
        // 18446744073709551615 and value = 1844674407370955161, d = 5 passes but d = 6 fails,
        // since (max - 6) / 10 = 1844674407370955160.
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
    // The limits differ by sign: "-2147483648" is accepted, while "+2147483648" and "2147483648"
    // are rejected.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    if (*magnitude > limit) return std::nullopt;
    // The negation is done in 64 bits because the magnitude 2147483648 does not fit in int32
    // before it is negated; "-0" gives 0.
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(*magnitude))
                    : static_cast<std::int32_t>(*magnitude);
}

std::optional<std::uint64_t> parse_uint64(std::string_view text) {
    // Only a plus sign is stripped, so "-3" fails on the '-' in parse_digits.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    return parse_digits(text);
}

// Only the first code point is used and the rest is ignored: a grouping-separator of ", " gives
// ','.
std::optional<char32_t> first_character(std::string_view text) {
    if (text.empty()) return std::nullopt;
    return decode_utf8(text, 0).code_point;
}

// The kind's fields in the storage, or null for a kind without fields.
Result<const void*> read_fields(ElementKind kind, std::string_view element, const FieldReader& a) {
    switch (kind) {
        case ElementKind::SimplePageMaster: {
            // Each case reads its required attribute first, so a missing one returns before
            // anything else is copied or built in the storage.
            auto name = a.required(element, "master-name");
            if (!name) return fail(std::move(name.error()));
            return a.keep(MasterNameFields{std::move(*name)});
        }
        case ElementKind::PageSequenceMaster:
            // Unlike simple-page-master, master-name is optional here; when it is absent, the name
            // is empty.
            return a.keep(MasterNameFields{a.text_or("master-name", "")});
        case ElementKind::RepeatablePageMasterAlternatives: {
            RepeatablePageMasterAlternativesFields f;
            // A value that does not parse or overflows int32, such as "no-limit" or "3000000000",
            // stores no value.
            if (auto v = a.find("maximum-repeats")) f.maximum_repeats = parse_int32(*v);
            return a.keep(std::move(f));
        }
        case ElementKind::ConditionalPageMasterReference: {
            auto reference = a.required(element, "master-reference");
            if (!reference) return fail(std::move(reference.error()));
            ConditionalPageMasterReferenceFields f;
            f.master_reference = std::move(*reference);
            // Each of the three keywords falls back to its Any enumerator for text it does not
            // match.
            if (auto v = a.find("page-position")) f.page_position = parse_page_position(*v);
            if (auto v = a.find("odd-or-even")) f.odd_or_even = parse_odd_or_even(*v);
            if (auto v = a.find("blank-or-not-blank")) f.blank_or_not_blank = parse_blank_or_not_blank(*v);
            return a.keep(std::move(f));
        }
        case ElementKind::PageSequence: {
            auto reference = a.required(element, "master-reference");
            if (!reference) return fail(std::move(reference.error()));
            PageSequenceFields f;
            f.master_reference = std::move(*reference);
            f.format = a.text_or("format", "1");
            if (auto v = a.find("grouping-separator")) f.grouping_separator = first_character(*v);
            // A leading '+' is accepted, so "+3" gives 3; a negative or non-numeric size stores no
            // value.
            if (auto v = a.find("grouping-size")) f.grouping_size = parse_uint64(*v);
            return a.keep(std::move(f));
        }
        case ElementKind::Flow:
        case ElementKind::StaticContent: {
            auto name = a.required(element, "flow-name");
            if (!name) return fail(std::move(name.error()));
            return a.keep(FlowFields{std::move(*name)});
        }
        case ElementKind::ExternalGraphic: {
            auto src = a.required(element, "src");
            if (!src) return fail(std::move(src.error()));
            ExternalGraphicFields f;
            f.src = std::move(*src);
            f.content_width = a.optional_text("content-width");
            f.content_height = a.optional_text("content-height");
            f.scaling = a.optional_text("scaling");
            return a.keep(std::move(f));
        }
        case ElementKind::InstreamForeignObject: {
            InstreamForeignObjectFields f;
            f.content_width = a.optional_text("content-width");
            f.content_height = a.optional_text("content-height");
            f.scaling = a.optional_text("scaling");
            return a.keep(std::move(f));
        }
        case ElementKind::BasicLink:
        case ElementKind::Bookmark: {
            LinkFields f;
            f.internal_destination = a.optional_text("internal-destination");
            f.external_destination = a.optional_text("external-destination");
            return a.keep(std::move(f));
        }
        case ElementKind::PageNumberCitation: {
            auto ref = a.required(element, "ref-id");
            if (!ref) return fail(std::move(ref.error()));
            return a.keep(CitationFields{std::move(*ref)});
        }
        case ElementKind::PageNumberCitationLast:
            // Unlike page-number-citation, ref-id is optional here; when it is absent, the
            // reference is empty.
            return a.keep(CitationFields{a.text_or("ref-id", "")});
        case ElementKind::Marker: {
            auto name = a.required(element, "marker-class-name");
            if (!name) return fail(std::move(name.error()));
            return a.keep(MarkerFields{std::move(*name)});
        }
        case ElementKind::RetrieveMarker: {
            auto name = a.required(element, "retrieve-class-name");
            if (!name) return fail(std::move(name.error()));
            RetrieveMarkerFields f;
            f.retrieve_class_name = std::move(*name);
            if (auto v = a.find("retrieve-position")) f.retrieve_position = parse_retrieve_position(*v);
            return a.keep(std::move(f));
        }
        case ElementKind::ColorProfile:
            // Both attributes are optional and default to empty texts.
            return a.keep(ColorProfileFields{a.text_or("src", ""), a.text_or("color-profile-name", "")});
        case ElementKind::MultiCase:
            return a.keep(MultiCaseFields{a.text_or("starting-state", "visible")});
        case ElementKind::Character: {
            CharacterFields f;
            // A present but empty character attribute gives U+FFFD; an absent one leaves the
            // struct's default.
            if (auto v = a.find("character")) f.character = first_character(*v).value_or(U'\uFFFD');
            return a.keep(std::move(f));
        }
        case ElementKind::BidiOverride:
            return a.keep(BidiOverrideFields{a.text_or("direction", "ltr")});
        case ElementKind::ChangeBarBegin:
        case ElementKind::ChangeBarEnd:
            return a.keep(ChangeBarFields{a.text_or("change-bar-class", "default")});
        // The other kinds carry no fields, and their payload is null.
        default:
            return nullptr;
    }
}

}  // namespace

// AttributeList::find gives a pointer to the value, or null when the name is absent.
std::optional<std::string_view> find_attribute(const AttributeList& attributes, std::string_view name) {
    if (const std::string_view* v = attributes.find(name)) return *v;
    return std::nullopt;
}

// The match is exact and case-sensitive; any other text, including "any" itself, gives Any.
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

// An unmatched text, including "first-starting-within-page", gives FirstStartingWithinPage.
RetrievePosition parse_retrieve_position(std::string_view text) {
    if (text == "first-including-carryover") return RetrievePosition::FirstIncludingCarryover;
    if (text == "last-starting-within-page") return RetrievePosition::LastStartingWithinPage;
    if (text == "last-ending-within-page") return RetrievePosition::LastEndingWithinPage;
    return RetrievePosition::FirstStartingWithinPage;
}

ConversionError missing_attribute_error(std::string_view element, std::string_view attribute) {
    return ConversionError{err::MissingAttribute{std::string(element), std::string(attribute)}};
}

// The order matters: the kind has to be known before the fields can be read, and the properties
// are attached only after the fields succeed.
Result<FoNodeData> build_fo_node(std::string_view local_name, const AttributeList& attributes,
                                 PropertyList* properties, Arena& storage) {
    const std::optional<ElementKind> kind = element_kind_from_name(local_name);
    // The message holds the name as given, for example "Unknown FO element: blok".
    if (!kind) {
        std::string message = "Unknown FO element: ";
        message.append(local_name);
        return fail(ConversionError{err::InvalidElement{std::move(message)}});
    }
    Result<const void*> fields = read_fields(*kind, local_name, FieldReader{attributes, storage});
    if (!fields) return fail(std::move(fields.error()));
    FoNodeData data;
    data.kind = *kind;
    data.set_payload(*fields);
    // For kinds that keep no property list, the pointer is dropped and the node's properties stay
    // default-constructed.
    if (keeps_property_list(*kind)) data.properties = NodeProperties(properties);
    return data;
}

}  // namespace korvo
