#include "render/text/text_writer.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "support/hand_built_areas.hpp"

namespace korvo {
namespace {

// Small builder for hand-made area trees.
struct TreeBuilder {
    AreaTree tree;

    AreaId add(AreaType kind, std::optional<AreaId> parent = std::nullopt, const test::NewContent& content = {}) {
        Area a(kind);
        a.content = content.in(tree);
        AreaId id = push_area(tree, a);
        if (parent) {
            EXPECT_TRUE(append_area_child(tree, *parent, id).has_value());
        }
        return id;
    }
    AreaId text(AreaId parent, std::string s) { return add(AreaType::Text, parent, test::NewContent::text(std::move(s))); }
    AreaId block(AreaId parent, std::initializer_list<const char*> runs) {
        AreaId b = add(AreaType::Block, parent);
        for (const char* r : runs) text(b, r);
        return b;
    }
};

TEST(TextOutput, NoPageGivesEmptyText) {
    TreeBuilder t;
    t.add(AreaType::Block);
    EXPECT_EQ(render_text(t.tree), "");
}

TEST(TextOutput, PagesAreSeparatedByFormFeedAndHeading) {
    struct Case {
        std::vector<std::vector<const char*>> pages;  // one block per entry
        std::string expected;
    };
    const Case cases[] = {
        {{{"Hello"}}, "Hello\n"},
        {{{"A"}, {"B"}}, "A\n\f--- Page 2 ---\n\nB\n"},
        {{{"A"}, {"B"}, {"C"}}, "A\n\f--- Page 2 ---\n\nB\n\f--- Page 3 ---\n\nC\n"},
        // Runs of one block are joined without separators.
        {{{"one", "two", "three"}}, "onetwothree\n"},
        // Trailing blanks and line feeds of the last page all go; one line feed comes back.
        {{{"end  \n\n "}}, "end\n"},
        // A last page without text leaves the heading's own trailing line feeds trimmed.
        {{{"A"}, {}}, "A\n\f--- Page 2 ---\n"},
        // Only white space: nothing at all, not even a line feed.
        {{{" \n\t\u3000"}}, ""},
    };
    for (const Case& c : cases) {
        TreeBuilder t;
        for (const auto& runs : c.pages) {
            AreaId page = t.add(AreaType::Page);
            AreaId body = t.add(AreaType::RegionBody, page);
            if (!runs.empty()) {
                AreaId b = t.add(AreaType::Block, body);
                for (const char* r : runs) t.text(b, r);
            }
        }
        EXPECT_EQ(render_text(t.tree), c.expected);
    }
}

TEST(TextOutput, HeaderAndFooterRules) {
    const std::string rule(40, '-');
    struct Case {
        const char* header;
        const char* footer;
        std::string expected;
    };
    const Case cases[] = {
        {"Title", nullptr, "Title\n" + rule + "\nBody\n"},
        {nullptr, "Foot", "Body\n" + rule + "\nFoot\n"},
        {"  Title \n", "\tFoot ", "Title\n" + rule + "\nBody\n" + rule + "\nFoot\n"},
        // A region whose text is only white space writes nothing, not even its rule.
        {" \n ", " ", "Body\n"},
    };
    for (const Case& c : cases) {
        TreeBuilder t;
        AreaId page = t.add(AreaType::Page);
        if (c.header) t.block(t.add(AreaType::RegionBefore, page), {c.header});
        t.block(t.add(AreaType::RegionBody, page), {"Body"});
        if (c.footer) t.block(t.add(AreaType::RegionAfter, page), {c.footer});
        EXPECT_EQ(render_text(t.tree), c.expected) << (c.header ? c.header : "-");
    }
}

TEST(TextOutput, AreaKinds) {
    TreeBuilder t;
    AreaId page = t.add(AreaType::Page);
    AreaId body = t.add(AreaType::RegionBody, page);
    AreaId b = t.add(AreaType::Block, body);
    t.text(b, "a");
    t.add(AreaType::Space, b);
    AreaId leader = t.add(AreaType::Leader, b);
    t.text(leader, "...");
    t.add(AreaType::Image, b, test::NewContent::image({0x00, 0x01}));
    AreaId no_bytes = t.add(AreaType::Image, b);
    t.text(no_bytes, "alt");
    // A text area's children are never written.
    AreaId txt = t.text(b, "z");
    t.text(txt, "hidden");
    AreaId sep = t.add(AreaType::FootnoteSeparator, body);
    t.text(sep, "hidden");
    AreaId note = t.add(AreaType::FootnoteBody, body);
    t.block(note, {"note"});
    AreaId start = t.add(AreaType::RegionStart, page);
    t.block(start, {"side"});
    EXPECT_EQ(render_text(t.tree), "a ...[IMAGE]altz\n\n---\n\n[Footnote] note\n\nside\n");
}

TEST(TextOutput, IdOutsideTreeWritesNothing) {
    TreeBuilder t;
    t.add(AreaType::Page);
    std::string out = "x";
    write_text_area(t.tree, 5, out);
    write_text_children(t.tree, 5, out);
    EXPECT_EQ(out, "x");
}

TEST(TextOutput, DeepNestingDoesNotExhaustTheStack) {
    TreeBuilder t;
    AreaId page = t.add(AreaType::Page);
    AreaId parent = t.add(AreaType::RegionBody, page);
    for (int i = 0; i < 200000; ++i) parent = t.add(AreaType::Container, parent);
    t.block(parent, {"deep"});
    EXPECT_EQ(render_text(t.tree), "deep\n");
}

}  // namespace
}  // namespace korvo
