// Documents whose shape would expose recursion or quadratic work.
#include <gtest/gtest.h>

#include <string>

#include "core/tree/reader.hpp"

namespace korvo {
namespace {

// The declaration binding the fo prefix, spliced into the opening tag by string-literal
// concatenation; without it every element would be foreign and the tree would stay empty.
#define NS "xmlns:fo='http://www.w3.org/1999/XSL/Format'"

TEST(ReadFoDocumentScale, AMillionLevelsDeep) {
    constexpr std::size_t kDepth = 1'000'000;
    std::string doc = "<fo:root " NS ">";
    // Each level adds a block and a foreign x element, which gets no node, so the tree holds only
    // the root, the blocks and one text run.
    for (std::size_t i = 0; i < kDepth; ++i) doc += "<fo:block><x>";
    doc += "deepest";
    for (std::size_t i = 0; i < kDepth; ++i) doc += "</x></fo:block>";
    doc += "</fo:root>";
    Result<FoTree> tree = parse_fo_document(doc);
    ASSERT_TRUE(tree) << fmt_conversion_error(tree.error());
    // Root plus 1,000,000 blocks plus the text run; with kDepth 2 this would be 4 nodes, ids 0 to
    // 3.
    ASSERT_EQ(tree->nodes.size(), kDepth + 2);
    const FoNode& text = tree->nodes.back();
    EXPECT_EQ(text.data.text(), "deepest");
    // Ids follow document order from the root at 0, so the innermost block is kDepth and the text
    // run is its child.
    EXPECT_EQ(text.parent, kDepth);
    EXPECT_EQ(tree->nodes[kDepth].parent, kDepth - 1);
    // Each block's list links to the one around it.
    EXPECT_EQ(tree->nodes[kDepth].data.properties->parent(), tree->nodes[kDepth - 1].data.properties.get());
}

TEST(ReadFoDocumentScale, ABlockWithAHundredThousandRuns) {
    constexpr std::size_t kRuns = 100'000;
    std::string doc = "<fo:block " NS ">";
    for (std::size_t i = 0; i < kRuns; ++i) doc += "t<fo:inline/>";
    doc += "</fo:block>";
    Result<FoTree> tree = parse_fo_document(doc);
    ASSERT_TRUE(tree) << fmt_conversion_error(tree.error());
    const std::vector<NodeId> kids = children(*tree, 0);
    // Each repetition gives one text run and one inline, so 200,000 children.
    ASSERT_EQ(kids.size(), 2 * kRuns);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        // The block is node 0, so its children are nodes 1 onwards, alternating with the text run
        // first.
        ASSERT_EQ(kids[i], i + 1);
        ASSERT_EQ(tree->nodes[kids[i]].data.kind, i % 2 == 0 ? ElementKind::Text : ElementKind::Inline);
    }
}

TEST(ReadFoDocumentScale, ManyNamespaceDeclarationsAndIds) {
    // Each element declares a prefix of its own and carries an id: lookups
    // stay constant time however many bindings are in force.
    constexpr std::size_t kCount = 50'000;
    std::string doc;
    for (std::size_t i = 0; i < kCount; ++i) {
        const std::string n = std::to_string(i);
        doc.append("<p").append(n).append(":block xmlns:p").append(n);
        doc.append("='http://www.w3.org/1999/XSL/Format' id='i").append(n).append("'>");
    }
    Result<FoTree> tree = parse_fo_document(doc);
    ASSERT_TRUE(tree) << fmt_conversion_error(tree.error());
    // None of the start tags is closed; the reader accepts the unfinished document and gives each
    // element one node.
    EXPECT_EQ(tree->nodes.size(), kCount);
    EXPECT_EQ(tree->ids.size(), kCount);
    EXPECT_EQ(tree->ids.at("i49999"), kCount - 1);
}

}  // namespace
}  // namespace korvo
