/*
 * Builds the width tables of the five standard font families and looks a character's width up in
 * them. The three ASCII families expand a 95-entry array in which index i holds the width of code
 * point 0x20 + i. Symbol copies a list of code-point and width pairs, and ZapfDingbats expands
 * runs of code points that share one width. Symbol and ZapfDingbats are sorted after building,
 * because width_of searches by binary search and needs every table ordered by code point.
 */
#include "layout/engine/font_metrics.hpp"

#include <algorithm>
#include <array>
#include <span>

namespace korvo {
namespace {

// U+0020 to U+007E, sixteen to a row.
constexpr std::array<std::uint16_t, 95> kHelveticaAscii = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,
};

// Laid out like kHelveticaAscii: entry i is the width of code point 0x20 + i, so the final entry
// is U+007E.
constexpr std::array<std::uint16_t, 95> kTimesAscii = {
    250, 333, 408, 500, 500, 833, 778, 180, 333, 333, 500, 564, 250, 333, 250, 278,
    500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 278, 278, 564, 564, 564, 444,
    921, 722, 667, 667, 722, 611, 556, 722, 722, 333, 389, 722, 611, 889, 722, 722,
    556, 722, 667, 556, 611, 722, 722, 944, 722, 722, 611, 333, 278, 333, 469, 500,
    333, 444, 500, 444, 500, 444, 333, 500, 500, 278, 278, 500, 278, 778, 500, 500,
    500, 500, 333, 389, 278, 500, 500, 722, 500, 500, 444, 480, 200, 480, 541,
};

// 131 characters: ASCII 0x20-0x40, the brackets, Greek, operators, arrows.
constexpr CharWidth kSymbol[] = {
    {0x20, 250}, {0x21, 333}, {0x22, 713}, {0x23, 500}, {0x24, 549}, {0x25, 833},
    {0x26, 778}, {0x27, 439}, {0x28, 333}, {0x29, 333}, {0x2A, 500}, {0x2B, 549},
    {0x2C, 250}, {0x2D, 549}, {0x2E, 250}, {0x2F, 278}, {0x30, 500}, {0x31, 500},
    {0x32, 500}, {0x33, 500}, {0x34, 500}, {0x35, 500}, {0x36, 500}, {0x37, 500},
    {0x38, 500}, {0x39, 500}, {0x3A, 278}, {0x3B, 278}, {0x3C, 549}, {0x3D, 549},
    {0x3E, 549}, {0x3F, 444}, {0x40, 549},
    {0x5B, 333}, {0x5D, 333},
    {0x391, 722}, {0x392, 667}, {0x393, 603}, {0x394, 612}, {0x395, 611}, {0x396, 611},
    {0x397, 722}, {0x398, 741}, {0x399, 333}, {0x39A, 722}, {0x39B, 686}, {0x39C, 889},
    {0x39D, 722}, {0x39E, 645}, {0x39F, 722}, {0x3A0, 768}, {0x3A1, 556}, {0x3A3, 592},
    {0x3A4, 611}, {0x3A5, 690}, {0x3A6, 763}, {0x3A7, 722}, {0x3A8, 795}, {0x3A9, 768},
    {0x3B1, 631}, {0x3B2, 549}, {0x3B3, 411}, {0x3B4, 494}, {0x3B5, 439}, {0x3B6, 494},
    {0x3B7, 603}, {0x3B8, 521}, {0x3B9, 329}, {0x3BA, 549}, {0x3BB, 549}, {0x3BC, 576},
    {0x3BD, 521}, {0x3BE, 493}, {0x3BF, 549}, {0x3C0, 549}, {0x3C1, 549}, {0x3C3, 603},
    {0x3C4, 439}, {0x3C5, 576}, {0x3C6, 521}, {0x3C7, 549}, {0x3C8, 686}, {0x3C9, 686},
    {0x2190, 987}, {0x2191, 603}, {0x2192, 987}, {0x2193, 603}, {0x2194, 1042},
    {0x21D0, 987}, {0x21D1, 603}, {0x21D2, 987}, {0x21D3, 603}, {0x21D4, 1042},
    {0x2200, 713}, {0x2202, 494}, {0x2203, 549}, {0x2205, 823}, {0x2207, 713}, {0x2208, 713},
    {0x2209, 713}, {0x220B, 439}, {0x220F, 823}, {0x2211, 713}, {0x2212, 549}, {0x2217, 500},
    {0x221A, 549}, {0x221D, 713}, {0x221E, 713}, {0x2220, 768}, {0x2227, 603}, {0x2228, 603},
    {0x2229, 768}, {0x222A, 768}, {0x222B, 274}, {0x2234, 863}, {0x223C, 549}, {0x2245, 549},
    {0x2248, 549}, {0x2260, 549}, {0x2261, 549}, {0x2264, 549}, {0x2265, 549}, {0x2282, 713},
    {0x2283, 713}, {0x2284, 713}, {0x2286, 713}, {0x2287, 713}, {0x2295, 768}, {0x2297, 768},
    {0x22A5, 658}, {0x22C5, 250},
};

// A run of consecutive code points from first to last, both included, that all share one width.
// The runs are expanded into single CharWidth entries by zapf_dingbats_metrics.
struct CharRange {
    char32_t first;
    char32_t last;
    std::uint16_t width;
};

// 110 characters. The dingbats block skips U+2705, U+270A, U+270B and U+2728.
constexpr CharRange kZapfDingbats[] = {
    {0x20, 0x20, 278},
    {0x2460, 0x2469, 974},
    {0x25A0, 0x25A3, 788}, {0x25AA, 0x25AD, 788}, {0x25B2, 0x25B3, 788},
    {0x25B6, 0x25B7, 788}, {0x25BC, 0x25BD, 788}, {0x25C0, 0x25C1, 788},
    {0x25C6, 0x25C7, 788}, {0x25CB, 0x25CB, 788}, {0x25CF, 0x25CF, 668},
    {0x25D5, 0x25D5, 788},
    {0x2605, 0x2606, 790}, {0x261B, 0x261F, 788},
    {0x2701, 0x2701, 974}, {0x2702, 0x2704, 788}, {0x2706, 0x2709, 788},
    {0x270C, 0x2712, 788}, {0x2713, 0x2713, 911}, {0x2714, 0x2714, 945},
    {0x2715, 0x2727, 788}, {0x2729, 0x274B, 788},
};

// Entry i gets code 0x20 + i, so the 95 entries cover U+0020 to U+007E. The codes rise with i,
// which means the result is already sorted as width_of requires, and no sort is needed afterwards.
std::vector<CharWidth> ascii_widths(std::span<const std::uint16_t, 95> widths) {
    std::vector<CharWidth> out;
    out.reserve(widths.size());
    for (std::size_t i = 0; i < widths.size(); ++i) {
        out.push_back({static_cast<char32_t>(0x20 + i), widths[i]});
    }
    return out;
}

}  // namespace

// lower_bound finds the first entry whose code is not below c. It holds c only if its code
// matches; otherwise c falls between two listed characters, or above them all, and nothing is
// returned. For example, in the ASCII tables 'A' (0x41) is found at index 0x41 - 0x20 = 33.
std::optional<std::uint16_t> FontMetrics::width_of(char32_t c) const {
    auto it = std::lower_bound(widths.begin(), widths.end(), c,
                               [](const CharWidth& w, char32_t code) { return w.code < code; });
    if (it == widths.end() || it->code != c) return std::nullopt;
    return it->width;
}

// The five numbers after the widths fill default_width, cap_height, x_height, ascender and
// descender, in that order, following the member order of FontMetrics.
FontMetrics helvetica_metrics() {
    return {"Helvetica", ascii_widths(kHelveticaAscii), 500, 718, 523, 718, -207};
}

FontMetrics times_roman_metrics() {
    return {"Times-Roman", ascii_widths(kTimesAscii), 444, 662, 450, 683, -217};
}

FontMetrics courier_metrics() {
    // Every printable ASCII character gets the same width, 600, which is also passed as the
    // default width.
    std::array<std::uint16_t, 95> fixed;
    fixed.fill(600);
    return {"Courier", ascii_widths(fixed), 600, 562, 426, 629, -157};
}

FontMetrics symbol_metrics() {
    // The table is copied and then sorted, so a table entry placed out of order cannot break the
    // binary search in width_of.
    std::vector<CharWidth> widths(std::begin(kSymbol), std::end(kSymbol));
    std::sort(widths.begin(), widths.end(),
              [](const CharWidth& a, const CharWidth& b) { return a.code < b.code; });
    return {"Symbol", std::move(widths), 549, 673, 500, 673, -207};
}

// The reserve of 110 matches the sum of the run lengths in kZapfDingbats. Each run adds one entry
// per code point, and the vector is sorted afterwards for width_of.
FontMetrics zapf_dingbats_metrics() {
    std::vector<CharWidth> widths;
    widths.reserve(110);
    for (const CharRange& r : kZapfDingbats) {
        for (char32_t c = r.first; c <= r.last; ++c) widths.push_back({c, r.width});
    }
    std::sort(widths.begin(), widths.end(),
              [](const CharWidth& a, const CharWidth& b) { return a.code < b.code; });
    return {"ZapfDingbats", std::move(widths), 788, 718, 500, 718, -207};
}

}  // namespace korvo
