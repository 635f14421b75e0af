/*
 * Runs whole documents through parse_fo_document and compares one string per case: the tree drawn
 * by dump_tree, or "!" followed by the error text that users would see. read and run_cases are the
 * only path from document to assertion, so each table only lists input and expected output. The
 * tables cover how namespace declarations bind and go out of scope, which malformed or unusual
 * input is tolerated, how text is cut into runs and trimmed, where reference errors are located,
 * required attributes, element and id errors, and which fault is reported when several are
 * present.
 */
#include "core/tree/reader.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/properties/property_id.hpp"
#include "core/tree/tree_dump.hpp"

namespace korvo {
namespace {

#define FO_NS "http://www.w3.org/1999/XSL/Format"
// Single quotes around the value let the declaration sit inside the double-quoted C++ literals of
// the cases.
#define NS "xmlns:fo='" FO_NS "'"

// The tree's picture, or "!" and the error's display text.
std::string read(std::string_view doc) {
    Result<FoTree> tree = parse_fo_document(doc);
    // The "!" cannot be mistaken for a picture, which starts with an element name or a quote, or
    // is empty.
    if (!tree) return std::string("!").append(fmt_conversion_error(tree.error()));
    return testing::dump_tree(*tree);
}

struct Case {
    const char* doc;
    const char* expected;
};

void run_cases(std::span<const Case> cases) {
    // EXPECT rather than ASSERT, so every row of a table runs and each failure names its own
    // document.
    for (const Case& c : cases) EXPECT_EQ(read(c.doc), c.expected) << c.doc;
}

TEST(ReadFoDocument, Namespaces) {
    // Unprefixed names need a default declaration: with none the first document is empty, and with
    // one the text ' x ' becomes 'x'. A declaration's value is unescaped before it is compared, so
    // a character reference in it still binds. An empty default declaration unbinds the inner
    // block, which leaves only "root". A declaration after a malformed attribute on a foreign
    // element is still read, so the fo:block below it is kept.
    const Case cases[] = {
        {"<root><block>x</block></root>", ""},
        {"<root xmlns='" FO_NS "'><block> x </block></root>", "root(block('x'))"},
        {"<fo:root " NS "><fo:block>a</fo:block></fo:root>", "root(block('a'))"},
        // A declaration holds for its element and what is inside it only.
        {"<fo:root><fo:block " NS ">t</fo:block><fo:block>u</fo:block></fo:root>", "block('t')"},
        {"<x><fo:block " NS ">a</fo:block><fo:block>b</fo:block></x>", "block('a')"},
        // An inner declaration hides the outer one until its end tag; text in
        // a foreign element still goes to the open formatting object.
        {"<root xmlns='" FO_NS "'><block>a<b xmlns='urn:x'><block>hidden</block></b>c</block>"
         "<block>d</block></root>",
         "root(block('a' 'hidden' 'c') block('d'))"},
        {"<fo:root " NS "><fo:block " "xmlns:fo='urn:x'><fo:block>x</fo:block></fo:block>"
         "<fo:block>y</fo:block></fo:root>",
         "root(block('y'))"},
        // Unbound prefixes, other namespaces and near misses are foreign.
        {"<fo:root " NS "><fo:block><x:y a='1'>t</x:y></fo:block></fo:root>", "root(block('t'))"},
        {"<fo:root xmlns:fo='" FO_NS "/'/>", ""},
        {"<fo:root xmlns:fo='http://www.w3.org/1999/xsl/format'/>", ""},
        {"<f:root xmlnsf='" FO_NS "'/>", ""},
        {"<root xmlns='" FO_NS "'><block xmlns=''><block>x</block></block></root>", "root"},
        // "xmlns:" binds the empty prefix, the default namespace.
        {"<root xmlns:='" FO_NS "'><block>a</block></root>", "root(block('a'))"},
        // Declaration values are unescaped; unreadable ones are passed over.
        {"<fo:root xmlns:fo='http&#58;//www.w3.org/1999/XSL/Format'/>", "root"},
        {"<fo:root xmlns:fo='" FO_NS "&bad;'/>", ""},
        {"<x y=1 xmlns:fo='" FO_NS "'><fo:block/></x>", "block"},
        // The same name in another namespace is foreign, not an error.
        {"<x:title xmlns:x='urn:x'/>", ""},
    };
    // The array converts to std::span<const Case> with its own length.
    run_cases(cases);
}

TEST(ReadFoDocument, Leniencies) {
    const Case cases[] = {
        {"", ""},
        {"<fo:root " NS "><fo:page-sequence master-reference='m'><fo:flow flow-name='b'><fo:block>a",
         "root(page-sequence(flow(block('a'))))"},
        {"<fo:block " NS ">a</fo:block><fo:block " NS ">b</fo:block>", "block('a') | block('b')"},
        {"\xEF\xBB\xBF<?xml version='1.0'?><!-- a -- b --><?pi x?><!DOCTYPE fo:root [<!ENTITY e 'x'>]>"
         "<fo:root " NS "/>",
         "root"},
        // The document type declaration is skipped: its entities do not exist.
        {"<!DOCTYPE r [<!ENTITY e 'x'>]><fo:block " NS ">\n&e;</fo:block>",
         "!Entity resolution error at line 2, column 4: Unknown entity: &e;"},
        {"before<fo:block " NS "/>after", "block"},
        {"<fo:block " NS "><fo:inline/>x<fo:inline/></fo:block>", "block(inline 'x' inline)"},
        // No content model is checked.
        {"<fo:block " NS "><fo:root/><fo:page-sequence master-reference='m'/></fo:block>",
         "block(root page-sequence)"},
    };
    run_cases(cases);
}

TEST(ReadFoDocument, TextRuns) {
    // Comments, processing instructions and CDATA sections split text into separate runs, so 'a'
    // to 'e' come out as five runs. References are expanded once, so "&amp;lt;" gives "&lt;". In
    // these cases text is kept under block, inline, basic-link, bookmark-title, marker and
    // footnote-body, and dropped under root, flow, table-cell, list-item-body, page-sequence and
    // wrapper. A kept child inside a parent that drops text still keeps its own.
    const Case cases[] = {
        {"<fo:block " NS ">fish &amp; chips</fo:block>", "block('fish & chips')"},
        {"<fo:block " NS "> a <fo:inline> b </fo:inline> c </fo:block>", "block('a' inline('b') 'c')"},
        {"<fo:block " NS ">  \n\t </fo:block>", "block"},
        {"<fo:block " NS ">a<!-- c -->b<?p?>c<![CDATA[d]]>e</fo:block>", "block('a' 'b' 'c' 'd' 'e')"},
        // Unicode white space is trimmed after expansion; inner blanks stay.
        {"<fo:block " NS ">&#xA0;x &#x3000; y\xE2\x80\x83</fo:block>", "block('x \xE3\x80\x80 y')"},
        {"<fo:block " NS ">&#32;&#10;</fo:block>", "block"},
        {"<fo:block " NS ">&amp;lt;</fo:block>", "block('&lt;')"},
        // CDATA is taken as it stands: untrimmed, unexpanded; empty is dropped.
        {"<fo:block " NS "><![CDATA[ a &amp; ]]></fo:block>", "block(' a &amp; ')"},
        {"<fo:block " NS "><![CDATA[]]></fo:block>", "block"},
        // Only some kinds keep text.
        {"<fo:flow " NS " flow-name='b'>x<fo:block>kept</fo:block>y</fo:flow>", "flow(block('kept'))"},
        {"<fo:root " NS "><fo:basic-link>l</fo:basic-link><fo:bookmark-title>t</fo:bookmark-title>"
         "<fo:marker marker-class-name='m'>m</fo:marker><fo:footnote-body>f</fo:footnote-body>"
         "<fo:inline>i</fo:inline></fo:root>",
         "root(basic-link('l') bookmark-title('t') marker('m') footnote-body('f') inline('i'))"},
        {"<fo:root " NS ">r<fo:table-cell>c</fo:table-cell><fo:list-item-body>b</fo:list-item-body>"
         "<fo:page-sequence master-reference='m'>p</fo:page-sequence><fo:wrapper>w</fo:wrapper></fo:root>",
         "root(table-cell list-item-body page-sequence wrapper)"},
    };
    run_cases(cases);
}

TEST(ReadFoDocument, ReferenceErrorsInText) {
    const Case cases[] = {
        {"<fo:block " NS ">\n  a &nbsp; b\n</fo:block>",
         "!Entity resolution error at line 2, column 13: Unknown entity: &nbsp;"},
        {"<fo:block " NS ">\nx & y</fo:block>",
         "!Entity resolution error at line 2, column 6: Unterminated entity reference: & y"},
        {"<fo:block " NS ">\n&#xD800;</fo:block>",
         "!Entity resolution error at line 2, column 9: Invalid hexadecimal character reference: #xD800"},
        {"<fo:block " NS ">\n&#;</fo:block>",
         "!Entity resolution error at line 2, column 4: Invalid decimal character reference: #"},
        {"<fo:block " NS ">\n&AMP;</fo:block>",
         "!Entity resolution error at line 2, column 6: Unknown entity: &AMP;"},
        // Columns count characters, not bytes.
        {"<fo:block " NS ">\n\xC3\xA9\xC3\xA9&x;</fo:block>",
         "!Entity resolution error at line 2, column 6: Unknown entity: &x;"},
        // Text that would be dropped is still checked.
        {"<x>\n&bogus;</x>", "!Entity resolution error at line 2, column 8: Unknown entity: &bogus;"},
        {"<fo:flow " NS " flow-name='b'>\n&bogus;</fo:flow>",
         "!Entity resolution error at line 2, column 8: Unknown entity: &bogus;"},
    };
    run_cases(cases);
}

TEST(ReadFoDocument, MissingRequiredAttributes) {
    // Only the unprefixed attribute name counts, so fo:flow-name on a flow still reports flow-name
    // as missing. Messages name the element without its prefix.
    const Case cases[] = {
        {"<fo:simple-page-master " NS "/>",
         "!Missing required attribute master-name on element simple-page-master"},
        {"<fo:conditional-page-master-reference " NS "/>",
         "!Missing required attribute master-reference on element conditional-page-master-reference"},
        {"<fo:page-sequence " NS "/>", "!Missing required attribute master-reference on element page-sequence"},
        {"<fo:flow " NS "/>", "!Missing required attribute flow-name on element flow"},
        {"<fo:flow " NS " fo:flow-name='b'/>", "!Missing required attribute flow-name on element flow"},
        {"<fo:static-content " NS "/>", "!Missing required attribute flow-name on element static-content"},
        {"<fo:external-graphic " NS "/>", "!Missing required attribute src on element external-graphic"},
        {"<fo:page-number-citation " NS "/>", "!Missing required attribute ref-id on element page-number-citation"},
        {"<fo:marker " NS "/>", "!Missing required attribute marker-class-name on element marker"},
        {"<fo:retrieve-marker " NS "/>",
         "!Missing required attribute retrieve-class-name on element retrieve-marker"},
        // Optional ones default.
        {"<fo:root " NS "><fo:page-number-citation-last/><fo:page-sequence-master/><fo:color-profile/></fo:root>",
         "root(page-number-citation-last page-sequence-master color-profile)"},
    };
    run_cases(cases);
}

TEST(ReadFoDocument, ElementAndIdErrors) {
    // Node ids count in document order. In the first case the root is 0 and the blocks are 1, 2
    // and 3, so 'a' was first used by node 1 and reused at node 3. An empty id is still an id: the
    // two top-level blocks are nodes 0 and 1. Element names are case-sensitive, and "fo:" with
    // nothing after it reports an empty name.
    const Case cases[] = {
        {"<fo:root " NS "><fo:block id='a'/><fo:block id='b'/><fo:block id='a'/></fo:root>",
         "!Duplicate ID 'a': already used by node 1 (attempted reuse at node 3)"},
        {"<fo:block " NS " id=''/><fo:block " NS " id=''/>",
         "!Duplicate ID '': already used by node 0 (attempted reuse at node 1)"},
        {"<fo:title " NS "/>", "!Invalid element: Unknown FO element: title"},
        {"<fo:Block " NS "/>", "!Invalid element: Unknown FO element: Block"},
        {"<fo:root " NS "><fo:single-page-master-reference/></fo:root>",
         "!Invalid element: Unknown FO element: single-page-master-reference"},
        {"<fo: " NS "/>", "!Invalid element: Unknown FO element: "},
        // Ids of foreign elements are no ids.
        {"<fo:root " NS "><x id='a'/><fo:block id='a'/></fo:root>", "root(block)"},
    };
    run_cases(cases);
}

TEST(ReadFoDocument, TheFirstErrorWins) {
    const Case cases[] = {
        // Property validation comes before the element's own checks.
        {"<fo:bogus " NS " column-count='0'/>",
         "!Property validation error for column-count: Integer(0) - Value 0 is out of range (must be 1-255) "
         "Suggestion: Column count must be between 1 and 255 columns"},
        {"<fo:flow " NS " column-count='0'/>",
         "!Property validation error for column-count: Integer(0) - Value 0 is out of range (must be 1-255) "
         "Suggestion: Column count must be between 1 and 255 columns"},
        // Lists that are released are validated all the same.
        {"<fo:root " NS " text-align='Left'/>",
         "!Property validation error for text-align: String(\"Left\") - 'Left' is not a valid value "
         "Suggestion: Use one of: start, end, center, justify, left, right"},
        // The element is checked before its id.
        {"<fo:root " NS "><fo:block id='a'/><fo:bogus id='a'/></fo:root>",
         "!Invalid element: Unknown FO element: bogus"},
        // Attributes are read before anything else, located past the tag.
        {"<fo:bogus " NS " id='a' id='b'/>",
         "!XML parsing error at line 1, column 71: Attribute parsing error: expected each attribute name once in a tag, found 'id' again"},
        {"<fo:block " NS "\n xmlnsq='1' xmlnsq='2'>",
         "!XML parsing error at line 2, column 24: Attribute parsing error: expected each attribute name once in a tag, found 'xmlnsq' again"},
        {"<fo:block " NS " a=1>", "!XML parsing error at line 1, column 60: Attribute parsing error: "
                                  "expected a quoted value for the attribute 'a', found '1'"},
        {"<fo:block " NS "\nid='&nbsp;'>",
         "!XML parsing error at line 2, column 13: Attribute value decode error: expected a reference to amp, "
         "lt, gt, quot or apos, found '&nbsp;'"},
        // Foreign elements outside captured content: attributes are not read.
        {"<x a='1' a='2'/><y b=1/><fo:block " NS "/>", "block"},
        // Faults of the markup itself.
        {"<fo:block " NS ">a</fo:inline>",
         "!XML parsing error at line 1, column 57: XML parsing error: expected the end tag 'fo:block', "
         "found the end tag 'fo:inline'"},
        {"<fo:block " NS ">\n<!-- open", "!XML parsing error at line 2, column 10: XML parsing error: "
                                         "expected '-->' to close the comment, found the end of the input"},
        {"</fo:block>", "!XML parsing error at line 1, column 1: XML parsing error: expected a start tag or the "
                        "end of the input (no element is open), found the end tag 'fo:block'"},
    };
    run_cases(cases);
}

}  // namespace
}  // namespace korvo
