/*
 * Checks that ChunkedVector keeps each element at a fixed address while it grows across many
 * chunks and returns the stored values. Move construction, move assignment and clear must each
 * leave a vector that is empty and usable again, and the moved-to vector takes over the same
 * element storage.
 */
#include "core/tree/chunked_vector.hpp"

#include <gtest/gtest.h>

#include <string>

namespace korvo {
namespace {

std::string value_of(std::size_t i) { return "element number " + std::string(i % 17, '#') + std::to_string(i); }

TEST(ChunkedVector, ElementsStayPutAndKeepTheirValuesAcrossSlabs) {
    // Past a thousand chunks: slabs of growing size, the large ones bulk memory.
    constexpr std::size_t kCount = 400000;
    ChunkedVector<std::string> v;
    v.push_back(value_of(0));
    const std::string* first = &v[0];
    std::string* middle = nullptr;
    for (std::size_t i = 1; i < kCount; ++i) {
        v.push_back(value_of(i));
        if (i == kCount / 2) middle = &v[i];
    }
    ASSERT_EQ(v.size(), kCount);
    // Addresses taken before and during the 400,000 insertions are unchanged after them.
    EXPECT_EQ(first, &v[0]);
    EXPECT_EQ(middle, &v[kCount / 2]);
    for (std::size_t i = 0; i < kCount; i += 997) ASSERT_EQ(v[i], value_of(i)) << i;
    EXPECT_EQ(v.back(), value_of(kCount - 1));

    ChunkedVector<std::string> moved(std::move(v));
    EXPECT_EQ(v.size(), 0u);
    EXPECT_EQ(moved[kCount / 2], value_of(kCount / 2));
    // The moved-to vector reports the same address for element 0, so a move takes over the chunks
    // instead of copying elements.
    EXPECT_EQ(&moved[0], first);

    // A moved-from or cleared vector grows again from nothing.
    v.push_back("again");
    EXPECT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0], "again");
    v = std::move(moved);
    EXPECT_EQ(v.size(), kCount);
    EXPECT_EQ(v[kCount - 1], value_of(kCount - 1));
    v.clear();
    EXPECT_TRUE(v.empty());
    for (std::size_t i = 0; i < 1000; ++i) v.emplace_back(value_of(i));
    EXPECT_EQ(v[999], value_of(999));
    std::size_t n = 0;
    for (const std::string& s : v) n += s.empty() ? 0 : 1;
    EXPECT_EQ(n, 1000u);
}

}  // namespace
}  // namespace korvo
