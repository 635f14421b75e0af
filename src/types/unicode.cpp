/*
 * Classifies code points and converts between UTF-8 bytes and code points, reading the generated
 * tables by binary search, so each table must be sorted by the field its search compares.
 * decode_utf8 is the base of validation, of trimming in text.cpp and of to_lower. append_utf8 is
 * its inverse and writes U+FFFD for anything that cannot be encoded. to_lower makes one forward
 * pass and keeps a single flag, whether a cased letter came before, to choose between the final
 * and non-final small sigma. Invalid bytes are copied through unchanged, one at a time.
 */
#include "types/unicode.hpp"

#include <algorithm>

#include "types/unicode_tables.hpp"

namespace korvo {

namespace ut = unicode_tables;

namespace {

// lower_bound finds the first range whose last point is at or above c, and c lies inside only if
// that range also starts at or before it; for ranges [5,9] and [20,30], c = 12 lands on [20,30]
// and fails because 20 > 12.
bool in_ranges(const ut::CodeRange* table, std::size_t size, char32_t c) {
    const ut::CodeRange* end = table + size;
    // First range whose last code point is not below c.
    const ut::CodeRange* it = std::lower_bound(
        table, end, c, [](const ut::CodeRange& r, char32_t v) { return r.last < v; });
    return it != end && it->first <= c;
}

bool is_cased(char32_t c) { return in_ranges(ut::cased, ut::cased_size, c); }
bool is_case_ignorable(char32_t c) { return in_ranges(ut::case_ignorable, ut::case_ignorable_size, c); }

// upper_bound gives the first run starting after c, so the run before it is the last one starting
// at or before c. With start 0x100, stride 2, count 3 and delta 1, c = 0x102 has offset 2, index
// 1, and maps to 0x103, while 0x101 is off-stride and stays as it is.
char32_t simple_lower(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    const ut::LowerRun* begin = ut::lower_runs;
    const ut::LowerRun* end = begin + ut::lower_runs_size;
    const ut::LowerRun* it = std::upper_bound(
        begin, end, c, [](char32_t v, const ut::LowerRun& r) { return v < r.start; });
    if (it == begin) return c;
    --it;
    std::uint32_t off = c - it->start;
    if (off % it->stride != 0 || off / it->stride >= it->count) return c;
    return static_cast<char32_t>(static_cast<std::int64_t>(c) + it->delta);
}

// Linear scan that gives nullptr when c has no multi-point mapping; to_lower tries this before
// simple_lower.
const ut::LowerMulti* multi_lower(char32_t c) {
    for (std::size_t i = 0; i < ut::lower_multi_size; ++i) {
        if (ut::lower_multi[i].code_point == c) return &ut::lower_multi[i];
    }
    return nullptr;
}

// Handled apart in to_lower because its lower case depends on the letters around it.
constexpr char32_t kCapitalSigma = 0x03A3;

}  // namespace

// Each entry packs a run start shifted left by 5 with the category in the low 5 bits. The key (c
// << 5) | 31 sorts after every entry starting at c, so the entry before upper_bound's result is
// the run that holds c; for c = 0x41 the key is 2111, and an entry starting at 0x41 is at most
// 2111.
GeneralCategory general_category(char32_t c) {
    if (c > 0x10FFFF) return GeneralCategory::Cn;
    const std::uint32_t* begin = ut::category_runs;
    const std::uint32_t* end = begin + ut::category_runs_size;
    // Last run starting at or before c (the first run starts at 0).
    const std::uint32_t* it = std::upper_bound(begin, end, (static_cast<std::uint32_t>(c) << 5) | 31u);
    return static_cast<GeneralCategory>(*(it - 1) & 31u);
}

bool is_white_space(char32_t c) {
    if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
    return in_ranges(ut::white_space, ut::white_space_size, c);
}

bool is_numeric(char32_t c) {
    if (c < 0x80) return c >= '0' && c <= '9';
    GeneralCategory g = general_category(c);
    return g == GeneralCategory::Nd || g == GeneralCategory::Nl || g == GeneralCategory::No;
}

bool is_printable(char32_t c) {
    switch (general_category(c)) {
        case GeneralCategory::Cc:
        case GeneralCategory::Cf:
        case GeneralCategory::Cs:
        case GeneralCategory::Co:
        case GeneralCategory::Cn:
            return false;
        default:
            return true;
    }
}

bool is_combining_mark(char32_t c) {
    GeneralCategory g = general_category(c);
    return g == GeneralCategory::Mn || g == GeneralCategory::Mc || g == GeneralCategory::Me;
}

// Every failure returns U+FFFD with length 1 and valid false, so callers step over just the lead
// byte. Lead bytes 0x80 to 0xC1 and 0xF5 to 0xFF are rejected at once; C3 A9 builds (0x03 << 6) |
// 0x29 = U+00E9.
Utf8Char decode_utf8(std::string_view text, std::size_t pos) {
    constexpr Utf8Char bad{0xFFFD, 1, false};
    if (pos >= text.size()) return bad;
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char b0 = byte(pos);
    if (b0 < 0x80) return {b0, 1, true};
    std::size_t len;
    char32_t cp;
    char32_t min;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2; cp = b0 & 0x1F; min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3; cp = b0 & 0x0F; min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4; cp = b0 & 0x07; min = 0x10000;
    } else {
        return bad;
    }
    // Checked before any continuation byte is read, so a sequence cut off at the end never reads
    // past the text.
    if (text.size() - pos < len) return bad;
    for (std::size_t i = 1; i < len; ++i) {
        unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) return bad;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return bad;
    return {cp, len, true};
}

// U+00E9 is below 0x800, so it becomes the two bytes C3 A9.
void append_utf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Empty text counts as valid.
bool is_valid_utf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        Utf8Char ch = decode_utf8(text, pos);
        if (!ch.valid) return false;
        pos += ch.length;
    }
    return true;
}

// The reserve is only a starting size, because multi-point mappings can make the output longer
// than the input.
std::string to_lower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // True when the text so far ends with a cased letter followed by zero or
    // more case-ignorable characters (the first half of the final-sigma test).
    bool after_cased = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        Utf8Char ch = decode_utf8(text, pos);
        // A raw byte breaks any cased run, so a following capital sigma is not treated as final.
        if (!ch.valid) {
            out.push_back(text[pos]);
            pos += 1;
            after_cased = false;
            continue;
        }
        char32_t c = ch.code_point;
        std::size_t next = pos + ch.length;
        if (c < 0x80) {
            out.push_back(static_cast<char>((c >= 'A' && c <= 'Z') ? c + 32 : c));
        } else if (c == kCapitalSigma) {
            // After a cased letter, the sigma is final unless a cased letter follows it past
            // case-ignorables. It is also final at the end of the text or before an invalid byte.
            // A sigma with no cased letter before it always becomes σ.
            bool final = false;
            if (after_cased) {
                // Final unless a cased letter follows after case-ignorables.
                final = true;
                std::size_t q = next;
                while (q < text.size()) {
                    Utf8Char f = decode_utf8(text, q);
                    if (!f.valid) break;
                    if (is_cased(f.code_point)) {
                        final = false;
                        break;
                    }
                    if (!is_case_ignorable(f.code_point)) break;
                    q += f.length;
                }
            }
            append_utf8(out, final ? 0x03C2 : 0x03C3);
        } else if (const ut::LowerMulti* m = multi_lower(c)) {
            for (std::uint8_t i = 0; i < m->length; ++i) append_utf8(out, m->lower[i]);
        } else {
            append_utf8(out, simple_lower(c));
        }
        // Uses the original code point, so a capital letter that was just lowered still counts as
        // cased.
        after_cased = is_cased(c) || (after_cased && is_case_ignorable(c));
        pos = next;
    }
    return out;
}

}  // namespace korvo
