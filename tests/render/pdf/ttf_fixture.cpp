/*
 * Builds small TrueType font files in memory for the font tests. build_ttf assembles head, hhea,
 * maxp, hmtx and cmap from a TtfSpec, plus glyf/loca, name, OS/2 and post when the spec asks for
 * them. It then writes the sfnt table directory with the checksum, offset and length of each
 * table. os2_table and post_table return raw table bytes for a caller to place in the spec. All
 * integers are written big-endian through the byte-order helpers.
 */
#include "ttf_fixture.hpp"

#include <algorithm>
#include <utility>

#include "types/byte_order.hpp"

namespace korvo::ttftest {
namespace {

// Sums the big-endian 32-bit words of the table after zero-padding it to a multiple of 4, and the
// sum wraps modulo 2^32.
std::uint32_t checksum(const std::string& t) {
    std::string padded = t;
    while (padded.size() % 4 != 0) padded += '\0';
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < padded.size(); i += 4) sum += load_be32(padded.data() + i);
    return sum;
}

std::string square_glyph() {
    std::string g;
    append_big_endian(g, 2, 1);  // one contour
    // The bounding box is xMin 100, yMin 0, xMax 900, yMax 700, which matches the four points
    // below.
    append_big_endian(g, 2, 100);
    append_big_endian(g, 2, 0);
    append_big_endian(g, 2, 900);
    append_big_endian(g, 2, 700);
    append_big_endian(g, 2, 3);  // last point of the contour
    append_big_endian(g, 2, 0);  // no instructions
    for (int i = 0; i < 4; ++i) g += '\x01';  // on curve, 16-bit deltas
    // The running sums give the points (100,0), (900,0), (900,700) and (100,700). The cast stores
    // −800 in two's complement.
    for (int dx : {100, 800, 0, -800}) append_big_endian(g, 2, static_cast<std::uint16_t>(dx));
    for (int dy : {0, 0, 700, 0}) append_big_endian(g, 2, static_cast<std::uint16_t>(dy));
    return g;
}

std::string cmap_table(const std::map<char32_t, std::uint16_t>& map) {
    // Format 4, one segment per character and the closing 0xFFFF segment.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> segments;
    for (const auto& [c, g] : map) segments.emplace_back(static_cast<std::uint16_t>(c), g);
    segments.emplace_back(0xFFFF, 0);
    const std::uint16_t seg_count = static_cast<std::uint16_t>(segments.size());
    std::uint16_t search_range = 2;
    std::uint16_t entry_selector = 0;
    // Starting at 2, this doubles while it stays within 2 × seg_count. For 3 segments: 2→4, then 8
    // > 6 stops it, giving search_range 4, entry_selector 1 and a range shift of 6 − 4 = 2.
    while (search_range * 2 <= seg_count * 2) {
        search_range *= 2;
        ++entry_selector;
    }
    std::string sub;
    append_big_endian(sub, 2, 4);
    append_big_endian(sub, 2, 0);  // length, set below
    append_big_endian(sub, 2, 0);  // language
    append_big_endian(sub, 2, seg_count * 2);
    append_big_endian(sub, 2, search_range);
    append_big_endian(sub, 2, entry_selector);
    append_big_endian(sub, 2, seg_count * 2 - search_range);
    // The end codes, the pad, then start codes equal to the end codes, since each segment holds
    // one character.
    for (const auto& s : segments) append_big_endian(sub, 2, s.first);
    append_big_endian(sub, 2, 0);  // reserved pad
    for (const auto& s : segments) append_big_endian(sub, 2, s.first);
    // The delta is the glyph minus the character, so character + delta wraps modulo 65536 to the
    // glyph. Delta 1 maps 0xFFFF to glyph 0.
    for (const auto& s : segments) append_big_endian(sub, 2, s.first == 0xFFFF ? 1 : static_cast<std::uint16_t>(s.second - s.first));
    // Zero range offsets make every segment use its delta alone.
    for (std::size_t i = 0; i < segments.size(); ++i) append_big_endian(sub, 2, 0);
    // Patches the subtable length once all the arrays are in place.
    store_big_endian(sub.data() + 2, 2, static_cast<std::uint16_t>(sub.size()));

    std::string t;
    append_big_endian(t, 2, 0);
    append_big_endian(t, 2, 1);
    append_big_endian(t, 2, 3);
    append_big_endian(t, 2, 1);
    // Header version 0 with one encoding record (platform 3, encoding 1), whose subtable starts at
    // 4 + 8 = 12.
    append_big_endian(t, 4, 12);
    return t + sub;
}

std::string name_table(const std::vector<NameRecord>& records) {
    std::string t;
    append_big_endian(t, 2, 0);
    append_big_endian(t, 2, static_cast<std::uint16_t>(records.size()));
    // String storage begins after the 6-byte header and 12 bytes per record.
    append_big_endian(t, 2, static_cast<std::uint16_t>(6 + 12 * records.size()));
    std::string strings;
    for (const NameRecord& r : records) {
        append_big_endian(t, 2, r.platform);
        append_big_endian(t, 2, r.encoding);
        append_big_endian(t, 2, r.platform == 3 ? 0x409 : 0);
        append_big_endian(t, 2, r.name_id);
        append_big_endian(t, 2, static_cast<std::uint16_t>(r.bytes.size()));
        // Each offset is the storage length so far, so the strings lie end to end in record order.
        append_big_endian(t, 2, static_cast<std::uint16_t>(strings.size()));
        strings += r.bytes;
    }
    return t + strings;
}

}  // namespace

// Meant for ASCII: every byte gets a zero high byte, and non-ASCII bytes are not converted to real
// UTF-16.
std::string utf16be(const std::string& ascii) {
    std::string out;
    for (char c : ascii) {
        out += '\0';
        out += c;
    }
    return out;
}

std::string os2_table(const Os2Fields& f) {
    // Made at least 96 bytes so that every field up to offset 89 can be stored, then resized to
    // f.length. A shorter length cuts off the later fields.
    std::string t(std::max<std::size_t>(f.length, 96), '\0');
    store_big_endian(t.data(), 2, f.version);
    store_big_endian(t.data() + 4, 2, f.weight_class);
    store_big_endian(t.data() + 6, 2, 5);  // medium width
    store_big_endian(t.data() + 62, 2, f.selection);
    store_big_endian(t.data() + 64, 2, 0x20);
    store_big_endian(t.data() + 66, 2, 0x7E);
    store_big_endian(t.data() + 68, 2, static_cast<std::uint16_t>(f.typo_ascender));
    store_big_endian(t.data() + 70, 2, static_cast<std::uint16_t>(f.typo_descender));
    store_big_endian(t.data() + 74, 2, 800);  // win ascent
    store_big_endian(t.data() + 76, 2, 200);  // win descent
    store_big_endian(t.data() + 88, 2, static_cast<std::uint16_t>(f.cap_height));
    t.resize(f.length);
    return t;
}

std::string post_table(std::int32_t italic_angle_fixed, bool fixed_pitch) {
    std::string t;
    append_big_endian(t, 4, 0x00030000);
    // The italic angle arrives already in fixed-point form and is written unchanged.
    append_big_endian(t, 4, static_cast<std::uint32_t>(italic_angle_fixed));
    append_big_endian(t, 2, static_cast<std::uint16_t>(-100));
    append_big_endian(t, 2, 50);
    append_big_endian(t, 4, fixed_pitch ? 1 : 0);
    for (int i = 0; i < 4; ++i) append_big_endian(t, 4, 0);
    return t;
}

std::string build_ttf(const TtfSpec& spec) {
    const std::uint16_t num_glyphs = static_cast<std::uint16_t>(spec.advances.size());
    // Defaults to one advance per glyph. A smaller count leaves the later glyphs with only a side
    // bearing in hmtx.
    const std::uint16_t h_metrics = spec.number_of_h_metrics.value_or(num_glyphs);
    std::map<std::string, std::string> tables;

    std::string head;
    append_big_endian(head, 4, 0x00010000);
    append_big_endian(head, 4, 0x00010000);
    append_big_endian(head, 4, 0);  // checksum adjustment
    append_big_endian(head, 4, 0x5F0F3CF5);
    append_big_endian(head, 2, 0x000B);
    append_big_endian(head, 2, spec.units_per_em);
    for (int i = 0; i < 4; ++i) append_big_endian(head, 4, 0);  // created, modified
    for (std::int16_t v : spec.bbox) append_big_endian(head, 2, static_cast<std::uint16_t>(v));
    append_big_endian(head, 2, 0);  // mac style
    append_big_endian(head, 2, 8);
    append_big_endian(head, 2, 2);
    append_big_endian(head, 2, 1);  // long loca offsets
    append_big_endian(head, 2, 0);
    tables["head"] = head;

    std::string hhea;
    append_big_endian(hhea, 4, 0x00010000);
    append_big_endian(hhea, 2, static_cast<std::uint16_t>(spec.hhea_ascender));
    append_big_endian(hhea, 2, static_cast<std::uint16_t>(spec.hhea_descender));
    append_big_endian(hhea, 2, 0);
    // The largest advance, or 0 when the font has no glyphs.
    append_big_endian(hhea, 2, spec.advances.empty() ? 0 : *std::max_element(spec.advances.begin(), spec.advances.end()));
    for (int i = 0; i < 3; ++i) append_big_endian(hhea, 2, 0);
    append_big_endian(hhea, 2, 1);  // caret slope rise
    for (int i = 0; i < 7; ++i) append_big_endian(hhea, 2, 0);
    append_big_endian(hhea, 2, h_metrics);
    tables["hhea"] = hhea;

    std::string maxp;
    append_big_endian(maxp, 4, 0x00010000);
    append_big_endian(maxp, 2, num_glyphs);
    append_big_endian(maxp, 2, 4);  // max points
    append_big_endian(maxp, 2, 1);  // max contours
    append_big_endian(maxp, 2, 0);
    append_big_endian(maxp, 2, 0);
    append_big_endian(maxp, 2, 2);  // max zones
    for (int i = 0; i < 8; ++i) append_big_endian(maxp, 2, 0);
    tables["maxp"] = maxp;

    std::string hmtx;
    for (std::uint16_t g = 0; g < num_glyphs; ++g) {
        // Glyphs at or past h_metrics get no advance entry, only the 100-unit side bearing.
        if (g < h_metrics) append_big_endian(hmtx, 2, spec.advances[g]);
        append_big_endian(hmtx, 2, 100);  // left side bearing
    }
    tables["hmtx"] = hmtx;

    if (spec.with_glyf) {
        std::string glyf;
        std::string loca;
        for (std::uint16_t g = 0; g < num_glyphs; ++g) {
            append_big_endian(loca, 4, static_cast<std::uint32_t>(glyf.size()));
            // Glyph 0 stays empty, so its two loca offsets are equal, and every other glyph is the
            // square. loca ends with one extra entry holding the total size.
            if (g > 0) glyf += square_glyph();
        }
        append_big_endian(loca, 4, static_cast<std::uint32_t>(glyf.size()));
        tables["glyf"] = glyf;
        tables["loca"] = loca;
    }
    tables["cmap"] = cmap_table(spec.cmap);
    if (!spec.names.empty()) tables["name"] = name_table(spec.names);
    if (spec.os2) tables["OS/2"] = *spec.os2;
    if (spec.post) tables["post"] = *spec.post;

    const std::uint16_t count = static_cast<std::uint16_t>(tables.size());
    std::uint16_t search_range = 1;
    std::uint16_t entry_selector = 0;
    // Finds the largest power of two not above the table count. For 9 tables that is 8, with
    // entry_selector 3, a written search range of 128 and a range shift of 144 − 128 = 16.
    while (search_range * 2 <= count) {
        search_range *= 2;
        ++entry_selector;
    }
    // The spec supplies the 4-byte version tag, so a test can choose another one.
    std::string file = spec.sfnt_version;
    append_big_endian(file, 2, count);
    append_big_endian(file, 2, search_range * 16);
    append_big_endian(file, 2, entry_selector);
    append_big_endian(file, 2, count * 16 - search_range * 16);
    // Table data starts after the 12-byte header and one 16-byte record per table.
    std::size_t offset = 12 + 16 * tables.size();
    std::string body;
    for (const auto& [tag, bytes] : tables) {  // std::map keeps the tags sorted
        file += tag;
        append_big_endian(file, 4, checksum(bytes));
        append_big_endian(file, 4, static_cast<std::uint32_t>(offset + body.size()));
        append_big_endian(file, 4, static_cast<std::uint32_t>(bytes.size()));
        body += bytes;
        while (body.size() % 4 != 0) body += '\0';
    }
    return file + body;
}

}  // namespace korvo::ttftest
