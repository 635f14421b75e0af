/*
 * Checks the mapping between element names and ElementKind codes, and how build_fo_node turns an
 * element name and its attributes into FoNodeData. Each built node gets a fresh PropertyList from
 * a program-lifetime arena. The tests check which kinds keep that list and which errors a bad name
 * or a missing attribute gives. They also check how each kind's typed fields are parsed from
 * attribute text, covering numeric limits, enumeration fallbacks, defaults, duplicate names and
 * whether field text survives changes to its source.
 */
#include "core/tree/element_attributes.hpp"

#include <gtest/gtest.h>

#include <string>

namespace korvo {
namespace {

// Builds an AttributeList from name/value pairs in the given order, duplicates included.
AttributeList attrs(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    AttributeList list;
    for (const auto& [n, v] : pairs) list.items.push_back(Attribute{n, v});
    return list;
}

// The fields and lists of the nodes built here live as long as the program.
Arena& storage() {
    // A function-local static, so every node built here draws from one arena that stays alive for
    // the whole run.
    static Arena arena;
    return arena;
}
// Each node gets a new PropertyList constructed in the arena and handed that same arena.
PropertyList* new_list() { return storage().make<PropertyList>(storage()); }

FoNodeData build(std::string_view name, const AttributeList& a) {
    Result<FoNodeData> data = build_fo_node(name, a, new_list(), storage());
    // A failed build is recorded with its error text; the streamed message, which reads the error,
    // is evaluated only when the check fails.
    EXPECT_TRUE(data) << name << ": " << fmt_conversion_error(data.error());
    // An empty FoNodeData lets the calling test go on after a failed build.
    return data ? std::move(*data) : FoNodeData{};
}

TEST(ElementKinds, NamesAndCodes) {
    EXPECT_EQ(element_kind_from_name("root"), ElementKind::Root);
    EXPECT_EQ(element_kind_from_name("repeatable-page-master-alternatives"),
              ElementKind::RepeatablePageMasterAlternatives);
    EXPECT_EQ(element_kind_from_name("change-bar-end"), ElementKind::ChangeBarEnd);
    // Names must match exactly: other case, an "fo:" prefix, a trailing space or a longer name all
    // give nullopt.
    for (const char* bad : {"Block", "BLOCK", "fo:block", "", "title", "retrieve-table-marker",
                            "repeatable-page-master-reference", "block ", "repeatable-page-master-alternatives-x"}) {
        EXPECT_EQ(element_kind_from_name(bad), std::nullopt) << bad;
    }
    // Every code names itself back; 48 is unused; Text has no element name.
    int named = 0;
    // Of the 61 codes from 0 to 60, the unused 48 and Text print empty, leaving 59 named ones.
    // Each name must map back to its own kind.
    for (int code = 0; code <= 60; ++code) {
        const auto kind = static_cast<ElementKind>(code);
        const std::string_view name = element_name(kind);
        if (name.empty()) continue;
        ++named;
        EXPECT_EQ(element_kind_from_name(name), kind) << name;
    }
    EXPECT_EQ(named, 59);
    EXPECT_EQ(element_name(static_cast<ElementKind>(48)), "");
    EXPECT_EQ(element_name(ElementKind::Text), "");
}

TEST(ElementAttributes, UnknownElementReleasesTheList) {
    // A namespace-prefixed name is not recognised, and the InvalidElement message quotes the name
    // as given.
    Result<FoNodeData> r = build_fo_node("fo:block", {}, new_list(), storage());
    ASSERT_FALSE(r);
    ASSERT_TRUE(r.error().is<err::InvalidElement>());
    EXPECT_EQ(r.error().as<err::InvalidElement>().message, "Unknown FO element: fo:block");
}

TEST(ElementAttributes, MissingRequiredAttributeIsMissingAttribute) {
    // A missing master-reference is reported as MissingAttribute naming both the element and the
    // attribute, even though another attribute is present.
    Result<FoNodeData> r = build_fo_node("page-sequence", attrs({{"format", "i"}}), new_list(), storage());
    ASSERT_FALSE(r);
    ASSERT_TRUE(r.error().is<err::MissingAttribute>());
    EXPECT_EQ(r.error().as<err::MissingAttribute>().element, "page-sequence");
    EXPECT_EQ(r.error().as<err::MissingAttribute>().attribute, "master-reference");
}

TEST(ElementAttributes, WhichKindsKeepTheirPropertyList) {
    // These kinds come back without a property list, and the kinds in the second loop keep theirs.
    // conditional-page-master-reference is given its required attribute so that it builds at all.
    for (const char* name : {"root", "layout-master-set", "declarations", "color-profile", "page-sequence-master",
                             "repeatable-page-master-alternatives", "change-bar-end"}) {
        EXPECT_EQ(build(name, {}).properties, nullptr) << name;
    }
    EXPECT_EQ(build("conditional-page-master-reference", attrs({{"master-reference", "m"}})).properties, nullptr);
    for (const char* name : {"block", "region-body", "table-cell", "wrapper", "change-bar-begin", "character"}) {
        EXPECT_NE(build(name, {}).properties, nullptr) << name;
    }
}

TEST(ElementAttributes, PageSequence) {
    struct Case {
        AttributeList a;
        std::string format;
        std::optional<char32_t> separator;
        std::optional<std::uint64_t> size;
    };
    // format is kept verbatim, spaces included, and defaults to "1". grouping-separator takes the
    // first character of its value, decoding a multi-byte character to one code point, and an
    // empty value gives none. grouping-size is an unsigned 64-bit decimal that allows a leading
    // plus. A minus, trailing text, a leading space, empty text or 18446744073709551616 (one past
    // the largest value) gives none.
    const Case cases[] = {
        {attrs({{"master-reference", "m"}}), "1", std::nullopt, std::nullopt},
        {attrs({{"master-reference", "m"}, {"format", " i "}, {"grouping-separator", ".,"}, {"grouping-size", "3"}}),
         " i ", U'.', 3},
        {attrs({{"master-reference", "m"}, {"grouping-separator", ""}, {"grouping-size", "+3"}}), "1", std::nullopt, 3},
        {attrs({{"master-reference", "m"}, {"grouping-separator", "\xE2\x80\xAF"}, {"grouping-size", "-3"}}), "1",
         U'\u202F', std::nullopt},
        {attrs({{"master-reference", "m"}, {"grouping-size", "3a"}}), "1", std::nullopt, std::nullopt},
        {attrs({{"master-reference", "m"}, {"grouping-size", ""}}), "1", std::nullopt, std::nullopt},
        {attrs({{"master-reference", "m"}, {"grouping-size", "18446744073709551615"}}), "1", std::nullopt,
         18446744073709551615ull},
        {attrs({{"master-reference", "m"}, {"grouping-size", "18446744073709551616"}}), "1", std::nullopt, std::nullopt},
        {attrs({{"master-reference", "m"}, {"grouping-size", " 3"}}), "1", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const FoNodeData d = build("page-sequence", c.a);
        const auto* f = d.fields_as<PageSequenceFields>();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->master_reference, "m");
        EXPECT_EQ(f->format, c.format);
        EXPECT_EQ(f->grouping_separator, c.separator);
        EXPECT_EQ(f->grouping_size, c.size);
    }
}

TEST(ElementAttributes, MaximumRepeats) {
    // maximum-repeats is a signed 32-bit decimal with an optional sign. Values outside int32,
    // "no-limit", decimals and a lone sign all give nullopt, as does leaving the attribute out.
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"5", 5}, {"+5", 5}, {"-2", -2}, {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt}, {"-2147483649", std::nullopt}, {"no-limit", std::nullopt},
        {"", std::nullopt}, {"+", std::nullopt}, {"1.0", std::nullopt}, {"99999999999999999999999", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        const FoNodeData d = build("repeatable-page-master-alternatives", attrs({{"maximum-repeats", text}}));
        const auto* f = d.fields_as<RepeatablePageMasterAlternativesFields>();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->maximum_repeats, expected) << text;
    }
    EXPECT_EQ(build("repeatable-page-master-alternatives", {}).fields_as<RepeatablePageMasterAlternativesFields>()
                  ->maximum_repeats,
              std::nullopt);
}

TEST(ElementAttributes, Enumerations) {
    // The enumeration parsers match exactly; unknown or differently written text falls back to
    // Any, or to FirstStartingWithinPage for retrieve-position.
    EXPECT_EQ(parse_page_position("first"), PagePosition::First);
    EXPECT_EQ(parse_page_position("First"), PagePosition::Any);
    EXPECT_EQ(parse_page_position("rest"), PagePosition::Rest);
    EXPECT_EQ(parse_odd_or_even("odd"), OddOrEven::Odd);
    EXPECT_EQ(parse_odd_or_even("even "), OddOrEven::Any);
    EXPECT_EQ(parse_blank_or_not_blank("not-blank"), BlankOrNotBlank::NotBlank);
    EXPECT_EQ(parse_retrieve_position("last-ending-within-page"), RetrievePosition::LastEndingWithinPage);
    EXPECT_EQ(parse_retrieve_position("first-starting-within-page"), RetrievePosition::FirstStartingWithinPage);
    EXPECT_EQ(parse_retrieve_position("bogus"), RetrievePosition::FirstStartingWithinPage);

    const FoNodeData cpmr = build("conditional-page-master-reference",
                                  attrs({{"master-reference", "m"}, {"page-position", "last"},
                                         {"odd-or-even", "even"}, {"blank-or-not-blank", "blank"}}));
    const auto* f = cpmr.fields_as<ConditionalPageMasterReferenceFields>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->page_position, PagePosition::Last);
    EXPECT_EQ(f->odd_or_even, OddOrEven::Even);
    EXPECT_EQ(f->blank_or_not_blank, BlankOrNotBlank::Blank);
    // Without the optional attributes, page-position defaults to Any.
    const FoNodeData defaults = build("conditional-page-master-reference", attrs({{"master-reference", "m"}}));
    const auto* d = defaults.fields_as<ConditionalPageMasterReferenceFields>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->page_position, PagePosition::Any);
}

TEST(ElementAttributes, TextFieldsAndDefaults) {
    // character takes the first code point of its value; an empty or missing value gives U+FFFD.
    EXPECT_EQ(build("character", attrs({{"character", "xyz"}})).fields_as<CharacterFields>()->character, U'x');
    EXPECT_EQ(build("character", attrs({{"character", "\xE2\x82\xAC"}})).fields_as<CharacterFields>()->character,
              U'\u20AC');
    EXPECT_EQ(build("character", attrs({{"character", ""}})).fields_as<CharacterFields>()->character, U'\uFFFD');
    EXPECT_EQ(build("character", {}).fields_as<CharacterFields>()->character, U'\uFFFD');
    // Absent text attributes take fixed defaults, and present ones are kept as written, so "RTL"
    // is not lower-cased.
    EXPECT_EQ(build("multi-case", {}).fields_as<MultiCaseFields>()->starting_state, "visible");
    EXPECT_EQ(build("bidi-override", {}).fields_as<BidiOverrideFields>()->direction, "ltr");
    EXPECT_EQ(build("bidi-override", attrs({{"direction", "RTL"}})).fields_as<BidiOverrideFields>()->direction, "RTL");
    EXPECT_EQ(build("change-bar-begin", {}).fields_as<ChangeBarFields>()->change_bar_class, "default");
    EXPECT_EQ(build("change-bar-end", {}).fields_as<ChangeBarFields>()->change_bar_class, "default");
    EXPECT_EQ(build("page-number-citation-last", {}).fields_as<CitationFields>()->ref_id, "");
    EXPECT_EQ(build("page-sequence-master", {}).fields_as<MasterNameFields>()->master_name, "");
    const FoNodeData cp = build("color-profile", attrs({{"color-profile-name", "p"}}));
    EXPECT_EQ(cp.fields_as<ColorProfileFields>()->src, "");
    EXPECT_EQ(cp.fields_as<ColorProfileFields>()->color_profile_name, "p");

    // The first of a repeated name counts; prefixed names never match.
    const FoNodeData link = build("basic-link", attrs({{"fo:internal-destination", "p"},
                                                       {"internal-destination", "a"},
                                                       {"internal-destination", "b"}}));
    EXPECT_EQ(link.fields_as<LinkFields>()->internal_destination, "a");
    // An attribute that is not given stays nullopt.
    EXPECT_EQ(link.fields_as<LinkFields>()->external_destination, std::nullopt);

    const FoNodeData graphic =
        build("external-graphic", attrs({{"src", "url(a.png)"}, {"content-width", " 5pt"}, {"scaling", ""}}));
    const auto* g = graphic.fields_as<ExternalGraphicFields>();
    ASSERT_NE(g, nullptr);
    // Field texts are stored unparsed: the leading space of content-width stays, and an empty
    // scaling is kept as an empty string while the missing content-height is nullopt.
    EXPECT_EQ(g->src, "url(a.png)");
    EXPECT_EQ(g->content_width, " 5pt");
    EXPECT_EQ(g->content_height, std::nullopt);
    EXPECT_EQ(g->scaling, "");
    const FoNodeData object = build("instream-foreign-object", attrs({{"content-height", "1in"}}));
    const auto* ifo = object.fields_as<InstreamForeignObjectFields>();
    ASSERT_NE(ifo, nullptr);
    EXPECT_EQ(ifo->content_height, "1in");
    EXPECT_EQ(ifo->content, "");

    const FoNodeData retrieve = build(
        "retrieve-marker", attrs({{"retrieve-class-name", "c"}, {"retrieve-position", "first-including-carryover"}}));
    const auto* rm = retrieve.fields_as<RetrieveMarkerFields>();
    ASSERT_NE(rm, nullptr);
    EXPECT_EQ(rm->retrieve_class_name, "c");
    // first-including-carryover parses to its own value rather than the fallback.
    EXPECT_EQ(rm->retrieve_position, RetrievePosition::FirstIncludingCarryover);

    // Kinds without fields carry none.
    const FoNodeData block = build("block", attrs({{"master-name", "x"}}));
    // fields_as returns nullptr when asked for a type the node does not carry, so master-name on a
    // block produces no fields.
    EXPECT_EQ(block.fields_as<MasterNameFields>(), nullptr);
}

TEST(BuildFoNode, FieldTextsAreCopiesThatOutliveTheAttributes) {
    std::string value = "region-body-of-a-long-name";
    AttributeList a;
    a.items.push_back(Attribute{"flow-name", value});
    const FoNodeData flow = build("flow", a);
    // Overwriting the source text after building must not change the stored flow name, so the
    // field holds its own copy.
    value.assign(value.size(), '#');
    EXPECT_EQ(flow.fields_as<FlowFields>()->flow_name, "region-body-of-a-long-name");
}

}  // namespace
}  // namespace korvo
