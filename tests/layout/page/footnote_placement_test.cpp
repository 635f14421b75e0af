/*
 * Checks that `place_footnotes` skips footnote indices that are not areas, stacks a separator and
 * the body against the bottom of the given rectangle, and succeeds for a page without footnotes.
 */
#include "layout/page/footnote_placement.hpp"

#include <gtest/gtest.h>

#include "support/laid_out_areas.hpp"

namespace korvo {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

TEST(FootnotePlacement, SkipsIndicesThatAreNoAreas) {
    AreaTree areas;
    AreaId page_area = push_area(areas, Area(AreaType::Page));
    Area body(AreaType::FootnoteBody);
    body.height = 3000;
    AreaId b = push_area(areas, body);
    areas.footnotes[page_area] = {b, 77};
    // The body sits so that it ends at 20 + 100000: 100020 - 3000 = 97020. The separator is a
    // third of the 300 width and sits 7000 above the body. Index 77 is not an area and produces
    // nothing.
    ASSERT_TRUE(place_footnotes(areas, page_area, Rect{10, 20, 300, 100000}).has_value());
    EXPECT_EQ(describe_children(areas, page_area),
              (Lines{"FootnoteSeparator 10,90020 100x1000", "FootnoteBody 10,97020 300x3000"}));
    EXPECT_TRUE(place_footnotes(areas, 5, Rect{}).has_value());  // a page without footnotes
}

}  // namespace
}  // namespace korvo
