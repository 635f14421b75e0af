/*
 * Drives the XML pull parser: each next() call yields one event or an error carrying a byte
 * offset, and locate turns that offset into a line and a character column. trace flattens a whole
 * document into one line, so a table can check event order, content and the first error at once.
 * The cases show that an empty-element tag yields a start and an end event, and that text is
 * trimmed of XML white space but keeps its references. They also show that unfinished documents
 * end without error, and that errors and end of input repeat. Further tests cover shortened names
 * in messages, nesting depth without recursion, and event offsets.
 */
#include "core/xml/parser.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/xml/location.hpp"
#include "types/error.hpp"

namespace korvo::xml {
namespace {

// Every event of a document as one line of text: start tags show their
// content as written (with "/" after an empty-element tag), text and other
// events their content in brackets; a failure ends the line with its
// position and description.
std::string trace(std::string_view doc) {
    Parser parser(doc);
    std::string out;
    // Caps the events at 1,000 so a parser that never reaches the end cannot hang the test; "..."
    // marks that case.
    for (int guard = 0; guard < 1000; ++guard) {
        auto ev = parser.next();
        if (!ev) {
            // The error holds a byte offset; locate counts characters for the column and treats CR
            // LF as one line break.
            const SourceLocation at = locate(doc, ev.error().offset);
            out += "error " + std::to_string(at.line) + ":" + std::to_string(at.column) + " " +
                   ev.error().message;
            return out;
        }
        auto add = [&](std::string_view a, std::string_view b = {}, std::string_view c = {}) {
            out.append(a).append(b).append(c);
        };
        switch (ev->kind) {
            // content is everything between '<' and the closing '>' or "/>", as written: for "<a
            // x='1' />" it is "a x='1' ". The ternary restores the right closing.
            case EventKind::StartTag: add("<", ev->content, ev->empty_element ? "/>" : ">"); break;
            case EventKind::EndTag: add("</", ev->name, ">"); break;
            case EventKind::Text: add("T[", ev->content, "]"); break;
            case EventKind::CData: add("CD[", ev->content, "]"); break;
            case EventKind::Comment: add("C[", ev->content, "]"); break;
            case EventKind::ProcessingInstruction:
                // For a processing instruction, name is the target and content is the rest after
                // it, leading space included, as in "PI[pi| some data]".
                add("PI[", ev->name, "|");
                add(ev->content, "]");
                break;
            case EventKind::XmlDeclaration: add("XD"); break;
            case EventKind::Declaration: add("D[", ev->name, "]"); break;
            // Returns at once, so repeated end-of-input events never reach the guard.
            case EventKind::EndOfInput: return out + "$";
        }
    }
    return out + "...";
}

struct Case {
    const char* doc;
    const char* expected;
};

TEST(XmlParser, EventsOfWellFormedAndLenientDocuments) {
    // A DOCTYPE is reported by name only; "]>" inside its quoted entity value, comment or
    // processing instruction does not end it. A byte-order mark counts only as the first bytes of
    // the document; later it is ordinary text. Unfinished input such as "<a><b>text" ends with "$"
    // and no error.
    const Case cases[] = {
        {"", "$"},
        {"<a/>", "<a/></a>$"},
        {"<a x='1' />", "<a x='1' /></a>$"},
        {"<a  b=\"x>y\"\n>t</a >", "<a  b=\"x>y\"\n>T[t]</a>$"},
        // Text is trimmed of XML white space; white space alone is dropped.
        {"<a> \t\r\n x  y \n</a>", "<a>T[x  y]</a>$"},
        {"<a>\n  <b/>\n</a>", "<a><b/></b></a>$"},
        // References stay as written in text.
        {"<a>x &amp; &nbsp; &#65;</a>", "<a>T[x &amp; &nbsp; &#65;]</a>$"},
        // Unicode white space is not XML white space.
        {"<a>\xC2\xA0x\xC2\xA0</a>", "<a>T[\xC2\xA0x\xC2\xA0]</a>$"},
        {"<?xml version=\"1.0\"?><a/>", "XD<a/></a>$"},
        {"<?pi some data?>", "PI[pi| some data]$"},
        {"<?xml-stylesheet href='a'?>", "PI[xml-stylesheet| href='a']$"},
        {"<!-- a -- b --><a/>", "C[ a -- b ]<a/></a>$"},
        {"<a><![CDATA[ <x> &amp; ]]></a>", "<a>CD[ <x> &amp; ]</a>$"},
        {"<!DOCTYPE a [<!ENTITY e \"]>\"><!-- ]> --><?p ]>?>]><a/>", "D[DOCTYPE]<a/></a>$"},
        {"<!DOCTYPE a SYSTEM 'x>y'>", "D[DOCTYPE]$"},
        // A byte-order mark is skipped only at the very start.
        {"\xEF\xBB\xBF<a/>", "<a/></a>$"},
        {"x\xEF\xBB\xBF", "T[x\xEF\xBB\xBF]$"},
        // Unfinished documents, several top-level elements, text outside.
        {"<a><b>text", "<a><b>T[text]$"},
        {"t<a/>u<b/>v", "T[t]<a/></a>T[u]<b/></b>T[v]$"},
        {"<fo:block xmlns:fo='u'>x</fo:block>", "<fo:block xmlns:fo='u'>T[x]</fo:block>$"},
        {"<a>x>y</a>", "<a>T[x>y]</a>$"},
        // '<' inside a quoted value; names of non-ASCII characters; "]]>"
        // in text is not checked.
        {"<a b='<'/>", "<a b='<'/></a>$"},
        {"<\xC3\xA9 x='1'>]]></\xC3\xA9>", "<\xC3\xA9 x='1'>T[]]>]</\xC3\xA9>$"},
        // Empty sections, and a CDATA section whose content ends in ']'.
        {"<!----><?x?><?xml?>", "C[]PI[x|]XD$"},
        {"<a><![CDATA[]]><![CDATA[x]]]></a>", "<a>CD[]CD[x]]</a>$"},
    };
    for (const Case& c : cases) EXPECT_EQ(trace(c.doc), c.expected) << c.doc;
}

TEST(XmlParser, TextKeepsNulCharacters) {
    // The length 10 is given explicitly because the literal holds a NUL, which a plain C-string
    // constructor would stop at.
    const std::string doc("<a>x\0y</a>", 10);
    EXPECT_EQ(trace(doc), std::string("<a>T[x\0y]</a>$", 14));
}

TEST(XmlParser, Errors) {
    const Case cases[] = {
        {"<", "error 1:2 expected an element name after '<', found the end of the input"},
        {"a < b", "T[a]error 1:4 expected an element name after '<', found a space"},
        {"<1a/>", "error 1:2 expected an element name after '<', found '1'"},
        {"<a=b>", "error 1:3 expected white space, '/>' or '>' after the element name 'a', found '='"},
        {"<a x='1'", "error 1:9 expected '>' to close the start tag 'a', found the end of the input"},
        {"<a x='1>", "error 1:9 expected the closing quote of an attribute value in the start tag 'a', "
                     "found the end of the input"},
        {"<a\n<b>", "error 2:1 expected '>' to close the start tag 'a', found '<'"},
        {"<a></b>", "<a>error 1:4 expected the end tag 'a', found the end tag 'b'"},
        {"<a></a></a>", "<a></a>error 1:8 expected a start tag or the end of the input (no element is open), found the end tag 'a'"},
        {"</a>", "error 1:1 expected a start tag or the end of the input (no element is open), found the end tag 'a'"},
        {"<a></a x>", "<a>error 1:8 expected '>' to close the end tag 'a', found 'x'"},
        {"<a></a", "<a>error 1:7 expected '>' to close the end tag 'a', found the end of the input"},
        {"<a></ a>", "<a>error 1:6 expected an element name after '</', found a space"},
        {"<!-- x ->", "error 1:10 expected '-->' to close the comment, found the end of the input"},
        {"<!-->", "error 1:6 expected '-->' to close the comment, found the end of the input"},
        {"<![CDATA[x]>", "error 1:13 expected ']]>' to close the CDATA section, found the end of the input"},
        {"<!DOCTYPE a [ <!ELEMENT a ANY>", "error 1:31 expected ']' to close the declaration 'DOCTYPE', "
                                           "found the end of the input"},
        {"<!DOCTYPE a", "error 1:12 expected '>' to close the declaration 'DOCTYPE', found the end of the input"},
        {"<!x", "error 1:4 expected '>' to close the declaration 'x', found the end of the input"},
        {"<!-x>", "error 1:3 expected '--', '[CDATA[' or a declaration name after '<!', found '-'"},
        {"<?x y", "error 1:6 expected '?>' to close the processing instruction 'x', found the end of the input"},
        {"<? x?>", "error 1:3 expected a processing-instruction target after '<?', found a space"},
        {"<?a$?>", "error 1:4 expected white space or '?>' after the processing-instruction target 'a', found '$'"},
        // Columns count characters, and CR LF is one line break.
        {"\xC3\xA9\xC3\xA9<", "T[\xC3\xA9\xC3\xA9]error 1:4 expected an element name after '<', found the end of the input"},
        {"\r\n\r\n<a></b>", "<a>error 3:4 expected the end tag 'a', found the end tag 'b'"},
        {"\r\r<a></b>", "<a>error 3:4 expected the end tag 'a', found the end tag 'b'"},
        {"<a>\x01<\x01", "<a>T[\x01]error 1:6 expected an element name after '<', found U+0001"},
        // Each construct cut short right after its opening.
        {"<a", "error 1:3 expected '>' to close the start tag 'a', found the end of the input"},
        {"<a/", "error 1:4 expected '>' to close the start tag 'a', found the end of the input"},
        {"<a\x01>", "error 1:3 expected white space, '/>' or '>' after the element name 'a', found U+0001"},
        {"<a></", "<a>error 1:6 expected an element name after '</', found the end of the input"},
        {"<?", "error 1:3 expected a processing-instruction target after '<?', found the end of the input"},
        {"<?x", "error 1:4 expected '?>' to close the processing instruction 'x', found the end of the input"},
        {"<?x?", "error 1:4 expected white space or '?>' after the processing-instruction target 'x', found '?'"},
        {"<?x ?", "error 1:6 expected '?>' to close the processing instruction 'x', found the end of the input"},
        {"<!", "error 1:3 expected '--', '[CDATA[' or a declaration name after '<!', found the end of the input"},
        {"<!--->", "error 1:7 expected '-->' to close the comment, found the end of the input"},
        {"<![CDATA[", "error 1:10 expected ']]>' to close the CDATA section, found the end of the input"},
        {"<![CDAT[x]]>", "error 1:3 expected '--', '[CDATA[' or a declaration name after '<!', found '['"},
        {"<!\xFF>", "error 1:3 expected '--', '[CDATA[' or a declaration name after '<!', found the byte 0xFF"},
    };
    for (const Case& c : cases) EXPECT_EQ(trace(c.doc), c.expected) << c.doc;
}

TEST(XmlParser, ErrorRepeatsAndEndOfInputRepeats) {
    Parser broken("</a>");
    ASSERT_FALSE(broken.next());
    auto again = broken.next();
    ASSERT_FALSE(again);
    // After a failure the same error comes back on each later call rather than the parser going
    // on.
    EXPECT_EQ(again.error().message, "expected a start tag or the end of the input (no element is open), found the end tag 'a'");

    Parser done("<a/>");
    // The two events of "<a/>": its start tag and the end tag that follows it.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(done.next());
    for (int i = 0; i < 2; ++i) {
        auto ev = done.next();
        ASSERT_TRUE(ev);
        EXPECT_EQ(ev->kind, EventKind::EndOfInput);
    }
}

TEST(XmlParser, LongNamesAreShortenedInMessages) {
    const std::string name(100, 'n');
    // The name is cut to 64 characters plus "...". The column is 103 because "<", the
    // 100-character name and ">" fill columns 1 to 102, so the bad end tag starts at 103.
    EXPECT_EQ(trace("<" + name + "></b>"),
              "<" + name + ">error 1:103 expected the end tag '" + std::string(64, 'n') +
                  "...', found the end tag 'b'");
}

TEST(XmlParser, DeepNestingNeedsNoRecursion) {
    constexpr int kDepth = 1'000'000;
    std::string doc;
    // Each level takes exactly 7 bytes, 3 for "<a>" and 4 for "</a>", so one reservation holds the
    // whole document.
    doc.reserve(kDepth * 7);
    for (int i = 0; i < kDepth; ++i) doc += "<a>";
    for (int i = 0; i < kDepth; ++i) doc += "</a>";
    Parser parser(doc);
    std::size_t starts = 0, ends = 0, max_depth = 0;
    for (;;) {
        auto ev = parser.next();
        ASSERT_TRUE(ev);
        if (ev->kind == EventKind::EndOfInput) break;
        if (ev->kind == EventKind::StartTag) ++starts;
        if (ev->kind == EventKind::EndTag) ++ends;
        // depth() counts open elements; it peaks at kDepth right after the last start tag.
        max_depth = std::max(max_depth, parser.depth());
    }
    EXPECT_EQ(starts, static_cast<std::size_t>(kDepth));
    EXPECT_EQ(ends, static_cast<std::size_t>(kDepth));
    EXPECT_EQ(max_depth, static_cast<std::size_t>(kDepth));
}

TEST(XmlParser, EventOffsets) {
    const std::string_view doc = "<a x='1'>  t u </a><b/>";
    Parser p(doc);
    auto a = p.next();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->begin, 0u);
    // end is exclusive: "<a x='1'>" fills bytes 0 to 8.
    EXPECT_EQ(a->end, 9u);
    auto t = p.next();
    ASSERT_TRUE(t);
    // The text event's offsets cover the trimmed text only, without the surrounding blanks.
    EXPECT_EQ(doc.substr(t->begin, t->end - t->begin), "t u");
    auto ea = p.next();
    ASSERT_TRUE(ea);
    EXPECT_EQ(ea->begin, 15u);
    EXPECT_EQ(ea->end, 19u);
    auto b = p.next();
    auto eb = p.next();
    ASSERT_TRUE(b && eb);
    EXPECT_EQ(eb->kind, EventKind::EndTag);
    EXPECT_EQ(eb->name, "b");
    // The end event produced for the empty-element tag "<b/>" at bytes 19 to 22 begins just past
    // it, at 23.
    EXPECT_EQ(eb->begin, 23u);
}

}  // namespace
}  // namespace korvo::xml
