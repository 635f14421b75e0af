/*
 * Checks how an outline tree becomes PDF objects: count_outline_items counts every item at any
 * depth, and the writer places the outline root right after the page tree. The writer then numbers
 * items one level at a time, all siblings together, before descending into each one's children.
 * Every item gets Parent, Prev and Next links, plus First, Last and Count when it has children,
 * and a destination only when its page index names an existing page. Deep trees must be written
 * and freed without recursion.
 */
#include "render/pdf/outlines.hpp"

#include <gtest/gtest.h>

#include <string>

#include "pdf_test_support.hpp"
#include "render/pdf/writer.hpp"

namespace korvo {
namespace {

using pdftest::must_write;
using pdftest::object_text;

// A tree node with an optional page index and children. The last field is always left empty here.
PdfOutlineItem item(std::string title, std::optional<std::size_t> page = {},
                    std::vector<PdfOutlineItem> children = {}) {
    return PdfOutlineItem{page, std::move(title), std::move(children), std::nullopt};
}

// Items are counted at every depth: A, A1, A2, A2a and B make 5.
TEST(CountOutlineItems, CountsAllDepths) {
    EXPECT_EQ(count_outline_items({}), 0u);
    const std::vector<PdfOutlineItem> items = {
        item("A", {}, {item("A1"), item("A2", {}, {item("A2a")})}), item("B")};
    EXPECT_EQ(count_outline_items(items), 5u);
}

// An empty but present outline still writes a root with Count 0 and takes object 4.
TEST(Outlines, EmptyOutlineHasARootOnly) {
    PdfDocument doc;
    doc.outlines.emplace();
    doc.pages.resize(1);
    const std::string pdf = must_write(doc);
    EXPECT_NE(object_text(pdf, 1).find("/Pages 2 0 R\n/Outlines 4 0 R\n>>"), std::string::npos);
    EXPECT_EQ(object_text(pdf, 4), "4 0 obj\n<<\n/Type /Outlines\n/Count 0\n>>\nendobj\n");
    // The page follows at 5.
    EXPECT_NE(object_text(pdf, 5).find("/Type /Page\n"), std::string::npos);
}

TEST(Outlines, AbsentOutlinesWriteNothing) {
    const std::string pdf = must_write(PdfDocument{});
    EXPECT_EQ(pdf.find("/Outlines"), std::string::npos);
}

// Count differs by level: the root's 5 counts every item, while an item's Count (A's 2, B's 1)
// counts only its direct children. The destination points at the top of the page, y 792.
TEST(Outlines, NumberingAndFieldsOfATwoLevelTree) {
    PdfDocument doc;
    doc.pages.resize(2);
    doc.outlines = std::vector<PdfOutlineItem>{
        item("A", 0, {item("A1"), item("A2", 1)}),
        item("B (b)", 2, {item("B1", 0)}),
    };
    const std::string pdf = must_write(doc);
    // Items 5 to 9; pages 10 and 12.
    EXPECT_EQ(object_text(pdf, 4),
              "4 0 obj\n<<\n/Type /Outlines\n/First 5 0 R\n/Last 6 0 R\n/Count 5\n>>\nendobj\n");
    EXPECT_EQ(object_text(pdf, 5),
              "5 0 obj\n<<\n/Title (A)\n/Parent 4 0 R\n/Next 6 0 R\n/Dest [10 0 R /XYZ 0 792 0]\n"
              "/First 7 0 R\n/Last 8 0 R\n/Count 2\n>>\nendobj\n");
    // Page index 2 is out of range: no destination.
    EXPECT_EQ(object_text(pdf, 6),
              "6 0 obj\n<<\n/Title (B \\(b\\))\n/Parent 4 0 R\n/Prev 5 0 R\n"
              "/First 9 0 R\n/Last 9 0 R\n/Count 1\n>>\nendobj\n");
    EXPECT_EQ(object_text(pdf, 7), "7 0 obj\n<<\n/Title (A1)\n/Parent 5 0 R\n/Next 8 0 R\n>>\nendobj\n");
    EXPECT_EQ(object_text(pdf, 8),
              "8 0 obj\n<<\n/Title (A2)\n/Parent 5 0 R\n/Prev 7 0 R\n/Dest [12 0 R /XYZ 0 792 0]\n>>\nendobj\n");
    EXPECT_EQ(object_text(pdf, 9),
              "9 0 obj\n<<\n/Title (B1)\n/Parent 6 0 R\n/Dest [10 0 R /XYZ 0 792 0]\n>>\nendobj\n");
    EXPECT_NE(object_text(pdf, 10).find("/Type /Page\n"), std::string::npos);
}

// The root's Count 8 covers all items, while A's Count stays 2 even though A has five items
// beneath it.
TEST(Outlines, SubtreesFollowTheirLevelInItemOrder) {
    // A(A1(A1a, A1b), A2(A2a)), B(B1): the level {A, B} is 5-6, A's children
    // 7-8, then A1's subtree 9-10, A2's 11, and B's child last at 12.
    PdfDocument doc;
    doc.outlines = std::vector<PdfOutlineItem>{
        item("A", {}, {item("A1", {}, {item("A1a"), item("A1b")}), item("A2", {}, {item("A2a")})}),
        item("B", {}, {item("B1")}),
    };
    const std::string pdf = must_write(doc);
    const std::pair<int, std::string> expected[] = {
        {5, "/Title (A)\n/Parent 4 0 R\n/Next 6 0 R\n/First 7 0 R\n/Last 8 0 R\n/Count 2\n"},
        {6, "/Title (B)\n/Parent 4 0 R\n/Prev 5 0 R\n/First 12 0 R\n/Last 12 0 R\n/Count 1\n"},
        {7, "/Title (A1)\n/Parent 5 0 R\n/Next 8 0 R\n/First 9 0 R\n/Last 10 0 R\n/Count 2\n"},
        {8, "/Title (A2)\n/Parent 5 0 R\n/Prev 7 0 R\n/First 11 0 R\n/Last 11 0 R\n/Count 1\n"},
        {9, "/Title (A1a)\n/Parent 7 0 R\n/Next 10 0 R\n"},
        {10, "/Title (A1b)\n/Parent 7 0 R\n/Prev 9 0 R\n"},
        {11, "/Title (A2a)\n/Parent 8 0 R\n"},
        {12, "/Title (B1)\n/Parent 6 0 R\n"},
    };
    for (const auto& [number, body] : expected)
        EXPECT_EQ(object_text(pdf, number), std::to_string(number) + " 0 obj\n<<\n" + body + ">>\nendobj\n");
    EXPECT_NE(object_text(pdf, 4).find("/Count 8\n"), std::string::npos);
}

// Root is the only top-level item, so items run from 5 to 100004. The last has a parent and no
// siblings or children.
TEST(Outlines, DeepChainIsWrittenAndReleasedWithoutRecursion) {
    // 100000 levels deep: writing and releasing walk with their own stacks.
    PdfOutlineItem root = item("0");
    // cur stays valid because each children vector gets exactly one push_back, made before cur
    // moves into it, and is never touched again.
    PdfOutlineItem* cur = &root;
    for (int i = 1; i < 100000; ++i) {
        cur->children.push_back(item("x"));
        cur = &cur->children.back();
    }
    PdfDocument doc;
    doc.outlines = std::vector<PdfOutlineItem>{};
    doc.outlines->push_back(std::move(root));
    EXPECT_EQ(count_outline_items(*doc.outlines), 100000u);
    const std::string pdf = must_write(doc);
    EXPECT_EQ(object_text(pdf, 100004), "100004 0 obj\n<<\n/Title (x)\n/Parent 100003 0 R\n>>\nendobj\n");
}

}  // namespace
}  // namespace korvo
