// Foreign markup inside instream-foreign-object, the document language, and
// the links between property lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tree/reader.hpp"
#include "core/tree/tree_dump.hpp"

namespace korvo {
namespace {

#define FO_NS "http://www.w3.org/1999/XSL/Format"
#define NS "xmlns:fo='" FO_NS "'"

FoTree must_read(std::string_view doc) {
    Result<FoTree> tree = parse_fo_document(doc);
    EXPECT_TRUE(tree) << fmt_conversion_error(tree.error());
    return tree ? std::move(*tree) : FoTree{};
}

std::string captured(const FoTree& tree, NodeId id) {
    if (id >= tree.nodes.size()) return "no node";
    const auto* f = tree.nodes[id].data.fields_as<InstreamForeignObjectFields>();
    return std::string(f ? f->content : "not an instream-foreign-object");
}

TEST(ReadForeignMarkup, Capture) {
    struct Case {
        const char* doc;
        const char* tree;
        NodeId object;
        const char* content;
    };
    const Case cases[] = {
        // Start tags as written, empty-element tags as start and end tag.
        {"<fo:instream-foreign-object " NS "><svg:svg xmlns:svg='urn:svg'  width=\"10\"><svg:rect/>"
         "</svg:svg></fo:instream-foreign-object>",
         "instream-foreign-object", 0,
         "<svg:svg xmlns:svg='urn:svg'  width=\"10\"><svg:rect></svg:rect></svg:svg>"},
        // Text inside is trimmed and expanded, not escaped again; CDATA,
        // comments and processing instructions are dropped; a faulty
        // reference drops its text only.
        {"<fo:instream-foreign-object " NS "><m> a &amp; b &lt;c&gt; <![CDATA[z]]><!--c--><?p?>"
         "<n>&nbsp;</n>&#65;</m></fo:instream-foreign-object>",
         "instream-foreign-object", 0, "<m>a & b <c><n></n>A</m>"},
        // Formatting objects inside captured content are markup only; the
        // attributes of captured elements are not read.
        {"<fo:instream-foreign-object " NS "><x a='1' a='2'><fo:block id='q' column-count='0'>t</fo:block>"
         "</x></fo:instream-foreign-object>",
         "instream-foreign-object", 0, "<x a='1' a='2'><fo:block id='q' column-count='0'>t</fo:block></x>"},
        // Several foreign elements directly inside are captured one after the other;
        // text directly inside is dropped.
        {"<fo:instream-foreign-object " NS "><a/>text<b/></fo:instream-foreign-object>",
         "instream-foreign-object", 0, "<a></a><b></b>"},
        // A formatting object directly inside becomes a child and its end tag
        // stores the capture; foreign content after it is ignored.
        {"<fo:instream-foreign-object " NS "><a/><fo:block>t</fo:block><b/></fo:instream-foreign-object>",
         "instream-foreign-object(block('t'))", 0, "<a></a>"},
        // An inner object restarts the capture; the outer one stays empty.
        {"<fo:instream-foreign-object " NS "><a/><fo:instream-foreign-object><b/></fo:instream-foreign-object>"
         "<c/></fo:instream-foreign-object>",
         "instream-foreign-object(instream-foreign-object)", 0, ""},
        {"<fo:instream-foreign-object " NS "><a/><fo:instream-foreign-object><b/></fo:instream-foreign-object>"
         "<c/></fo:instream-foreign-object>",
         "instream-foreign-object(instream-foreign-object)", 1, "<b></b>"},
        // A capture still pending at the end of the input is discarded.
        {"<fo:instream-foreign-object " NS "><a>x</a>", "instream-foreign-object", 0, ""},
        {"<fo:instream-foreign-object " NS "><a>x", "instream-foreign-object", 0, ""},
        // Without an object, foreign elements are skipped.
        {"<fo:block " NS "><a/></fo:block>", "block", 0, "not an instream-foreign-object"},
        // An object without foreign content stays empty.
        {"<fo:instream-foreign-object " NS "/>", "instream-foreign-object", 0, ""},
        // The block whose end tag stores the capture keeps none of it.
        {"<fo:instream-foreign-object " NS "><a/><fo:block>t</fo:block><b/></fo:instream-foreign-object>",
         "instream-foreign-object(block('t'))", 1, "not an instream-foreign-object"},
        // The object's end tag ends the capture: foreign elements after it are
        // skipped, and later end tags leave the stored markup alone.
        {"<fo:block " NS "><fo:instream-foreign-object><a/></fo:instream-foreign-object><c/></fo:block>",
         "block(instream-foreign-object)", 1, "<a></a>"},
        // Objects one after the other each keep their own markup.
        {"<fo:block " NS "><fo:instream-foreign-object><a/></fo:instream-foreign-object>"
         "<fo:instream-foreign-object><b/></fo:instream-foreign-object></fo:block>",
         "block(instream-foreign-object instream-foreign-object)", 2, "<b></b>"},
    };
    for (const Case& c : cases) {
        const FoTree tree = must_read(c.doc);
        EXPECT_EQ(testing::dump_tree(tree), c.tree) << c.doc;
        EXPECT_EQ(captured(tree, c.object), c.content) << c.doc;
    }
}

// Read child by child, each child of the root is released once the sink has
// seen it, and its storage serves the next child: the captured markup is
// whole when the sink looks, in every child.
TEST(ReadForeignMarkup, CapturesReachTheSinkOfAReadingChildByChild) {
    class Recorder final : public TopLevelSink {
    public:
        std::vector<std::string> seen;
        bool may_release(ElementKind) const override { return true; }
        Next element_read(const FoTree& tree, NodeId node) override {
            // The child's nodes are the last ones read.
            for (NodeId id = node; id < tree.nodes.size(); ++id) {
                if (tree.nodes[id].data.kind == ElementKind::InstreamForeignObject) seen.push_back(captured(tree, id));
            }
            return Next::Release;
        }
    } recorder;
    Result<FoTree> tree = parse_fo_document(
        "<fo:root " NS "><fo:block><fo:instream-foreign-object><svg a='1'/></fo:instream-foreign-object></fo:block>"
        "<fo:instream-foreign-object><g>x</g></fo:instream-foreign-object>"
        "<fo:block><fo:instream-foreign-object><h/></fo:instream-foreign-object><i/></fo:block></fo:root>",
        recorder);
    ASSERT_TRUE(tree) << fmt_conversion_error(tree.error());
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"<svg a='1'></svg>", "<g>x</g>", "<h></h>"}));
    EXPECT_EQ(testing::dump_tree(*tree), "root");
}

TEST(ReadForeignMarkup, DeclarationsInsideCapturedContentStayThere) {
    const FoTree tree = must_read(
        "<root xmlns='" FO_NS "'><instream-foreign-object><svg xmlns='urn:svg'><g/></svg>"
        "</instream-foreign-object><block>after</block></root>");
    EXPECT_EQ(testing::dump_tree(tree), "root(instream-foreign-object block('after'))");
    EXPECT_EQ(captured(tree, 1), "<svg xmlns='urn:svg'><g></g></svg>");
}

TEST(ReadForeignMarkup, XmlFaultsInsideCapturedContentStillFail) {
    Result<FoTree> tree = parse_fo_document("<fo:instream-foreign-object " NS "><a></b>");
    ASSERT_FALSE(tree);
    EXPECT_EQ(fmt_conversion_error(tree.error()),
              "XML parsing error at line 1, column 77: XML parsing error: expected the end tag 'a', found the end "
              "tag 'b'");
}

TEST(ReadFoDocument, Language) {
    struct Case {
        const char* doc;
        std::optional<std::string> language;
    };
    const Case cases[] = {
        {"<fo:root " NS " xml-lang='de' xml:lang='en'/>", "de"},
        {"<fo:root " NS " xml:lang='en' xml-lang='de'/>", "en"},
        {"<fo:root " NS "/>", std::nullopt},
        {"<fo:block " NS " xml:lang='en'/>", std::nullopt},
        {"<fo:root " NS " xml:lang='en'/><fo:root " NS " xml:lang='fr'/>", "fr"},
        {"<fo:root " NS " xml:lang='en'/><fo:root " NS "/>", "en"},
        {"<fo:root " NS " xml:lang='a&amp;b'/>", "a&b"},
    };
    for (const Case& c : cases) EXPECT_EQ(must_read(c.doc).language, c.language) << c.doc;
}

TEST(ReadFoDocument, IdsAndTextKeepEveryByte) {
    const FoTree tree = must_read("<fo:block " NS " id='x&#0;y'>a&#0;b</fo:block>");
    ASSERT_EQ(tree.nodes.size(), 2u);
    EXPECT_EQ(tree.nodes[0].id, std::string("x\0y", 3));
    EXPECT_EQ(tree.nodes[1].data.text(), std::string("a\0b", 3));
    EXPECT_EQ(tree.ids.count(std::string("x\0y", 3)), 1u);
    EXPECT_EQ(tree.ids.count("x"), 0u);
}

TEST(ReadFoDocument, NodesAndLinks) {
    const FoTree tree = must_read(
        "<fo:root " NS "><fo:page-sequence master-reference='m' id='ps'><fo:flow flow-name='b'>"
        "<fo:block id='b1'>one<fo:inline>two</fo:inline>three</fo:block></fo:flow></fo:page-sequence></fo:root>");
    ASSERT_EQ(tree.nodes.size(), 8u);
    EXPECT_EQ(tree.nodes[0].parent, std::nullopt);
    EXPECT_EQ(tree.nodes[3].data.kind, ElementKind::Block);
    EXPECT_EQ(children(tree, 3), (std::vector<NodeId>{4, 5, 7}));
    EXPECT_EQ(tree.nodes[6].data.text(), "two");
    EXPECT_EQ(tree.nodes[6].parent, 5u);
    EXPECT_EQ(tree.nodes[1].id, "ps");
    EXPECT_EQ(tree.nodes[2].id, std::nullopt);
    EXPECT_EQ(tree.ids.at("ps"), 1u);
    EXPECT_EQ(tree.ids.at("b1"), 3u);
    const auto* flow = tree.nodes[2].data.fields_as<FlowFields>();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->flow_name, "b");
}

TEST(ReadFoDocument, PropertyListsLinkToTheNearestEnclosingList) {
    const FoTree tree = must_read(
        "<fo:root " NS " font-size='9pt'><fo:page-sequence master-reference='m' font-size='10pt'>"
        "<fo:change-bar-end><fo:block/></fo:change-bar-end><x><fo:inline/></x></fo:page-sequence>"
        "<fo:block/></fo:root>");
    ASSERT_EQ(tree.nodes.size(), 6u);
    const auto list = [&](NodeId id) { return tree.nodes[id].data.properties.get(); };
    EXPECT_EQ(list(0), nullptr);  // root keeps none
    ASSERT_NE(list(1), nullptr);
    EXPECT_EQ(list(1)->parent(), nullptr);
    EXPECT_EQ(list(2), nullptr);  // change-bar-end keeps none
    ASSERT_NE(list(3), nullptr);
    EXPECT_EQ(list(3)->parent(), list(1));
    ASSERT_NE(list(4), nullptr);
    EXPECT_EQ(list(4)->parent(), list(1));  // through the foreign element
    // The last block stands directly under the root, which keeps no list.
    ASSERT_NE(list(5), nullptr);
    EXPECT_EQ(list(5)->parent(), nullptr);
}

// Each element answers from its own ancestors, also where the reader lets
// elements that specify nothing share one list, and where a list that an
// element kind does not keep is used for the next element.
TEST(ReadFoDocument, ElementsAnswerFromTheirOwnAncestors) {
    const FoTree tree = must_read(
        "<fo:root " NS "><fo:block font-size='10pt'><fo:inline/><fo:inline id='a'/><fo:inline color='red'/>"
        "<fo:block font-size='20pt'><fo:inline/><fo:inline><fo:inline/></fo:inline></fo:block>"
        "<fo:layout-master-set/><fo:inline/><fo:page-number/></fo:block><fo:inline/></fo:root>");
    ASSERT_EQ(tree.nodes.size(), 13u);
    const auto font_size = [&](NodeId id) {
        const PropertyList* list = tree.nodes[id].data.properties.get();
        return list != nullptr ? format_property_value(*list->get(PropertyId::FontSize)) : "no list";
    };
    const std::string ten = "Length(Length(10pt))";
    const std::string twenty = "Length(Length(20pt))";
    const std::string twelve = "Length(Length(12pt))";
    const std::string want[] = {"no list", ten, ten, ten, ten, twenty, twenty, twenty, twenty, "no list", ten, ten,
                                twelve};
    for (NodeId id = 0; id < tree.nodes.size(); ++id) EXPECT_EQ(font_size(id), want[id]) << "node " << id;
    EXPECT_EQ(format_property_value(*tree.nodes[4].data.properties->get(PropertyId::Color)), "Color(Color(#ff0000))");
    EXPECT_EQ(format_property_value(*tree.nodes[10].data.properties->get(PropertyId::Color)), "Color(Color(#000000))");
    EXPECT_EQ(tree.nodes[2].data.properties->parent(), tree.nodes[1].data.properties.get());
    EXPECT_EQ(tree.nodes[6].data.properties->parent(), tree.nodes[5].data.properties.get());
    EXPECT_EQ(tree.nodes[12].data.properties->parent(), nullptr);
}

}  // namespace
}  // namespace korvo
