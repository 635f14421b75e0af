/*
 * Tests the built-in data of a new LayoutEngine: the page size, the fourteen font names, the
 * metrics each variant shares with its family's base font, and the per-character width lists. font
 * looks up a name and returns null when it is absent. width_of returns a width only for characters
 * in a font's list. The lists must rise strictly by code, and their sizes and code ranges are
 * counted so that an added or lost entry shows up.
 */
#include "layout/engine/layout_engine.hpp"

#include <gtest/gtest.h>

namespace korvo {
namespace {

TEST(LayoutEngine, PageSizeIsA4) {
    LayoutEngine e = new_layout_engine();
    // 595276 by 841890 thousandths of a point is the A4 size.
    EXPECT_EQ(e.page_width, 595276);
    EXPECT_EQ(e.page_height, 841890);
}

TEST(LayoutEngine, FamilyMembersCarryTheBaseRecord) {
    LayoutEngine e = new_layout_engine();
    ASSERT_EQ(e.fonts.size(), 14u);
    struct Case {
        const char* key;
        const char* name;
        std::uint16_t default_width, cap_height, x_height, ascender;
        std::int16_t descender;
    };
    const Case cases[] = {
        {"Helvetica", "Helvetica", 500, 718, 523, 718, -207},
        {"Helvetica-Bold", "Helvetica", 500, 718, 523, 718, -207},
        {"Helvetica-Oblique", "Helvetica", 500, 718, 523, 718, -207},
        {"Helvetica-BoldOblique", "Helvetica", 500, 718, 523, 718, -207},
        {"Times-Roman", "Times-Roman", 444, 662, 450, 683, -217},
        {"Times-Bold", "Times-Roman", 444, 662, 450, 683, -217},
        {"Times-Italic", "Times-Roman", 444, 662, 450, 683, -217},
        {"Times-BoldItalic", "Times-Roman", 444, 662, 450, 683, -217},
        {"Courier", "Courier", 600, 562, 426, 629, -157},
        {"Courier-Bold", "Courier", 600, 562, 426, 629, -157},
        {"Courier-Oblique", "Courier", 600, 562, 426, 629, -157},
        {"Courier-BoldOblique", "Courier", 600, 562, 426, 629, -157},
        {"Symbol", "Symbol", 549, 673, 500, 673, -207},
        {"ZapfDingbats", "ZapfDingbats", 788, 718, 500, 718, -207},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Bold and italic variants report the base font's name and the same vertical metrics, so
        // each family's entries share one expected row.
        const FontMetrics* m = e.font(c.key);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->name, c.name);
        EXPECT_EQ(m->default_width, c.default_width);
        EXPECT_EQ(m->cap_height, c.cap_height);
        EXPECT_EQ(m->x_height, c.x_height);
        EXPECT_EQ(m->ascender, c.ascender);
        EXPECT_EQ(m->descender, c.descender);
    }
    // Names compare exactly.
    EXPECT_EQ(e.font("helvetica"), nullptr);
    EXPECT_EQ(e.font("Times"), nullptr);
    EXPECT_EQ(e.font(""), nullptr);
}

TEST(LayoutEngine, WidthTables) {
    LayoutEngine e = new_layout_engine();
    struct Case {
        const char* font;
        char32_t c;
        std::optional<std::uint16_t> width;
    };
    const Case cases[] = {
        {"Helvetica-BoldOblique", U'A', 667},
        {"Helvetica", U' ', 278},
        {"Helvetica", U'@', 1015},
        {"Helvetica", U'j', 222},
        {"Helvetica", U'~', 584},
        {"Times-Italic", U'a', 444},
        {"Times-Roman", U'@', 921},
        {"Times-Roman", U'|', 200},
        {"Times-Roman", U'~', 541},
        {"Courier-Bold", U'W', 600},
        {"Symbol", U' ', 250},
        {"Symbol", U'!', 333},
        {"Symbol", U'"', 713},
        {"Symbol", U'7', 500},
        {"Symbol", U'[', 333},
        {"Symbol", U']', 333},
        {"Symbol", U'\u0391', 722},
        {"Symbol", U'\u03C0', 549},
        {"Symbol", U'\u2200', 713},
        {"Symbol", U'\u2211', 713},
        {"Symbol", U'\u221E', 713},
        {"Symbol", U'\u2192', 987},
        {"Symbol", U'\u21D4', 1042},
        {"ZapfDingbats", U' ', 278},
        {"ZapfDingbats", U'\u2701', 974},
        {"ZapfDingbats", U'\u2713', 911},
        {"ZapfDingbats", U'\u2714', 945},
        {"ZapfDingbats", U'\u2605', 790},
        {"ZapfDingbats", U'\u25CF', 668},
        {"ZapfDingbats", U'\u2460', 974},
        {"ZapfDingbats", U'\u2469', 974},
        // Characters outside the sets have no entry.
        {"Helvetica", U'\u001F', std::nullopt},
        {"Helvetica", U'\u007F', std::nullopt},
        {"Times-Roman", U'\u00E9', std::nullopt},
        {"Courier", U'\u00A0', std::nullopt},
        {"Symbol", U'A', std::nullopt},
        {"Symbol", U'\u03A2', std::nullopt},
        {"Symbol", U'\u03C2', std::nullopt},
        {"ZapfDingbats", U'!', std::nullopt},
        {"ZapfDingbats", U'\u2705', std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.font) + " U+" + std::to_string(static_cast<unsigned>(c.c)));
        const FontMetrics* m = e.font(c.font);
        ASSERT_NE(m, nullptr);
        // A character absent from a font's list gives no width rather than a default; this covers
        // control characters, accented letters, the no-break space and gaps inside the Greek and
        // dingbat ranges.
        EXPECT_EQ(m->width_of(c.c), c.width);
    }
}

TEST(LayoutEngine, CharacterSets) {
    LayoutEngine e = new_layout_engine();
    auto in = [](char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; };

    std::size_t total = 0;
    for (const char* base : {"Helvetica", "Times-Roman", "Courier", "Symbol", "ZapfDingbats"}) {
        const FontMetrics* m = e.font(base);
        ASSERT_NE(m, nullptr);
        total += m->widths.size();
        for (std::size_t i = 1; i < m->widths.size(); ++i) {
            // Strictly increasing codes also rule out duplicate entries.
            ASSERT_LT(m->widths[i - 1].code, m->widths[i].code) << base;
        }
    }
    // 285 for the three ASCII fonts (95 each), 131 for Symbol and 110 for ZapfDingbats make 526.
    EXPECT_EQ(total, 526u);

    for (const char* ascii : {"Helvetica", "Times-Roman", "Courier"}) {
        const FontMetrics* m = e.font(ascii);
        // 95 entries from space to tilde cover every printable ASCII code.
        ASSERT_EQ(m->widths.size(), 95u);
        EXPECT_EQ(m->widths.front().code, U' ');
        EXPECT_EQ(m->widths.back().code, U'~');
    }
    // Courier is fixed-width: every entry is 600.
    for (const CharWidth& w : e.font("Courier")->widths) EXPECT_EQ(w.width, 600);

    // Symbol: 33 ASCII, 2 brackets, 24 + 24 Greek, 38 operators, 10 arrows.
    std::size_t ascii = 0, brackets = 0, capitals = 0, smalls = 0, operators = 0, arrows = 0;
    // Each Greek range spans 25 codes but holds 24 entries; U+03A2 and U+03C2, checked above, are
    // the ones without a width. Any code outside the listed ranges is reported as a failure.
    for (const CharWidth& w : e.font("Symbol")->widths) {
        char32_t c = w.code;
        if (in(c, 0x20, 0x40)) ++ascii;
        else if (c == 0x5B || c == 0x5D) ++brackets;
        else if (in(c, 0x391, 0x3A9)) ++capitals;
        else if (in(c, 0x3B1, 0x3C9)) ++smalls;
        else if (in(c, 0x2200, 0x22C5)) ++operators;
        else if (in(c, 0x2190, 0x2194) || in(c, 0x21D0, 0x21D4)) ++arrows;
        else ADD_FAILURE() << "Symbol U+" << static_cast<unsigned>(c);
    }
    EXPECT_EQ(ascii, 33u);
    EXPECT_EQ(brackets, 2u);
    EXPECT_EQ(capitals, 24u);
    EXPECT_EQ(smalls, 24u);
    EXPECT_EQ(operators, 38u);
    EXPECT_EQ(arrows, 10u);

    // ZapfDingbats: space, 71 dingbats, 7 symbols, 21 shapes, 10 digits.
    std::size_t space = 0, dingbats = 0, symbols = 0, shapes = 0, digits = 0;
    // U+2701 to U+274B spans 75 codes, of which 71 are present; U+2705 is one that is absent.
    for (const CharWidth& w : e.font("ZapfDingbats")->widths) {
        char32_t c = w.code;
        if (c == 0x20) ++space;
        else if (in(c, 0x2701, 0x274B)) ++dingbats;
        else if (c == 0x2605 || c == 0x2606 || in(c, 0x261B, 0x261F)) ++symbols;
        else if (in(c, 0x25A0, 0x25D5)) ++shapes;
        else if (in(c, 0x2460, 0x2469)) ++digits;
        else ADD_FAILURE() << "ZapfDingbats U+" << static_cast<unsigned>(c);
    }
    EXPECT_EQ(space, 1u);
    EXPECT_EQ(dingbats, 71u);
    EXPECT_EQ(symbols, 7u);
    EXPECT_EQ(shapes, 21u);
    EXPECT_EQ(digits, 10u);
}

}  // namespace
}  // namespace korvo
