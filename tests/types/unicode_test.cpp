/*
 * Tests the Unicode helpers: general-category lookup, character predicates, full lowercasing,
 * UTF-8 decoding and encoding, and trimming of white space. The helpers work on UTF-8 in
 * std::string and keep invalid bytes as they are instead of dropping them. Decoding reports each
 * bad sequence as one invalid byte, so callers always advance and keep going. Trimming decodes
 * from both ends, so a stray byte stops it.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "types/text.hpp"
#include "types/unicode.hpp"

namespace korvo {
namespace {

using GC = GeneralCategory;

TEST(Unicode, GeneralCategories) {
    struct Case {
        char32_t c;
        GC cat;
    };
    // The cases cover ASCII classes, surrogates, private use, noncharacters, unassigned points and
    // values past the code space: 0x110000 and 0xFFFFFFFF fall back to Cn.
    const Case cases[] = {
        {0x0000, GC::Cc},   {'A', GC::Lu},      {'a', GC::Ll},      {'0', GC::Nd},      {' ', GC::Zs},
        {'(', GC::Ps},      {')', GC::Pe},      {'+', GC::Sm},      {'-', GC::Pd},      {'_', GC::Pc},
        {'$', GC::Sc},      {'^', GC::Sk},      {0x007F, GC::Cc},   {0x00A0, GC::Zs},   {0x00AD, GC::Cf},
        {0x00B2, GC::No},   {0x01C5, GC::Lt},   {0x02B0, GC::Lm},   {0x0301, GC::Mn},   {0x0488, GC::Me},
        {0x0660, GC::Nd},   {0x0903, GC::Mc},   {0x16EE, GC::Nl},   {0x2028, GC::Zl},   {0x2029, GC::Zp},
        {0x200B, GC::Cf},   {0x00AB, GC::Pi},   {0x00BB, GC::Pf},   {0x00A9, GC::So},   {0x3007, GC::Nl},
        {0x4E00, GC::Lo},   {0x9FFF, GC::Lo},   {0xAC00, GC::Lo},   {0xD7A3, GC::Lo},   {0xD800, GC::Cs},
        {0xDFFF, GC::Cs},   {0xE000, GC::Co},   {0xF8FF, GC::Co},   {0xFFFD, GC::So},   {0xFFFF, GC::Cn},
        {0x0378, GC::Cn},   {0x1F600, GC::So},  {0x20000, GC::Lo},  {0xE0001, GC::Cf},  {0x10FFFD, GC::Co},
        {0x10FFFF, GC::Cn}, {0x110000, GC::Cn}, {0xFFFFFFFF, GC::Cn},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(general_category(c.c), c.cat) << std::hex << static_cast<unsigned>(c.c);
    }
}

TEST(Unicode, Predicates) {
    // Several C0 controls and the wider space characters count as white space.
    for (char32_t c : std::initializer_list<char32_t>{0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x200A, 0x2028,
                       0x2029, 0x202F, 0x205F, 0x3000}) {
        EXPECT_TRUE(is_white_space(c)) << std::hex << static_cast<unsigned>(c);
    }
    // Format characters that take no width are not white space.
    for (char32_t c : std::initializer_list<char32_t>{0x00, 0x08, 0x0E, 0x1C, 0x1F, 'a', 0x200B, 0xFEFF, 0x180E, 0x2060}) {
        EXPECT_FALSE(is_white_space(c)) << std::hex << static_cast<unsigned>(c);
    }
    for (char32_t c : std::initializer_list<char32_t>{'0', '9', 0x0660, 0x00BD, 0x2167, 0xFF15, 0x1D7CE}) EXPECT_TRUE(is_numeric(c));
    for (char32_t c : std::initializer_list<char32_t>{'a', '.', '+', 0x0041, 0x4E00}) EXPECT_FALSE(is_numeric(c));
    // Spaces and combining marks are printable.
    for (char32_t c : std::initializer_list<char32_t>{'a', ' ', 0x00A0, 0x4E00, 0x0301}) EXPECT_TRUE(is_printable(c));
    // Controls, the format character 0x00AD, surrogates, private use, unassigned points and
    // out-of-range values are not.
    for (char32_t c : std::initializer_list<char32_t>{0x00, 0x1F, 0x7F, 0x00AD, 0xD800, 0xE000, 0x0378, 0x110000}) EXPECT_FALSE(is_printable(c));
    // Nonspacing, spacing and enclosing marks all count as combining.
    for (char32_t c : std::initializer_list<char32_t>{0x0301, 0x0903, 0x0488, 0x20DD}) EXPECT_TRUE(is_combining_mark(c));
    // A modifier letter (Lm) is not a combining mark.
    for (char32_t c : std::initializer_list<char32_t>{'a', 0x02B0, 0x00B4}) EXPECT_FALSE(is_combining_mark(c));
}

TEST(Unicode, ToLower) {
    struct Case {
        std::string in;
        std::string out;
    };
    // Lowercasing can lengthen the text, since one code point may map to two. The final-sigma form
    // depends on context, with ignorable characters skipped on both sides. Invalid or truncated
    // sequences are copied unchanged, and an embedded NUL is kept.
    const Case cases[] = {
        {"", ""},
        {"Hello, WORLD 123", "hello, world 123"},
        {"\xc3\x80\xc3\x89\xc3\x9e", "\xc3\xa0\xc3\xa9\xc3\xbe"},           // ÀÉÞ
        {"\xc4\xb0", "i\xcc\x87"},                                           // İ -> i + U+0307
        {"I\xc4\xb0I", "ii\xcc\x87i"},
        {"\xc3\x9f", "\xc3\x9f"},                                            // ß stays
        {"\xe1\xba\x9e", "\xc3\x9f"},                                        // ẞ -> ß
        {"\xe2\x84\xaa", "k"},                                               // KELVIN SIGN
        {"\xe2\x84\xa6", "\xcf\x89"},                                        // OHM SIGN -> ω
        {"\xc7\x85", "\xc7\x86"},                                            // Dž -> dž
        {"\xd0\x90\xd0\xaf", "\xd0\xb0\xd1\x8f"},                            // АЯ
        {"\xf0\x90\x90\x80", "\xf0\x90\x90\xa8"},                            // Deseret 10400 -> 10428
        {"\xe1\xbe\x88", "\xe1\xbe\x80"},                                    // 1F88 -> 1F80
        // Final sigma: a cased letter before, none after.
        {"\xce\xa3", "\xcf\x83"},                                            // Σ alone
        {"\xce\x91\xce\xa3", "\xce\xb1\xcf\x82"},                            // ΑΣ -> ας
        {"\xce\x91\xce\xa3\xce\x91", "\xce\xb1\xcf\x83\xce\xb1"},            // ΑΣΑ -> ασα
        {"\xce\x91\xce\xa3 \xce\x91", "\xce\xb1\xcf\x82 \xce\xb1"},          // word end
        {"\xce\x91'\xce\xa3", "\xce\xb1'\xcf\x82"},                          // apostrophe is ignorable before
        {"\xce\x91\xce\xa3'\xce\x91", "\xce\xb1\xcf\x83'\xce\xb1"},          // ... and after
        {"\xce\xa3\xce\xa3", "\xcf\x83\xcf\x82"},                            // ΣΣ -> σς
        {"1\xce\xa3", "1\xcf\x83"},                                          // digit is not cased
        {"\xce\x91\xcc\x81\xce\xa3", "\xce\xb1\xcc\x81\xcf\x82"},            // combining mark between
        // Invalid bytes are kept as they are.
        {"A\xffZ", "a\xffz"},
        {"\xc3", "\xc3"},
        {"\xc4\xb0\xe2\x82", "i\xcc\x87\xe2\x82"},
        {std::string("A\0B", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(to_lower(c.in), c.out) << c.in;
    }
}

TEST(Unicode, DecodeUtf8) {
    struct Case {
        std::string text;
        char32_t cp;
        std::size_t length;
        bool valid;
    };
    // Every failure, whether a lone continuation byte, an overlong form, a surrogate, a value
    // above the maximum, a bad lead byte or truncation, gives 0xFFFD with length 1, so the caller
    // resumes at the next byte. Even empty input reports length 1.
    const Case cases[] = {
        {"a", 'a', 1, true},
        {"\xc3\xa9", 0xE9, 2, true},
        {"\xe2\x82\xac", 0x20AC, 3, true},
        {"\xf0\x9f\x98\x80", 0x1F600, 4, true},
        {"\xf4\x8f\xbf\xbf", 0x10FFFF, 4, true},
        {"\x80", 0xFFFD, 1, false},        // lone continuation
        {"\xc0\x80", 0xFFFD, 1, false},    // overlong
        {"\xc1\xbf", 0xFFFD, 1, false},
        {"\xe0\x80\x80", 0xFFFD, 1, false},
        {"\xf0\x80\x80\x80", 0xFFFD, 1, false},
        {"\xed\xa0\x80", 0xFFFD, 1, false},  // surrogate
        {"\xf4\x90\x80\x80", 0xFFFD, 1, false},
        {"\xf5\x80\x80\x80", 0xFFFD, 1, false},
        {"\xff", 0xFFFD, 1, false},
        {"\xe2\x82", 0xFFFD, 1, false},    // truncated
        {"\xe2(", 0xFFFD, 1, false},
        {"", 0xFFFD, 1, false},
    };
    for (const Case& c : cases) {
        Utf8Char ch = decode_utf8(c.text, 0);
        EXPECT_EQ(ch.code_point, c.cp) << c.text;
        EXPECT_EQ(ch.length, c.length) << c.text;
        EXPECT_EQ(ch.valid, c.valid) << c.text;
    }
    EXPECT_TRUE(is_valid_utf8("a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"));
    // NUL is valid UTF-8.
    EXPECT_TRUE(is_valid_utf8(std::string("\0", 1)));
    EXPECT_FALSE(is_valid_utf8("abc\xe2\x82"));
    // The encoded surrogate is rejected by the whole-string check too.
    EXPECT_FALSE(is_valid_utf8("\xed\xbf\xbf"));
}

TEST(Unicode, AppendUtf8RoundTrips) {
    // The values sit on each side of every boundary where the encoded length changes, plus the
    // maximum code point.
    for (char32_t c : std::initializer_list<char32_t>{0x00, 0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF}) {
        std::string s;
        append_utf8(s, c);
        Utf8Char ch = decode_utf8(s, 0);
        EXPECT_TRUE(ch.valid);
        EXPECT_EQ(ch.code_point, c);
        EXPECT_EQ(ch.length, s.size());
    }
    std::string s;
    // A surrogate and a value past the maximum each append the same three bytes.
    append_utf8(s, 0xD800);
    append_utf8(s, 0x110000);
    EXPECT_EQ(s, "\xef\xbf\xbd\xef\xbf\xbd");
}

TEST(TrimWhiteSpace, Cases) {
    struct Case {
        std::string in;
        std::string out;
    };
    // Only white space at the ends is removed, and inner spaces stay. Zero-width characters, NUL
    // and invalid bytes are not white space, so they stop trimming. A valid white-space sequence
    // after a bad lead byte is still trimmed. A lone continuation byte that matches the tail of a
    // white-space sequence is kept, because trimming from the end must find a real sequence start.
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {"abc", "abc"},
        {" \t\r\n\f\v abc \t\r\n\f\v", "abc"},
        {"a b", "a b"},
        {"\xc2\xa0x\xc2\x85", "x"},                              // NBSP, NEL
        {"\xe3\x80\x80x\xe2\x80\xa8\xe2\x80\xa9", "x"},          // ideographic space, LS, PS
        {"\xe2\x80\x8bx\xe2\x80\x8b", "\xe2\x80\x8bx\xe2\x80\x8b"},  // zero-width space is not white space
        {"\xef\xbb\xbfx", "\xef\xbb\xbfx"},                      // nor the byte-order mark
        {std::string("\0x\0", 3), std::string("\0x\0", 3)},
        {" \xff ", "\xff"},                                      // invalid bytes stay
        {" x\xe2\x80", "x\xe2\x80"},                             // truncated sequence at the end
        {"x\x80\x80\x80\x80 ", "x\x80\x80\x80\x80"},            // stray continuation bytes
        {"\xe2\x80 ", "\xe2\x80"},
        {"\xe2\xe2\x80\xa8", "\xe2"},                            // bad lead byte, then LS
        {"\xa8 ", "\xa8"},
        {"\xc2\xa0", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trim_white_space(c.in), c.out) << c.in;
    }
}

}  // namespace
}  // namespace korvo
