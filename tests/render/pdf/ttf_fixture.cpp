#include "ttf_fixture.hpp"

#include <algorithm>
#include <utility>

namespace korvo::ttftest {
namespace {

void u16(std::string& out, std::uint32_t v) {
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
}
void u32(std::string& out, std::uint32_t v) {
    u16(out, v >> 16);
    u16(out, v & 0xFFFF);
}
void put_u16_at(std::string& t, std::size_t at, std::uint32_t v) {
    t[at] = static_cast<char>((v >> 8) & 0xFF);
    t[at + 1] = static_cast<char>(v & 0xFF);
}

std::uint32_t checksum(const std::string& t) {
    std::string padded = t;
    while (padded.size() % 4 != 0) padded += '\0';
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < padded.size(); i += 4) {
        sum += (static_cast<std::uint32_t>(static_cast<unsigned char>(padded[i])) << 24) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(padded[i + 1])) << 16) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(padded[i + 2])) << 8) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(padded[i + 3]));
    }
    return sum;
}

std::string square_glyph() {
    std::string g;
    u16(g, 1);  // one contour
    u16(g, 100);
    u16(g, 0);
    u16(g, 900);
    u16(g, 700);
    u16(g, 3);  // last point of the contour
    u16(g, 0);  // no instructions
    for (int i = 0; i < 4; ++i) g += '\x01';  // on curve, 16-bit deltas
    for (int dx : {100, 800, 0, -800}) u16(g, static_cast<std::uint16_t>(dx));
    for (int dy : {0, 0, 700, 0}) u16(g, static_cast<std::uint16_t>(dy));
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
    while (search_range * 2 <= seg_count * 2) {
        search_range *= 2;
        ++entry_selector;
    }
    std::string sub;
    u16(sub, 4);
    u16(sub, 0);  // length, set below
    u16(sub, 0);  // language
    u16(sub, seg_count * 2);
    u16(sub, search_range);
    u16(sub, entry_selector);
    u16(sub, seg_count * 2 - search_range);
    for (const auto& s : segments) u16(sub, s.first);
    u16(sub, 0);  // reserved pad
    for (const auto& s : segments) u16(sub, s.first);
    for (const auto& s : segments) u16(sub, s.first == 0xFFFF ? 1 : static_cast<std::uint16_t>(s.second - s.first));
    for (std::size_t i = 0; i < segments.size(); ++i) u16(sub, 0);
    put_u16_at(sub, 2, static_cast<std::uint16_t>(sub.size()));

    std::string t;
    u16(t, 0);
    u16(t, 1);
    u16(t, 3);
    u16(t, 1);
    u32(t, 12);
    return t + sub;
}

std::string name_table(const std::vector<NameRecord>& records) {
    std::string t;
    u16(t, 0);
    u16(t, static_cast<std::uint16_t>(records.size()));
    u16(t, static_cast<std::uint16_t>(6 + 12 * records.size()));
    std::string strings;
    for (const NameRecord& r : records) {
        u16(t, r.platform);
        u16(t, r.encoding);
        u16(t, r.platform == 3 ? 0x409 : 0);
        u16(t, r.name_id);
        u16(t, static_cast<std::uint16_t>(r.bytes.size()));
        u16(t, static_cast<std::uint16_t>(strings.size()));
        strings += r.bytes;
    }
    return t + strings;
}

}  // namespace

std::string utf16be(const std::string& ascii) {
    std::string out;
    for (char c : ascii) {
        out += '\0';
        out += c;
    }
    return out;
}

std::string os2_table(const Os2Fields& f) {
    std::string t(std::max<std::size_t>(f.length, 96), '\0');
    put_u16_at(t, 0, f.version);
    put_u16_at(t, 4, f.weight_class);
    put_u16_at(t, 6, 5);  // medium width
    put_u16_at(t, 62, f.selection);
    put_u16_at(t, 64, 0x20);
    put_u16_at(t, 66, 0x7E);
    put_u16_at(t, 68, static_cast<std::uint16_t>(f.typo_ascender));
    put_u16_at(t, 70, static_cast<std::uint16_t>(f.typo_descender));
    put_u16_at(t, 74, 800);  // win ascent
    put_u16_at(t, 76, 200);  // win descent
    put_u16_at(t, 88, static_cast<std::uint16_t>(f.cap_height));
    t.resize(f.length);
    return t;
}

std::string post_table(std::int32_t italic_angle_fixed, bool fixed_pitch) {
    std::string t;
    u32(t, 0x00030000);
    u32(t, static_cast<std::uint32_t>(italic_angle_fixed));
    u16(t, static_cast<std::uint16_t>(-100));
    u16(t, 50);
    u32(t, fixed_pitch ? 1 : 0);
    for (int i = 0; i < 4; ++i) u32(t, 0);
    return t;
}

std::string build_ttf(const TtfSpec& spec) {
    const std::uint16_t num_glyphs = static_cast<std::uint16_t>(spec.advances.size());
    const std::uint16_t h_metrics = spec.number_of_h_metrics.value_or(num_glyphs);
    std::map<std::string, std::string> tables;

    std::string head;
    u32(head, 0x00010000);
    u32(head, 0x00010000);
    u32(head, 0);  // checksum adjustment
    u32(head, 0x5F0F3CF5);
    u16(head, 0x000B);
    u16(head, spec.units_per_em);
    for (int i = 0; i < 4; ++i) u32(head, 0);  // created, modified
    for (std::int16_t v : spec.bbox) u16(head, static_cast<std::uint16_t>(v));
    u16(head, 0);  // mac style
    u16(head, 8);
    u16(head, 2);
    u16(head, 1);  // long loca offsets
    u16(head, 0);
    tables["head"] = head;

    std::string hhea;
    u32(hhea, 0x00010000);
    u16(hhea, static_cast<std::uint16_t>(spec.hhea_ascender));
    u16(hhea, static_cast<std::uint16_t>(spec.hhea_descender));
    u16(hhea, 0);
    u16(hhea, spec.advances.empty() ? 0 : *std::max_element(spec.advances.begin(), spec.advances.end()));
    for (int i = 0; i < 3; ++i) u16(hhea, 0);
    u16(hhea, 1);  // caret slope rise
    for (int i = 0; i < 7; ++i) u16(hhea, 0);
    u16(hhea, h_metrics);
    tables["hhea"] = hhea;

    std::string maxp;
    u32(maxp, 0x00010000);
    u16(maxp, num_glyphs);
    u16(maxp, 4);  // max points
    u16(maxp, 1);  // max contours
    u16(maxp, 0);
    u16(maxp, 0);
    u16(maxp, 2);  // max zones
    for (int i = 0; i < 8; ++i) u16(maxp, 0);
    tables["maxp"] = maxp;

    std::string hmtx;
    for (std::uint16_t g = 0; g < num_glyphs; ++g) {
        if (g < h_metrics) u16(hmtx, spec.advances[g]);
        u16(hmtx, 100);  // left side bearing
    }
    tables["hmtx"] = hmtx;

    if (spec.with_glyf) {
        std::string glyf;
        std::string loca;
        for (std::uint16_t g = 0; g < num_glyphs; ++g) {
            u32(loca, static_cast<std::uint32_t>(glyf.size()));
            if (g > 0) glyf += square_glyph();
        }
        u32(loca, static_cast<std::uint32_t>(glyf.size()));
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
    while (search_range * 2 <= count) {
        search_range *= 2;
        ++entry_selector;
    }
    std::string file = spec.sfnt_version;
    u16(file, count);
    u16(file, search_range * 16);
    u16(file, entry_selector);
    u16(file, count * 16 - search_range * 16);
    std::size_t offset = 12 + 16 * tables.size();
    std::string body;
    for (const auto& [tag, bytes] : tables) {  // std::map keeps the tags sorted
        file += tag;
        u32(file, checksum(bytes));
        u32(file, static_cast<std::uint32_t>(offset + body.size()));
        u32(file, static_cast<std::uint32_t>(bytes.size()));
        body += bytes;
        while (body.size() % 4 != 0) body += '\0';
    }
    return file + body;
}

}  // namespace korvo::ttftest
