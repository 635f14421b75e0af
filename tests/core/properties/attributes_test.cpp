/*
 * Checks that build_property_list turns attribute name/value pairs into specified property slots:
 * plain values, keywords, splitting at white space, and expansion of the margin, padding, border,
 * font and background shorthands. Each case builds a fresh PropertyList from its attributes. dump
 * renders the list's specified values as one string, so a whole shorthand expansion is compared at
 * once. four writes out the expected text for a four-sided shorthand, and a second test checks
 * parse_font_size_token on single tokens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/properties/attributes.hpp"
#include "core/properties/shorthand/font.hpp"

namespace korvo {
namespace {

// "name=debug text; ..." for every set slot, in id order.
std::string dump(const PropertyList& list) {
    // Only slots that were set appear here. Properties left at their initial value add nothing, so
    // a case that sets nothing expects the empty string.
    std::string out;
    for (const PropertyList::Entry& e : list.specified_values()) {
        // The separator goes only between entries, so a single entry has no leading "; ".
        if (!out.empty()) out += "; ";
        out += property_name(e.id);
        out += '=';
        out += format_property_value(e.value);
    }
    return out;
}

// Each call makes a new list with no parent. The result therefore depends only on the attributes
// given, in the order given.
std::string build(std::vector<Attribute> attributes) {
    PropertyList list;
    build_property_list(list, AttributeList{std::move(attributes)});
    return dump(list);
}

// Sides come out in bottom, left, right, top order, because that is the order dump walks the ids
// in. For example, four("margin-", "", L3, L2, L2, L1) is the expected text for "1pt 2pt 3pt": top
// 1pt, right and left 2pt, bottom 3pt.
std::string four(std::string_view prefix, std::string_view suffix, std::string_view bottom, std::string_view left,
                 std::string_view right, std::string_view top) {
    std::string s;
    // Appends one "prefix side suffix=value" entry, with "; " before every entry but the first,
    // matching dump's format.
    auto add = [&](std::string_view side, std::string_view v) {
        if (!s.empty()) s += "; ";
        s += prefix;
        s += side;
        s += suffix;
        s += '=';
        s += v;
    };
    add("bottom", bottom);
    add("left", left);
    add("right", right);
    add("top", top);
    return s;
}

// Expected debug text for lengths, with the two Length wrappers as format_property_value prints
// them.
const std::string L1 = "Length(Length(1pt))";
const std::string L2 = "Length(Length(2pt))";
const std::string L3 = "Length(Length(3pt))";
const std::string L4 = "Length(Length(4pt))";
// Expected text for "red" as a color, and for "solid" kept as a string.
const std::string kRed = "Color(Color(#ff0000))";
const std::string kSolid = "String(\"solid\")";

// attributes are applied in the order listed; want is the dump text, and empty when no slot is
// set.
struct Case {
    std::vector<Attribute> attributes;
    std::string want;
};

// Unknown names, names with a prefix and capitalised names are dropped; element attributes such as
// id and src set no slot; xml:lang lands in xml-lang. When a property is given twice, the later
// value wins. A shorthand after a longhand overwrites it, while a longhand after a shorthand
// replaces only its own side.
TEST(BuildPropertyList, AttributesToSlots) {
    // Worked conversions from the table: 3in becomes 216pt (72pt per inch), 1in becomes 72pt, and
    // 10px becomes 7.5pt (0.75pt per px). In font, 1.2em becomes 120% and 2em becomes 200%.
    // "calc(5pt + 1pt)" is split at its spaces into three strings, but "calc(5pt+1pt)" stays one
    // token and parses as an Add expression. An ex font size is dropped, so "2ex/3px serif" keeps
    // only the 2.25pt line height.
    const Case cases[] = {
        // Plain properties, names, element attributes.
        {{{"font-size", "12pt"}}, "font-size=Length(Length(12pt))"},
        {{{"width", "  3in\t"}}, "width=Length(Length(216pt))"},
        {{{"width", " \xc2\xa0 "}}, "width=String(\"\")"},
        {{{"width", ""}}, "width=String(\"\")"},
        {{{"id", "a"}, {"src", "x.png"}, {"master-reference", "m"}, {"flow-name", "f"}, {"odd-or-even", "odd"}}, ""},
        {{{"bogus", "1pt"}, {"fo:color", "red"}, {"Color", "red"}}, ""},
        {{{"xml:lang", "en"}}, "xml-lang=String(\"en\")"},
        {{{"color", "red"}, {"color", "blue"}}, "color=Color(Color(#0000ff))"},
        // Keywords as written; the inherit forms.
        {{{"width", "auto"}}, "width=Auto"},
        {{{"width", " auto"}}, "width=Auto"},
        {{{"width", "none"}}, "width=None"},
        {{{"width", "from-parent()"}}, "width=Inherit"},
        {{{"width", "from-nearest-specified-value()"}}, "width=Inherit"},
        // font-size keywords, only for font-size and only untrimmed.
        {{{"font-size", "small"}}, "font-size=RelativeFontSize(Small)"},
        {{{"font-size", "xx-large"}}, "font-size=RelativeFontSize(XxLarge)"},
        {{{"font-size", " small"}}, "font-size=String(\"small\")"},
        {{{"font-size", "inherit"}}, "font-size=Inherit"},
        {{{"width", "small"}}, "width=String(\"small\")"},
        // Splitting at white space.
        {{{"width", "calc(5pt + 1pt)"}},
         "width=List([String(\"calc(5pt\"), String(\"+\"), String(\"1pt)\")])"},
        {{{"width", "calc(5pt+1pt)"}}, "width=Expression(Add(Literal(Length(5pt)), Literal(Length(1pt))))"},
        {{{"space-before", "1pt\xe2\x80\x83" "2pt"}}, "space-before=List([Length(Length(1pt)), Length(Length(2pt))])"},
        // Box shorthands.
        {{{"margin", "1pt"}}, four("margin-", "", L1, L1, L1, L1)},
        {{{"margin", "1pt 2pt"}}, four("margin-", "", L1, L2, L2, L1)},
        {{{"margin", "1pt 2pt 3pt"}}, four("margin-", "", L3, L2, L2, L1)},
        {{{"margin", "1pt 2pt 3pt 4pt"}}, four("margin-", "", L3, L4, L2, L1)},
        {{{"margin", "1pt 2pt 3pt 4pt 5pt"}}, four("margin-", "", L1, L1, L1, L1)},
        {{{"margin", "inherit"}}, four("margin-", "", "Inherit", "Inherit", "Inherit", "Inherit")},
        {{{"margin", "auto"}}, four("margin-", "", "Auto", "Auto", "Auto", "Auto")},
        {{{"padding", "1pt 2pt"}}, four("padding-", "", L1, L2, L2, L1)},
        {{{"border-width", "1pt 2pt 3pt 4pt"}}, four("border-", "-width", L3, L4, L2, L1)},
        {{{"border-color", "red"}}, four("border-", "-color", kRed, kRed, kRed, kRed)},
        {{{"border-style", "solid dashed"}},
         four("border-", "-style", kSolid, "String(\"dashed\")", "String(\"dashed\")", kSolid)},
        {{{"margin", "1pt"}, {"margin-top", "4pt"}}, four("margin-", "", L1, L1, L1, L4)},
        {{{"margin-top", "4pt"}, {"margin", "1pt"}}, four("margin-", "", L1, L1, L1, L1)},
        // Border sides.
        {{{"border-top", "1pt solid red"}}, "border-top-color=" + kRed + "; border-top-style=" + kSolid +
                                                "; border-top-width=" + L1},
        {{{"border-top", "red"}}, "border-top-color=" + kRed},
        {{{"border-top", "2pt"}}, "border-top-width=" + L2},
        {{{"border-top", "1pt 2pt"}}, "border-top-width=" + L2},
        {{{"border-top", "solid 50% 3 dotted"}}, "border-top-style=String(\"dotted\")"},
        {{{"border-bottom", "inherit"}},
         "border-bottom-color=Inherit; border-bottom-style=Inherit; border-bottom-width=Inherit"},
        {{{"border-left", "thick"}},
         "border-left-color=String(\"thick\"); border-left-style=String(\"thick\"); "
         "border-left-width=String(\"thick\")"},
        {{{"border", "1pt solid red"}},
         "border-bottom-color=" + kRed + "; border-bottom-style=" + kSolid + "; border-bottom-width=" + L1 +
             "; border-left-color=" + kRed + "; border-left-style=" + kSolid + "; border-left-width=" + L1 +
             "; border-right-color=" + kRed + "; border-right-style=" + kSolid + "; border-right-width=" + L1 +
             "; border-top-color=" + kRed + "; border-top-style=" + kSolid + "; border-top-width=" + L1},
        {{{"border", "none"}},
         "border-bottom-color=None; border-bottom-style=None; border-bottom-width=None; border-left-color=None; "
         "border-left-style=None; border-left-width=None; border-right-color=None; border-right-style=None; "
         "border-right-width=None; border-top-color=None; border-top-style=None; border-top-width=None"},
        {{{"border", "1pt solid red"}, {"border-right", "blue"}, {"border-width", "2pt"}},
         "border-bottom-color=" + kRed + "; border-bottom-style=" + kSolid + "; border-bottom-width=" + L2 +
             "; border-left-color=" + kRed + "; border-left-style=" + kSolid + "; border-left-width=" + L2 +
             "; border-right-color=Color(Color(#0000ff)); border-right-style=" + kSolid + "; border-right-width=" +
             L2 + "; border-top-color=" + kRed + "; border-top-style=" + kSolid + "; border-top-width=" + L2},
        // Font.
        {{{"font", "bold 12pt/14pt Times New Roman, serif"}},
         "font-family=List([String(\"Times New Roman\"), String(\"serif\")]); font-size=Length(Length(12pt)); "
         "font-style=String(\"normal\"); font-variant=String(\"normal\"); font-weight=String(\"bold\"); "
         "line-height=Length(Length(14pt))"},
        {{{"font", "italic small-caps 700 1.2em/1.5 serif"}},
         "font-family=String(\"serif\"); font-size=Percentage(Percentage(120%)); font-style=String(\"italic\"); "
         "font-variant=String(\"small-caps\"); font-weight=String(\"700\"); line-height=Number(1.5)"},
        {{{"font", "bold"}}, ""},
        {{{"font", "italic bold"}}, ""},
        {{{"font", "serif"}},
         "font-style=String(\"normal\"); font-variant=String(\"normal\"); font-weight=String(\"normal\")"},
        {{{"font", "12pt"}}, ""},
        {{{"font", "auto"}}, ""},
        {{{"font", "inherit"}},
         "font-family=Inherit; font-size=Inherit; font-style=Inherit; font-variant=Inherit; font-weight=Inherit; "
         "line-height=Inherit"},
        {{{"font", "from-parent()"}},
         "font-family=Inherit; font-size=Inherit; font-style=Inherit; font-variant=Inherit; font-weight=Inherit; "
         "line-height=Inherit"},
        {{{"font", "initial"}},
         "font-family=String(\"serif\"); font-size=RelativeFontSize(Medium); font-style=String(\"normal\"); "
         "font-variant=String(\"normal\"); font-weight=String(\"normal\"); line-height=String(\"normal\")"},
        {{{"font", "normal normal 12pt serif"}},
         "font-family=String(\"12pt serif\"); font-style=String(\"normal\"); font-variant=String(\"normal\"); "
         "font-weight=String(\"normal\")"},
        {{{"font", "1in sans"}},
         "font-family=String(\"sans\"); font-size=Length(Length(72pt)); font-style=String(\"normal\"); "
         "font-variant=String(\"normal\"); font-weight=String(\"normal\")"},
        {{{"font", "oblique 10px/normal \"A B\",,  x ,"}},
         "font-family=List([String(\"\\\"A B\\\"\"), String(\"x\")]); font-size=Length(Length(7.5pt)); "
         "font-style=String(\"oblique\"); font-variant=String(\"normal\"); font-weight=String(\"normal\"); "
         "line-height=String(\"normal\")"},
        {{{"font", "larger/120% serif"}},
         "font-family=String(\"serif\"); font-size=RelativeFontSize(Larger); font-style=String(\"normal\"); "
         "font-variant=String(\"normal\"); font-weight=String(\"normal\"); "
         "line-height=Percentage(Percentage(120%))"},
        {{{"font", "2ex/3px serif"}},
         "font-family=String(\"serif\"); font-style=String(\"normal\"); font-variant=String(\"normal\"); "
         "font-weight=String(\"normal\"); line-height=Length(Length(2.25pt))"},
        {{{"font", "50%/2em serif"}},
         "font-family=String(\"serif\"); font-size=Percentage(Percentage(50%)); font-style=String(\"normal\"); "
         "font-variant=String(\"normal\"); font-weight=String(\"normal\"); line-height=Percentage(Percentage(200%))"},
        {{{"font", "9pt/2mm"}},
         "font-size=Length(Length(9pt)); font-style=String(\"normal\"); font-variant=String(\"normal\"); "
         "font-weight=String(\"normal\")"},
        // Background.
        {{{"background", "red url(a.png) no-repeat fixed top"}},
         "background-attachment=String(\"fixed\"); background-color=" + kRed +
             "; background-image=String(\"url(a.png)\"); background-position=String(\"top\"); "
             "background-repeat=String(\"no-repeat\")"},
        {{{"background", "10pt 20pt"}}, "background-position=Length(Length(20pt))"},
        {{{"background", "50%"}}, "background-position=Percentage(Percentage(50%))"},
        {{{"background", "blue"}}, "background-color=Color(Color(#0000ff))"},
        {{{"background", "url(x)"}}, "background-image=String(\"url(x)\")"},
        {{{"background", "none"}}, ""},
        {{{"background", "inherit"}}, ""},
        {{{"background", "bogus 12 linear-gradient(red,blue)"}}, ""},
    };
    // EXPECT_EQ rather than ASSERT_EQ, so every failing case is reported, not just the first.
    for (const Case& c : cases) {
        std::string label;
        // Labels the case by its attributes as name="value" pairs, so a failure shows which row it
        // came from.
        for (const Attribute& a : c.attributes) label += std::string(a.name) + "=\"" + std::string(a.value) + "\" ";
        EXPECT_EQ(build(c.attributes), c.want) << label;
    }
}

// Single tokens given straight to the font-size parser. Keywords must match exactly ("Small"
// fails). A bare number, a non-numeric percentage, ex and the empty token all give no value. em
// becomes a percentage (2em is 200%). 1cm becomes 28.346pt, about 72/2.54, and 1mm becomes
// 2.835pt.
TEST(FontShorthand, SizeTokens) {
    struct SizeCase {
        std::string_view token;
        std::string want;
    };
    const SizeCase cases[] = {
        {"", "nothing"},
        {"medium", "RelativeFontSize(Medium)"},
        {"x-small", "RelativeFontSize(XSmall)"},
        {"150%", "Percentage(Percentage(150%))"},
        {"abc%", "nothing"},
        {"1cm", "Length(Length(28.346pt))"},
        {"1mm", "Length(Length(2.835pt))"},
        {"2em", "Percentage(Percentage(200%))"},
        {"1ex", "nothing"},
        {"12", "nothing"},
        {"Small", "nothing"},
    };
    for (const SizeCase& c : cases) {
        std::optional<PropertyValue> v = parse_font_size_token(c.token);
        // An empty optional prints as "nothing", so accepted and rejected tokens compare in the
        // same way.
        EXPECT_EQ(v ? format_property_value(*v) : "nothing", c.want) << c.token;
    }
}

}  // namespace
}  // namespace korvo
