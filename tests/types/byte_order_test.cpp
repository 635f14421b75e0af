#include "types/byte_order.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvo {
namespace {

// Tags are built at compile time from their characters.
static_assert(load_be32("glyf") == 0x676C7966);
static_assert(load_le32("DXT1") == 0x31545844);

TEST(ByteOrder, Loads) {
    const unsigned char bytes[] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
    EXPECT_EQ(load_be16(bytes), 0x1234u);
    EXPECT_EQ(load_be32(bytes), 0x12345678u);
    EXPECT_EQ(load_le16(bytes), 0x3412u);
    EXPECT_EQ(load_le32(bytes), 0x78563412u);
    EXPECT_EQ(load_big_endian(bytes, 8), 0x123456789ABCDEF0u);
    EXPECT_EQ(load_little_endian(bytes, 6), 0xBC9A78563412u);
    EXPECT_EQ(load_little_endian(bytes + 1, 3), 0x785634u);
    EXPECT_EQ(load_big_endian(bytes, 0), 0u);
}

// A char above 127 is negative where char is signed; it must count as its
// byte value and not spread ones over the bytes before it.
TEST(ByteOrder, CharsAbove127AreBytes) {
    const std::string text("\xFF\x80\x01\xFE", 4);
    EXPECT_EQ(load_be16(text.data()), 0xFF80u);
    EXPECT_EQ(load_be32(text.data()), 0xFF8001FEu);
    EXPECT_EQ(load_le16(text.data() + 2), 0xFE01u);
    EXPECT_EQ(load_le32(text.data()), 0xFE0180FFu);
}

TEST(ByteOrder, StoresAndAppendsTakeTheLowBytes) {
    std::string s = "ab";
    append_big_endian(s, 2, 0x1234);
    append_little_endian(s, 3, 0x11223344);
    EXPECT_EQ(s, std::string("ab\x12\x34\x44\x33\x22", 7));

    std::vector<unsigned char> v;
    append_little_endian(v, 4, 0xF1020304);
    append_big_endian(v, 4, 0xF1020304);
    EXPECT_EQ(v, (std::vector<unsigned char>{0x04, 0x03, 0x02, 0xF1, 0xF1, 0x02, 0x03, 0x04}));

    unsigned char out[4] = {9, 9, 9, 9};
    store_big_endian(out + 1, 2, 0xABCD);
    EXPECT_EQ(load_be32(out), 0x09ABCD09u);
    store_little_endian(out, 4, 0x01020304);
    EXPECT_EQ(load_le32(out), 0x01020304u);
}

}  // namespace
}  // namespace korvo
