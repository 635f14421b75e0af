/*
 * Exercises two pieces: AttributeReader, which a Parser hands out for its most recent start tag,
 * and unescape_attribute_value. The reader yields one attribute per next() call with its raw,
 * still-escaped value. Each call returns either an error string, an empty inner value at the end
 * of the tag, or a name and raw value, and reading may go on after an error.
 * unescape_attribute_value expands the five named references and decimal or hex character
 * references, and rejects everything else. The tests cover recovery after faults, finding repeated
 * names among large and consecutive tags, restarting a reader, and the reader's tie to the
 * parser's latest event.
 */
#include "core/xml/attributes.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/xml/parser.hpp"

namespace korvo::xml {
namespace {

// All attributes of the first start tag, as name=[raw] or !error, read to
// the end (reading goes on after a fault).
std::string read_all(std::string_view doc) {
    Parser parser(doc);
    auto ev = parser.next();
    if (!ev || ev->kind != EventKind::StartTag) return "no start tag";
    AttributeReader reader = parser.attributes();
    std::string out;
    // Caps the reads at 100 so that a reader which never reports the end cannot loop forever; the
    // "..." suffix then shows it.
    for (int guard = 0; guard < 100; ++guard) {
        auto a = reader.next();
        if (!out.empty()) out += ' ';
        if (!a) {
            // After a fault the reader has moved past the bad attribute, so the next call reads
            // on.
            out += "!" + a.error();
            continue;
        }
        // An empty inner value means the tag has no more attributes; "$" marks it.
        if (!*a) return out + "$";
        // raw_value is not unescaped, so "&amp;" appears exactly as written.
        out += std::string((*a)->name) + "=[" + std::string((*a)->raw_value) + "]";
    }
    return out + "...";
}

struct Case {
    const char* doc;
    const char* expected;
};

TEST(XmlAttributes, ReadOnDemand) {
    // How much is recovered after a fault depends on the fault. An unquoted value or a stray name
    // character resumes at the next attribute, so y=[2] and z=[3] are still read. A missing '=' or
    // missing white space after a value ends the tag.
    const Case cases[] = {
        {"<a>", "$"},
        {"<a/>", "$"},
        {"<a x='1' y=\"2\"/>", "x=[1] y=[2] $"},
        {"<a\n x = '1'\ty\n=\n\"a'b\" >", "x=[1] y=[a'b] $"},
        {"<fo:a xml:lang='en' xmlns:fo='u' fo:b='&amp;'>", "xml:lang=[en] xmlns:fo=[u] fo:b=[&amp;] $"},
        {"<a x=''>", "x=[] $"},
        // Faults, each followed by what can still be read.
        {"<a x='1' x='2' y='3'>", "x=[1] !expected each attribute name once in a tag, found 'x' again y=[3] $"},
        {"<a x=1 y='2'>", "!expected a quoted value for the attribute 'x', found '1' y=[2] $"},
        {"<a x y='2'>", "!expected '=' after the attribute name 'x', found 'y' $"},
        {"<a x>", "!expected '=' after the attribute name 'x', found the end of the tag $"},
        {"<a x=>", "!expected a quoted value for the attribute 'x', found the end of the tag $"},
        {"<a x='1'y='2'>", "!expected white space after the value of the attribute 'x', found 'y' $"},
        {"<a =\"1\" z='3'>", "!expected an attribute name, found '=' z=[3] $"},
        {"<a 'q'>", "!expected an attribute name, found \"'\" $"},
        {"<a / x='1'>", "!expected an attribute name, found '/' x=[1] $"},
    };
    for (const Case& c : cases) EXPECT_EQ(read_all(c.doc), c.expected) << c.doc;
}

TEST(XmlAttributes, RepeatedNameFoundAmongMany) {
    std::string doc = "<a";
    for (int i = 0; i < 200; ++i) doc += " n" + std::to_string(i) + "='v'";
    // This makes 202 attributes, n0 to n199 then n150 again and n200, so 201 are read and n150 is
    // the only fault.
    doc += " n150='again' n200='v'>";
    Parser parser(doc);
    ASSERT_TRUE(parser.next());
    AttributeReader reader = parser.attributes();
    int read = 0;
    std::string fault;
    for (;;) {
        auto a = reader.next();
        if (!a) {
            fault = a.error();
            continue;
        }
        if (!*a) break;
        ++read;
    }
    EXPECT_EQ(read, 201);
    EXPECT_EQ(fault, "expected each attribute name once in a tag, found 'n150' again");

    // Reading again starts over and forgets the names seen before.
    AttributeReader again = parser.attributes();
    auto first = again.next();
    ASSERT_TRUE(first && *first);
    // A fresh reader from the same parser starts at the first attribute again.
    EXPECT_EQ((*first)->name, "n0");
}

// Tags after a large one: the names of earlier tags do not count, and a
// repeat is still found among few or many names.
TEST(XmlAttributes, EachTagChecksItsOwnNames) {
    std::string many;
    for (int i = 0; i < 1000; ++i) many += " n" + std::to_string(i) + "='v'";
    std::string some;
    for (int i = 0; i < 40; ++i) some += " n" + std::to_string(i * 7) + "='v'";
    // Tags in order, with 40 names n0, n7, up to n273 in some. n21 (3 times 7) is already in some,
    // giving one repeat. many + many repeats all 1,000 names. The second some gives no fault,
    // which shows that names from earlier tags are forgotten.
    const std::string tags[] = {many, some, some + " n21='again'", many + many, " x='1' y='2' x='3'", some, ""};
    const int want[] = {0, 0, 1, 1000, 1, 0, 0};
    std::string doc;
    for (const std::string& t : tags) doc += "<a" + t + "/>";
    Parser parser(doc);
    for (std::size_t i = 0; i < std::size(tags); ++i) {
        auto ev = parser.next();
        ASSERT_TRUE(ev && ev->kind == EventKind::StartTag);
        AttributeReader reader = parser.attributes();
        int faults = 0;
        for (;;) {
            auto a = reader.next();
            if (!a) {
                ++faults;
                continue;
            }
            if (!*a) break;
        }
        EXPECT_EQ(faults, want[i]) << "tag " << i;
        // Each "<a.../>" is an empty-element tag, which the parser follows with an end-tag event.
        // That event must be consumed so the next call reaches the following start tag.
        ASSERT_TRUE(parser.next());  // its end tag
    }
}

TEST(XmlAttributes, OnlyTheLastStartTagHasAttributes) {
    Parser parser("<a x='1'>t</a>");
    ASSERT_TRUE(parser.next());
    ASSERT_TRUE(parser.next());  // the text
    // The parser's latest event is text, so the reader reports the end of the attributes at once.
    auto a = parser.attributes().next();
    ASSERT_TRUE(a);
    EXPECT_FALSE(*a);
}

TEST(XmlAttributes, Unescape) {
    struct U {
        const char* raw;
        const char* expected;  // the value, or "!" and the fault
    };
    // Only lowercase amp, lt, gt, quot and apos are accepted, and each is expanded once. Character
    // references take decimal digits or x/X with hex digits, and leading zeros are allowed.
    // Surrogates, values above the Unicode range, empty or negative numbers and stray digits are
    // rejected, with the whole reference quoted in the message.
    const U cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a&amp;b&lt;&gt;&quot;&apos;", "a&b<>\"'"},
        {"&amp;lt;", "&lt;"},
        {"&#65;&#x42;&#X43;&#x+44;&#0069;", "ABCDE"},
        {"&#x20AC;", "\xE2\x82\xAC"},
        {"&#x1F600;", "\xF0\x9F\x98\x80"},
        {"&nbsp;", "!expected a reference to amp, lt, gt, quot or apos, found '&nbsp;'"},
        {"&AMP;", "!expected a reference to amp, lt, gt, quot or apos, found '&AMP;'"},
        {"&;", "!expected a reference to amp, lt, gt, quot or apos, found '&;'"},
        {"a &amp b", "!expected ';' to end the reference '&amp b', found the end of the value"},
        {"&#xD800;", "!expected a character reference to a Unicode scalar value, found '&#xD800;'"},
        {"&#x110000;", "!expected a character reference to a Unicode scalar value, found '&#x110000;'"},
        {"&#;", "!expected a character reference to a Unicode scalar value, found '&#;'"},
        {"&#-1;", "!expected a character reference to a Unicode scalar value, found '&#-1;'"},
        {"&#12a;", "!expected a character reference to a Unicode scalar value, found '&#12a;'"},
    };
    for (const U& c : cases) {
        auto v = unescape_attribute_value(c.raw);
        const std::string got = v ? *v : "!" + v.error();
        EXPECT_EQ(got, c.expected) << c.raw;
    }
    auto nul = unescape_attribute_value("a&#0;b");
    ASSERT_TRUE(nul);
    // The expected string is built with an explicit length of 3, because a plain literal would
    // stop at the NUL and compare only "a".
    EXPECT_EQ(*nul, std::string("a\0b", 3));
}

}  // namespace
}  // namespace korvo::xml
