#include "layout/support/build_context.hpp"

#include <gtest/gtest.h>

#include "core/properties/attributes.hpp"

namespace korvo {
namespace {

// Callers that lay out several pieces pass one memo so that what the pieces
// share (page geometry, block setups) is read once; a caller without one
// gets a memo that lives as long as the call's context.
TEST(EntryContext, UsesTheCallersMemoOrOneOfItsOwn) {
    FoTree tree;
    AreaTree areas;
    IdRegistry registry;
    PropertyList list;
    list.set(PropertyId::Color, attribute_value(PropertyId::Color, "red"));

    StyleMemo mine;
    EntryContext given(tree, areas, registry, &mine);
    EXPECT_EQ(&given.styles, &mine);

    EntryContext own(tree, areas, registry, nullptr);
    EXPECT_NE(&own.styles, &mine);
    const StyleId red = own.style_of(&list);
    EXPECT_EQ(areas.style(red).color, (Color{255, 0, 0, 255}));
    EXPECT_EQ(given.style_of(&list), red);
}

}  // namespace
}  // namespace korvo
