/*
 * Exercises the FoTree building functions. add_node hands out indices in order from zero,
 * append_child links a child after the last sibling of its parent, append_text adds Text nodes
 * under kinds that hold text, and register_unique_id fills the id table. Refused append_child and
 * register_unique_id calls leave the tree as it was. One test reads a document with
 * parse_fo_document to check that the page master index finds names whose std::hash values all
 * collide.
 */
#include "core/tree/fo_tree.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/tree/reader.hpp"
#include "support/colliding_names.hpp"

namespace korvo {
namespace {

// Builds a detached node with only its kind set, leaving its parent and sibling links empty.
FoNode element(ElementKind kind) {
    FoNode n;
    n.data.kind = kind;
    return n;
}

TEST(FoTree, AddAndLinkChildren) {
    FoTree tree;
    EXPECT_EQ(add_node(tree, element(ElementKind::Block)), 0u);
    for (int i = 0; i < 3; ++i) {
        const NodeId c = add_node(tree, element(ElementKind::Inline));
        ASSERT_TRUE(append_child(tree, 0, c));
    }
    EXPECT_EQ(children(tree, 0), (std::vector<NodeId>{1, 2, 3}));
    EXPECT_EQ(tree.nodes[0].parent, std::nullopt);
    EXPECT_EQ(tree.nodes[2].parent, 0u);
    EXPECT_EQ(children(tree, 1), std::vector<NodeId>{});
    // An index past the end of the tree gives an empty list instead of an error.
    EXPECT_EQ(children(tree, 4), std::vector<NodeId>{});
    EXPECT_EQ(fmt_node_id(12), "Node(12)");
}

TEST(FoTree, AppendChildChecksTheChildFirst) {
    FoTree tree;
    add_node(tree, element(ElementKind::Block));
    add_node(tree, element(ElementKind::Inline));
    auto r = append_child(tree, 0, 2);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "Child node 2 does not exist");
    // With both parent 9 and child 7 missing, the child is reported, so the child is checked
    // before the parent.
    r = append_child(tree, 9, 7);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "Child node 7 does not exist");
    r = append_child(tree, 5, 1);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "Parent node 5 does not exist");
    EXPECT_EQ(tree.nodes[1].parent, std::nullopt);
    EXPECT_EQ(tree.nodes[0].first_child, std::nullopt);
}

TEST(FoTree, AppendFollowsSiblingsLinkedByHand) {
    // Links set by the caller: the new child still goes after the real last
    // sibling, and the child's own links are left alone.
    FoTree tree;
    add_node(tree, element(ElementKind::Block));
    add_node(tree, element(ElementKind::Inline));
    FoNode second = element(ElementKind::Inline);
    second.parent = 0;
    add_node(tree, std::move(second));
    // Node 0's first child and node 1's sibling link are set directly, giving the chain 1 -> 2
    // without any append_child call.
    tree.nodes[0].first_child = 1;
    tree.nodes[1].next_sibling = 2;
    FoNode fourth = element(ElementKind::Inline);
    fourth.next_sibling = 1;
    const NodeId c = add_node(tree, std::move(fourth));
    ASSERT_TRUE(append_child(tree, 0, c));
    // The append walked from node 1 to node 2 and linked node 3 after it, while node 3 kept its
    // own link back to node 1.
    EXPECT_EQ(tree.nodes[2].next_sibling, 3u);
    EXPECT_EQ(tree.nodes[3].next_sibling, 1u);
    // The chain is now circular; walking it stays bounded.
    EXPECT_LE(children(tree, 0).size(), tree.nodes.size());
}

TEST(FoTree, ManyChildrenAppendInLinearTime) {
    // A quadratic append would take minutes here.
    constexpr std::size_t kRuns = 200'000;
    FoTree tree;
    add_node(tree, element(ElementKind::Block));
    // Each call under the Block adds one Text node, so the i-th run becomes node i + 1.
    for (std::size_t i = 0; i < kRuns; ++i) append_text(tree, NodeId{0}, "t");
    const std::vector<NodeId> kids = children(tree, 0);
    ASSERT_EQ(kids.size(), kRuns);
    for (std::size_t i = 0; i < kRuns; ++i) ASSERT_EQ(kids[i], i + 1);
}

TEST(FoTree, DuplicateIdKeepsTheFirst) {
    FoTree tree;
    ASSERT_TRUE(register_unique_id(tree, "a", 3));
    ASSERT_TRUE(register_unique_id(tree, "b", 5));
    auto r = register_unique_id(tree, "a", 7);
    ASSERT_FALSE(r);
    ASSERT_TRUE(r.error().is<err::Other>());
    // The message names the node that holds the ID and the node whose registration was refused.
    EXPECT_EQ(fmt_conversion_error(r.error()), "Duplicate ID 'a': already used by node 3 (attempted reuse at node 7)");
    EXPECT_EQ(tree.ids.at("a"), 3u);
    // The refused registration added no entry and kept the mapping to node 3.
    EXPECT_EQ(tree.ids.size(), 2u);
}

TEST(FoTree, IdsAreKeptCopiesFoundAfterTheTableGrowsAndTheTreeMoves) {
    FoTree tree;
    std::map<std::string, NodeId> want;
    for (NodeId i = 0; i < 5000; ++i) {
        // For example, i = 1 gives "id-7919". The ASSERT_TRUE below needs every generated id to be
        // distinct, since a repeated one would be refused.
        std::string id = "id-" + std::to_string(i * 7919 % 100003);
        // Node 17 gets a three-byte key with an embedded NUL, which must be stored at its full
        // length.
        if (i == 17) id.assign("x\0y", 3);
        if (i == 18) id.clear();
        ASSERT_TRUE(register_unique_id(tree, id, i));
        want.emplace(id, i);
        id.assign(id.size(), '#');  // the map keeps its own copy
    }
    // Every stored key must still be readable after the tree is moved.
    const FoTree moved = std::move(tree);
    std::map<std::string, NodeId> got;
    for (const auto& [id, node] : moved.ids) got.emplace(std::string(id), node);
    EXPECT_EQ(got, want);
    EXPECT_EQ(moved.ids.at(std::string("x\0y", 3)), 17u);
    EXPECT_EQ(moved.ids.at(""), 18u);
    // Only the full three-byte key matches, so the key was not cut off at its NUL.
    EXPECT_EQ(moved.ids.count("x"), 0u);
    EXPECT_THROW((void)moved.ids.at("absent"), std::out_of_range);
}

// Master names crafted to share one value of the unkeyed std::hash: the
// index still finds each master (the first of its name), finds none for a
// name that no master has, and spreads the names over its buckets.
TEST(FoTree, PageMasterIndexTakesNamesCraftedToCollide) {
    const std::vector<std::string> names = test::names_sharing_one_std_hash(8);
    const std::size_t hash = std::hash<std::string_view>{}(names[0]);
    // The rest of the test depends on every name really sharing one std::hash value.
    for (const std::string& name : names) ASSERT_EQ(std::hash<std::string_view>{}(name), hash) << name;

    // Masters for the first three quarters of the names, the first eight
    // named twice.
    const std::size_t defined = names.size() * 3 / 4;
    std::string doc = R"(<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format"><fo:layout-master-set>)";
    // The loop runs past defined and wraps with i % defined, so names 0 to 7 each get a second
    // master.
    for (std::size_t i = 0; i < defined + 8; ++i) {
        doc += R"(<fo:simple-page-master master-name=")" + names[i % defined] + R"("/>)";
    }
    doc += "</fo:layout-master-set></fo:root>";
    const Result<FoTree> tree = parse_fo_document(doc);
    ASSERT_TRUE(tree.has_value());
    ASSERT_TRUE(tree->page_masters);
    const PageMasterIndex& index = *tree->page_masters;

    // Node 0 is the root and node 1 the layout-master-set, whose children are the masters in
    // document order.
    const std::vector<NodeId> masters = children(*tree, 1);
    ASSERT_EQ(masters.size(), defined + 8);
    // Repeated names add no entries, so the index holds one entry per distinct name.
    EXPECT_EQ(index.size(), defined);
    std::set<std::size_t> buckets;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string name = names[i];  // not the text the tree holds
        const auto found = index.find(std::string_view(name));
        if (i >= defined) {
            EXPECT_EQ(found, index.end()) << i;
            continue;
        }
        ASSERT_NE(found, index.end()) << i;
        // For i below defined, masters[i] is the first master with that name, so the index keeps
        // the first one and ignores the later duplicate.
        EXPECT_EQ(found->second, masters[i]) << i;
        buckets.insert(index.bucket(name));
    }
    // All in one bucket under the unkeyed hash; about two thirds apart here.
    EXPECT_GT(buckets.size(), defined / 4);
}

// Each kind is paired with whether a text child is kept under it. A Text node itself takes none.
TEST(FoTree, TextGoesOnlyUnderKindsThatHoldText) {
    const std::pair<ElementKind, bool> cases[] = {
        {ElementKind::Block, true},       {ElementKind::Inline, true},       {ElementKind::BasicLink, true},
        {ElementKind::BookmarkTitle, true}, {ElementKind::Marker, true},    {ElementKind::FootnoteBody, true},
        {ElementKind::Flow, false},       {ElementKind::TableCell, false},   {ElementKind::ListItemBody, false},
        {ElementKind::PageSequence, false}, {ElementKind::Text, false},      {ElementKind::Wrapper, false},
    };
    for (const auto& [kind, kept] : cases) {
        FoTree tree;
        add_node(tree, element(kind));
        append_text(tree, NodeId{0}, "x");
        EXPECT_EQ(tree.nodes.size(), kept ? 2u : 1u) << element_name(kind);
    }
    FoTree tree;
    add_node(tree, element(ElementKind::Block));
    // A missing parent and a parent index past the end both drop the text without adding a node.
    append_text(tree, std::nullopt, "x");
    append_text(tree, NodeId{1}, "x");
    EXPECT_EQ(tree.nodes.size(), 1u);
    // Embedded NUL bytes are kept in the text node's content.
    append_text(tree, NodeId{0}, std::string_view("a\0b", 3));
    ASSERT_EQ(tree.nodes.size(), 2u);
    EXPECT_EQ(tree.nodes[1].data.kind, ElementKind::Text);
    EXPECT_EQ(tree.nodes[1].data.text(), std::string("a\0b", 3));
    EXPECT_EQ(tree.nodes[1].id, std::nullopt);
}

}  // namespace
}  // namespace korvo
