/*
 * Checks the registry that records the page and area under which each id was registered and later
 * rewrites citation text with those page numbers. The Fixture pushes one text area per citation
 * and queues it in pending_citations. register_id records ids under the current page_number, and
 * resolve_citations then rewrites each cited area's text.
 */
#include "layout/ids/id_registry.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvo {
namespace {

// One text area per citation, showing "0" as layout leaves it.
struct Fixture {
    AreaTree tree;
    IdRegistry registry;

    // The area's text starts as 0, so a resolved citation visibly changes it.
    AreaId cite(std::string ref_id) {
        Area a(AreaType::Text);
        a.content = tree.text_content("0");
        AreaId id = push_area(tree, a);
        registry.pending_citations.push_back({id, std::move(ref_id)});
        return id;
    }
    std::string text(AreaId id) const {
        const auto t = tree[id].content.as_text();
        return t ? std::string(*t) : "<not text>";
    }
};

TEST(IdRegistry, StartsOnPageOne) {
    IdRegistry r;
    EXPECT_EQ(r.page_number, 1u);
    EXPECT_TRUE(r.pending_citations.empty());
    EXPECT_TRUE(r.ids.empty());
}

TEST(IdRegistry, CitationsResolveToPageNumbers) {
    Fixture f;
    AreaId early = f.cite("later");  // cited on page 1, laid out on page 2
    AreaId unknown = f.cite("nowhere");
    AreaId twice = f.cite("moved");
    AreaId empty_ref = f.cite("");

    register_id(f.registry, "moved", 7);
    f.registry.page_number = 2;
    register_id(f.registry, "later", 5);
    f.registry.page_number = 18446744073709551615ull;
    register_id(f.registry, "moved", 9);

    resolve_citations(f.registry, f.tree);
    EXPECT_EQ(f.text(early), "2");
    EXPECT_EQ(f.text(unknown), "??");
    EXPECT_EQ(f.text(twice), "18446744073709551615");
    EXPECT_EQ(f.text(empty_ref), "??");
    EXPECT_EQ(f.registry.area_of("moved"), 9u);
    EXPECT_EQ(f.registry.ids.size(), 2u);
}

// The citation for area 42, which the tree does not hold, is skipped, and no area is added.
TEST(IdRegistry, CitationOfMissingAreaIsSkipped) {
    Fixture f;
    AreaId shown = f.cite("a");
    f.registry.pending_citations.push_back({42, "a"});
    register_id(f.registry, "a", 0);
    resolve_citations(f.registry, f.tree);
    EXPECT_EQ(f.text(shown), "1");
    EXPECT_EQ(f.tree.size(), 1u);
}

// Ids match case-sensitively and byte for byte, an embedded NUL included.
TEST(IdRegistry, IdsCompareExactly) {
    Fixture f;
    AreaId upper = f.cite("ID");
    AreaId nul = f.cite(std::string("a\0b", 3));
    register_id(f.registry, "id", 0);
    register_id(f.registry, std::string_view("a\0b", 3), 0);
    resolve_citations(f.registry, f.tree);
    EXPECT_EQ(f.text(upper), "??");
    EXPECT_EQ(f.text(nul), "1");
}

TEST(IdRegistry, ManyIdsKeepTheirLatestRegistration) {
    // The index grows many times over; every id keeps its latest page.
    std::vector<std::string> ids;
    for (int i = 0; i < 5000; ++i) ids.push_back("id-" + std::to_string(i));
    IdRegistry r;
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // In round 1 only odd indexes register again, at page 100 + i and area i + 1.
            if (round == 1 && i % 2 == 0) continue;
            r.page_number = 100 * round + i;
            register_id(r, ids[i], static_cast<AreaId>(i + round));
        }
    }
    EXPECT_EQ(r.ids.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const bool again = i % 2 == 1;
        EXPECT_EQ(r.page_of(ids[i]), (again ? 100 : 0) + i) << ids[i];
        EXPECT_EQ(r.area_of(ids[i]), static_cast<AreaId>(i + (again ? 1 : 0))) << ids[i];
    }
    EXPECT_EQ(r.page_of("id-5000"), std::nullopt);
}

TEST(IdRegistry, NodeNotFoundMessage) {
    // node_not_found builds an err::Other whose message quotes the node as Node(n).
    ConversionError e = node_not_found(7);
    ASSERT_TRUE(e.is<err::Other>());
    EXPECT_EQ(e.as<err::Other>().message, "Node Node(7) not found");
    EXPECT_EQ(fmt_conversion_error(node_not_found(0)), "Node Node(0) not found");
}

}  // namespace
}  // namespace korvo
