/*
 * Tests the low-level PDF syntax helpers: literal-string escaping, upper-case hex encoding, name
 * escaping and number formatting. Each test runs a table of cases and compares the exact output
 * string.
 */
#include "render/pdf/syntax.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace korvo {
namespace {

TEST(EscapePdfString, EscapesTheFiveCharactersAndNothingElse) {
    struct Case {
        std::string in;
        std::string out;
    };
    // Only '(', ')', '\', line feed and carriage return change. Tab, control bytes, UTF-8 bytes
    // and NUL pass through raw.
    const Case cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"a(b", "a\\(b"},
        {"(x)", "\\(x\\)"},
        {"back\\slash", "back\\\\slash"},
        // The backslashes added for the other characters stay single.
        {"\\(", "\\\\\\("},
        {"line\nfeed", "line\\nfeed"},
        {"carriage\rreturn", "carriage\\rreturn"},
        {"tab\tand\x01" "control", "tab\tand\x01" "control"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {std::string("nul\0byte", 8), std::string("nul\0byte", 8)},
    };
    for (const auto& c : cases) EXPECT_EQ(escape_pdf_string(c.in), c.out) << c.in;
}

TEST(HexEncodeUpper, TwoUpperCaseDigitsPerByte) {
    EXPECT_EQ(hex_encode_upper(""), "");
    // Each byte becomes exactly two digits, and the lower-case 0x7f in the input still comes out
    // as 7F.
    EXPECT_EQ(hex_encode_upper(std::string("\x00\x01\xAB\xFF\x7f", 5)), "0001ABFF7F");
    EXPECT_EQ(hex_encode_upper("Az"), "417A");
}

TEST(AppendPdfName, EscapesEveryByteOutsideTheRegularCharacters) {
    struct Case {
        std::string in;
        std::string out;
    };
    // The cases keep letters, digits, '-', '_' and '.' as they are. They turn space, '/', '#', the
    // delimiters, control bytes and bytes from 0x7F up into '#' plus two upper-case hex digits. An
    // empty name is a bare '/'.
    const Case cases[] = {
        {"DeviceRGB", "/DeviceRGB"},
        {"", "/"},
        {"Arial-Bold_1.2", "/Arial-Bold_1.2"},
        {"with space", "/with#20space"},
        {"a/b", "/a#2Fb"},
        {"x#y", "/x#23y"},
        {"()<>[]{}%", "/#28#29#3C#3E#5B#5D#7B#7D#25"},
        {"line\nend", "/line#0Aend"},
        {"caf\xC3\xA9", "/caf#C3#A9"},
        {std::string("n\0l", 3), "/n#00l"},
        {"\x7F", "/#7F"},
    };
    for (const auto& c : cases) {
        std::string out;
        append_pdf_name(out, c.in);
        EXPECT_EQ(out, c.out) << c.in;
    }
}

TEST(PdfNumbers, FixedAndShortestFormsWithNonFiniteAsZero) {
    struct Case {
        double v;
        int decimals;  // 0: shortest form
        std::string out;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN and ±infinity print as zero at the requested precision. Fixed form rounds (0.12345 →
    // 0.1235), and the shortest form drops trailing zeros (72.0 → 72).
    const Case cases[] = {
        {0.5, 3, "0.500"},     {1.0, 2, "1.00"},       {0.12345, 4, "0.1235"},
        {595.276, 0, "595.276"}, {841.89, 0, "841.89"}, {72.0, 0, "72"},
        {nan, 3, "0.000"},     {inf, 2, "0.00"},       {-inf, 0, "0"},
    };
    for (const auto& c : cases) {
        std::string out;
        if (c.decimals == 0) append_pdf_float(out, c.v);
        else append_pdf_fixed(out, c.v, c.decimals);
        EXPECT_EQ(out, c.out);
    }
}

}  // namespace
}  // namespace korvo
