#include "render/text/text_writer.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "support/hand_built_areas.hpp"

namespace korvo {
namespace {

using test::AreaTreeBuilder;

// A block under `parent` holding one text area per run.
AreaId block(AreaTreeBuilder& t, AreaId parent, std::initializer_list<const char*> runs) {
    AreaId b = t.add(parent, AreaType::Block);
    for (const char* r : runs) t.text(b, r);
    return b;
}

TEST(TextOutput, NoPageGivesEmptyText) {
    AreaTreeBuilder t;
    t.add(std::nullopt, AreaType::Block);
    EXPECT_EQ(render_text(t.tree()), "");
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
        AreaTreeBuilder t;
        for (const auto& runs : c.pages) {
            AreaId page = t.add(std::nullopt, AreaType::Page);
            AreaId body = t.add(page, AreaType::RegionBody);
            if (!runs.empty()) {
                AreaId b = t.add(body, AreaType::Block);
                for (const char* r : runs) t.text(b, r);
            }
        }
        EXPECT_EQ(render_text(t.tree()), c.expected);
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
        AreaTreeBuilder t;
        AreaId page = t.add(std::nullopt, AreaType::Page);
        if (c.header) block(t, t.add(page, AreaType::RegionBefore), {c.header});
        block(t, t.add(page, AreaType::RegionBody), {"Body"});
        if (c.footer) block(t, t.add(page, AreaType::RegionAfter), {c.footer});
        EXPECT_EQ(render_text(t.tree()), c.expected) << (c.header ? c.header : "-");
    }
}

TEST(TextOutput, AreaKinds) {
    AreaTreeBuilder t;
    AreaId page = t.add(std::nullopt, AreaType::Page);
    AreaId body = t.add(page, AreaType::RegionBody);
    AreaId b = t.add(body, AreaType::Block);
    t.text(b, "a");
    t.add(b, AreaType::Space);
    AreaId leader = t.add(b, AreaType::Leader);
    t.text(leader, "...");
    t.add(b, AreaType::Image, {}, {}, test::NewContent::image({0x00, 0x01}));
    AreaId no_bytes = t.add(b, AreaType::Image);
    t.text(no_bytes, "alt");
    // A text area's children are never written.
    AreaId txt = t.text(b, "z");
    t.text(txt, "hidden");
    AreaId sep = t.add(body, AreaType::FootnoteSeparator);
    t.text(sep, "hidden");
    AreaId note = t.add(body, AreaType::FootnoteBody);
    block(t, note, {"note"});
    AreaId start = t.add(page, AreaType::RegionStart);
    block(t, start, {"side"});
    EXPECT_EQ(render_text(t.tree()), "a ...[IMAGE]altz\n\n---\n\n[Footnote] note\n\nside\n");
}

TEST(TextOutput, IdOutsideTreeWritesNothing) {
    AreaTreeBuilder t;
    t.add(std::nullopt, AreaType::Page);
    std::string out = "x";
    write_text_area(t.tree(), 5, out);
    write_text_children(t.tree(), 5, out);
    EXPECT_EQ(out, "x");
}

TEST(TextOutput, DeepNestingDoesNotExhaustTheStack) {
    AreaTreeBuilder t;
    AreaId page = t.add(std::nullopt, AreaType::Page);
    AreaId parent = t.add(page, AreaType::RegionBody);
    for (int i = 0; i < 200000; ++i) parent = t.add(parent, AreaType::Container);
    block(t, parent, {"deep"});
    EXPECT_EQ(render_text(t.tree()), "deep\n");
}

}  // namespace
}  // namespace korvo
