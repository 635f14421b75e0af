// Reading a TrueType file into an EmbeddedFont record: synthetic fonts with
// exactly the table values under test, and DejaVu Sans as a real file.
#include "render/pdf/embedded_font.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.hpp"
#include "ttf_fixture.hpp"

namespace korvo {
namespace {

using ttftest::build_ttf;
using ttftest::NameRecord;
using ttftest::Os2Fields;
using ttftest::os2_table;
using ttftest::post_table;
using ttftest::TtfSpec;
using ttftest::utf16be;

// Tests that need a real font file skip when nothing exists at this path, so they pass on machines
// without DejaVu installed.
constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Builds the spec into bytes and reads them back. A refusal is reported as a non-fatal failure
// with the reader's error text, and a default EmbeddedFont is returned so the caller's own checks
// still run.
EmbeddedFont must_make(const TtfSpec& spec) {
    auto font = make_embedded_font(build_ttf(spec));
    EXPECT_TRUE(font.has_value()) << (font ? "" : font.error());
    return font ? *font : EmbeddedFont{};
}

TEST(EmbeddedFont, SyntheticFontRecord) {
    TtfSpec spec;
    spec.os2 = os2_table(Os2Fields{});
    spec.post = post_table(0, false);
    const std::string bytes = build_ttf(spec);
    auto font = make_embedded_font(bytes);
    ASSERT_TRUE(font.has_value()) << font.error();

    EXPECT_EQ(font->name, "Synth-Regular");
    EXPECT_EQ(font->data, bytes);
    EXPECT_EQ(font->units_per_em, 1000);
    // The expected values here and below are whatever the fixture writes into its default tables
    // when the spec leaves them alone.
    EXPECT_EQ(font->bbox, (std::array<std::int16_t, 4>{-50, -200, 950, 800}));
    EXPECT_EQ(font->first_char, 32u);
    EXPECT_EQ(font->last_char, 126u);
    EXPECT_EQ(font->cap_height, 700);
    EXPECT_EQ(font->italic_angle, 0);
    EXPECT_EQ(font->stem_v, 20);
    // 32 is the Nonsymbolic bit of the PDF font descriptor flags. It appears in every case below,
    // and the other bits are added to it.
    EXPECT_EQ(font->flags, 32u);
    // Codes 32 to 126; unmapped ones take glyph 0's advance.
    ASSERT_EQ(font->widths.size(), 95u);
    EXPECT_EQ(font->widths[0], 500);
    EXPECT_EQ(font->widths['A' - 32], 600);
    EXPECT_EQ(font->widths['B' - 32], 700);
    // 'C' has no cmap entry, so it falls back to glyph 0's advance of 500.
    EXPECT_EQ(font->widths['C' - 32], 500);
    EXPECT_EQ(font->char_to_glyph, (std::map<char32_t, std::uint16_t>{{U'A', 1}, {U'B', 2}}));
}

TEST(EmbeddedFont, FlagsWeightAndItalicAngle) {
    struct Case {
        const char* what;
        std::uint16_t weight;
        std::uint16_t selection;
        std::int32_t italic_fixed;  // 16.16
        bool fixed_pitch;
        std::int16_t stem_v;
        std::int16_t italic_angle;
        std::uint32_t flags;
    };
    // Reading the table: stem_v rises by 20 for each 100 of weight (400 to 20, 700 to 80, 900 to
    // 120). Bit 0x40000 (ForceBold) follows the selection bit 0x20 and not the weight. 1 is
    // FixedPitch and 64 is Italic, so 97 = 1 + 32 + 64 and 262241 = 262144 + 97.
    const Case cases[] = {
        {"regular", 400, 0x40, 0, false, 20, 0, 32},
        {"light weight is raised to 400", 300, 0x40, 0, false, 20, 0, 32},
        {"bold weight", 700, 0x20, 0, false, 80, 0, 32 + 0x40000},
        {"heavy weight is cut to 900", 950, 0x40, 0, false, 120, 0, 32},
        {"monospaced italic", 400, 0x01, -12 * 65536, true, 20, -12, 97},
        {"monospaced italic with the bold bit", 400, 0x21, -12 * 65536, true, 20, -12, 262241},
        {"fractional angle cut toward zero", 400, 0x00, -(12 * 65536 + 32768), false, 20, -12, 96},
        {"angle under one degree is upright", 400, 0x00, -32768, false, 20, 0, 32},
        {"positive angle", 400, 0x00, 9 * 65536 + 1, false, 20, 9, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TtfSpec spec;
        Os2Fields os2;
        os2.weight_class = c.weight;
        os2.selection = c.selection;
        spec.os2 = os2_table(os2);
        // The post table holds the angle as 16.16 fixed point. For example, -(12 * 65536 + 32768)
        // is -12.5 degrees and is expected as -12.
        spec.post = post_table(c.italic_fixed, c.fixed_pitch);
        const EmbeddedFont font = must_make(spec);
        EXPECT_EQ(font.stem_v, c.stem_v);
        EXPECT_EQ(font.italic_angle, c.italic_angle);
        EXPECT_EQ(font.flags, c.flags);
    }
}

TEST(EmbeddedFont, OptionalAndShortTables) {
    {
        SCOPED_TRACE("no OS/2 and no post table: weight 400, upright, proportional");
        // An empty spec writes neither OS/2 nor post, so every value comes from the fallbacks.
        const EmbeddedFont font = must_make(TtfSpec{});
        EXPECT_EQ(font.stem_v, 20);
        EXPECT_EQ(font.italic_angle, 0);
        EXPECT_EQ(font.flags, 32u);
        // Cap height from the ascender: 800 x 0.7.
        EXPECT_EQ(font.cap_height, 560);
    }
    {
        SCOPED_TRACE("OS/2 too short for a weight class: weight 0, raised to 400");
        TtfSpec spec;
        // The weight class sits past the first 4 bytes, so this table is too short to hold it.
        spec.os2 = os2_table(Os2Fields{.weight_class = 700, .length = 4});
        EXPECT_EQ(must_make(spec).stem_v, 20);
    }
    {
        SCOPED_TRACE("OS/2 too short for selection flags: the weight counts, no bold flag");
        TtfSpec spec;
        // At 40 bytes the table reaches the weight class but not the selection field, so weight
        // 700 gives stem_v 80 and no ForceBold bit.
        spec.os2 = os2_table(Os2Fields{.weight_class = 700, .selection = 0x20, .length = 40});
        const EmbeddedFont font = must_make(spec);
        EXPECT_EQ(font.stem_v, 80);
        EXPECT_EQ(font.flags, 32u);
        EXPECT_EQ(font.cap_height, 560);
    }
    {
        SCOPED_TRACE("version 1 OS/2 has no cap height");
        TtfSpec spec;
        spec.hhea_ascender = 1901;
        // Version 1 OS/2 carries no cap height field even though 650 is written here. The reader
        // falls back to 0.7 of the hhea ascender, truncated.
        spec.os2 = os2_table(Os2Fields{.version = 1, .cap_height = 650, .length = 86});
        const EmbeddedFont font = must_make(spec);
        EXPECT_EQ(font.cap_height, 1330);  // 1901 x 0.7 = 1330.7, cut
    }
    {
        SCOPED_TRACE("version 2 OS/2 has one");
        TtfSpec spec;
        spec.os2 = os2_table(Os2Fields{.version = 2, .cap_height = 650, .length = 96});
        EXPECT_EQ(must_make(spec).cap_height, 650);
    }
    {
        SCOPED_TRACE("negative ascender: cap height cut toward zero");
        TtfSpec spec;
        spec.hhea_ascender = -3;
        spec.hhea_descender = -500;
        // -3 x 0.7 = -2.1, which truncates toward zero to -2 and not down to -3.
        EXPECT_EQ(must_make(spec).cap_height, -2);  // -2.1
    }
}

TEST(EmbeddedFont, AscentAndDescentFollowTheTypographicMetricsFlag) {
    TtfSpec spec;
    spec.hhea_ascender = 900;
    spec.hhea_descender = -300;
    Os2Fields os2{.typo_ascender = 750, .typo_descender = -250};

    // Without bit 0x80 in the selection, ascent and descent come from hhea (900, -300) and the
    // typographic values are ignored.
    os2.selection = 0x40;
    spec.os2 = os2_table(os2);
    EmbeddedFont font = must_make(spec);
    EXPECT_EQ(font.ascent, 900);
    EXPECT_EQ(font.descent, -300);

    os2.selection = 0x40 | 0x80;  // use the typographic metrics
    spec.os2 = os2_table(os2);
    font = must_make(spec);
    EXPECT_EQ(font.ascent, 750);
    EXPECT_EQ(font.descent, -250);
    // The default Os2Fields carry a cap height of 700, as in SyntheticFontRecord.
    EXPECT_EQ(font.cap_height, 700);
}

TEST(EmbeddedFont, PostScriptName) {
    struct Case {
        const char* what;
        std::vector<NameRecord> names;
        const char* expected;
    };
    // Only name ID 6 records count, and the first one that decodes wins, whatever its platform.
    // Windows and Unicode platform records are read as UTF-16BE and Macintosh records as single
    // ASCII bytes. When no record decodes, the result is "CustomFont".
    const Case cases[] = {
        {"Windows Unicode", {NameRecord{3, 1, 6, utf16be("Windows-Name")}}, "Windows-Name"},
        {"Windows symbol encoding", {NameRecord{3, 0, 6, utf16be("Symbol-Name")}}, "Symbol-Name"},
        {"Unicode platform", {NameRecord{0, 3, 6, utf16be("Unicode-Name")}}, "Unicode-Name"},
        {"Macintosh record first, as most fonts have it",
         {NameRecord{1, 0, 6, "Mac-Name"}, NameRecord{3, 1, 6, utf16be("Windows-Name")}},
         "Mac-Name"},
        {"a record that does not decode gives way to the next",
         {NameRecord{3, 1, 6, std::string("\xD8\x00\x00\x41", 4)}, NameRecord{3, 1, 6, utf16be("Second")}},
         "Second"},
        {"only other name identifiers", {NameRecord{3, 1, 4, utf16be("Full Name")}}, "CustomFont"},
        {"no naming table", {}, "CustomFont"},
        {"odd byte count", {NameRecord{3, 1, 6, std::string("\0A\0", 3)}}, "CustomFont"},
        {"unpaired low surrogate", {NameRecord{3, 1, 6, std::string("\xDC\x00", 2)}}, "CustomFont"},
        {"empty text", {NameRecord{3, 1, 6, ""}}, "CustomFont"},
        {"Macintosh record with bytes above ASCII", {NameRecord{1, 0, 6, "Caf\x8E"}}, "CustomFont"},
        {"other platform", {NameRecord{2, 0, 6, "Iso-Name"}}, "CustomFont"},
        {"supplementary character", {NameRecord{3, 1, 6, std::string("\0X\xD8\x3D\xDE\x00", 6)}},
         "X\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TtfSpec spec;
        spec.names = c.names;
        EXPECT_EQ(must_make(spec).name, c.expected);
    }
}

TEST(EmbeddedFont, AdvancesThroughTheMetricsTable) {
    TtfSpec spec;
    spec.advances = {250, 600, 700, 0};
    // hmtx holds full entries only for glyphs 0 and 1, so glyphs 2 and 3 take glyph 1's advance of
    // 600, not their own 700 and 0.
    spec.number_of_h_metrics = 2;  // glyphs 2 and 3 repeat the last advance
    spec.cmap = {{U' ', 0}, {U'A', 1}, {U'B', 2}, {U'~', 3}};
    // Erasing space leaves code 32 unmapped, so widths[0] takes glyph 0's advance of 250.
    spec.cmap.erase(U' ');
    const EmbeddedFont font = must_make(spec);
    EXPECT_EQ(font.widths[0], 250);
    EXPECT_EQ(font.widths['A' - 32], 600);
    EXPECT_EQ(font.widths['B' - 32], 600);
    EXPECT_EQ(font.widths['~' - 32], 600);
}

TEST(EmbeddedFont, CharacterMapKeepsTheBasicPlane) {
    TtfSpec spec;
    spec.advances = {500, 600, 700, 800};
    // These three code points, including one near the top of the basic plane, must all come
    // through with their glyph ids.
    spec.cmap = {{U'A', 1}, {U'\u00E9', 2}, {U'\uFFFD', 3}};
    const EmbeddedFont font = must_make(spec);
    EXPECT_EQ(font.char_to_glyph,
              (std::map<char32_t, std::uint16_t>{{U'A', 1}, {U'\u00E9', 2}, {U'\uFFFD', 3}}));
}

TEST(EmbeddedFont, RefusedFiles) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    TtfSpec cff;
    cff.sfnt_version = "OTTO";
    TtfSpec collection;
    collection.sfnt_version = "ttcf";
    TtfSpec type1;
    type1.sfnt_version = "typ1";
    TtfSpec no_outlines;  // bitmap-only fonts have no glyf table
    no_outlines.with_glyf = false;
    TtfSpec zero_units;
    zero_units.units_per_em = 0;
    const std::string good = build_ttf(TtfSpec{});
    // Each case must be refused with a non-empty message. The first three sfnt tags refused are
    // the CFF OpenType, collection and Type 1 ones, and a file without glyf is refused as having
    // no TrueType outlines.
    const Case cases[] = {
        {"empty", ""},
        {"text", "This is not a font file at all."},
        {"CFF-flavoured OpenType", build_ttf(cff)},
        {"collection header", build_ttf(collection)},
        {"Type 1 in an sfnt wrapper", build_ttf(type1)},
        {"no TrueType outlines", build_ttf(no_outlines)},
        {"units per em 0", build_ttf(zero_units)},
        {"truncated to the table directory", good.substr(0, 40)},
        {"truncated halfway", good.substr(0, good.size() / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto font = make_embedded_font(c.bytes);
        EXPECT_FALSE(font.has_value());
        // error() is only read when there is no value.
        if (!font) {
            EXPECT_FALSE(font.error().empty());
        }
    }
}

// Every truncation and every single-byte corruption of a small font is
// either refused or read; none may crash (the sanitizer build runs this).
TEST(EmbeddedFont, DamagedFilesNeverCrash) {
    // The italic post table, the fixed-pitch flag and both name platforms are set so that damage
    // reaches those reading paths too.
    TtfSpec spec;
    spec.os2 = os2_table(Os2Fields{});
    spec.post = post_table(-12 * 65536, true);
    spec.names = {NameRecord{1, 0, 6, "Mac-Name"}, NameRecord{3, 1, 6, utf16be("Synth-Regular")}};
    const std::string good = build_ttf(spec);
    std::size_t accepted = 0;
    // Every prefix length from 0 up to one byte short of the whole file.
    for (std::size_t n = 0; n < good.size(); ++n) {
        accepted += make_embedded_font(good.substr(0, n)).has_value();
    }
    for (std::size_t i = 0; i < good.size(); ++i) {
        // Each byte in turn is overwritten with each of three values.
        for (char b : {'\x00', '\xFF', '\x7F'}) {
            std::string bad = good;
            bad[i] = b;
            auto font = make_embedded_font(bad);
            if (!font) continue;
            ++accepted;
            // A damaged file that is still accepted must keep the record's invariants: 95 widths
            // and stem_v inside the clamped 20 to 120 range.
            EXPECT_EQ(font->widths.size(), 95u);
            EXPECT_GE(font->stem_v, 20);
            EXPECT_LE(font->stem_v, 120);
        }
    }
    // Guards against the reader refusing everything, which would make the per-font checks above
    // pass vacuously.
    EXPECT_GT(accepted, 0u);
}

TEST(EmbeddedFont, DejaVuSans) {
    if (!std::filesystem::exists(kDejaVuSans)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    auto font = make_embedded_font(test::read_file(kDejaVuSans));
    ASSERT_TRUE(font.has_value()) << font.error();
    EXPECT_EQ(font->name, "DejaVuSans");
    EXPECT_EQ(font->units_per_em, 2048);
    EXPECT_EQ(font->bbox, (std::array<std::int16_t, 4>{-2090, -948, 3673, 2524}));
    EXPECT_EQ(font->ascent, 1901);
    EXPECT_EQ(font->descent, -483);
    // 1901 x 0.7 = 1330.7, truncated.
    EXPECT_EQ(font->cap_height, 1330);  // version 1 OS/2: 0.7 of the ascender
    EXPECT_EQ(font->italic_angle, 0);
    EXPECT_EQ(font->stem_v, 20);
    EXPECT_EQ(font->flags, 32u);
    // Index 0 is code 32.
    EXPECT_EQ(font->widths[0], 651);           // space
    EXPECT_EQ(font->widths['A' - 32], 1401);
    EXPECT_EQ(font->char_to_glyph.at(U'A'), 36);
    EXPECT_TRUE(font->char_to_glyph.contains(U'\u00E9'));
    EXPECT_FALSE(font->char_to_glyph.contains(U'\u0001'));
}

}  // namespace
}  // namespace korvo
