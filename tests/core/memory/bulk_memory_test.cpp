/*
 * Tests that reserve_bulk keeps existing text, gives room for the extra bytes and at least doubles
 * capacity when it grows. Tests that prepare_bulk and grow_bulk, used here as hints, change no
 * byte of a 9 MiB buffer, even for ranges crossing 2 MiB or running past the end.
 */
#include "core/memory/bulk_memory.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvo {
namespace {

// A 23-letter cycle, so content shifted by any power-of-two block no longer matches.
std::string pattern(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 23);
    return s;
}

TEST(BulkMemory, ReserveKeepsTheTextAndMakesRoom) {
    struct Case {
        std::size_t size;
        std::size_t extra;
    };
    const Case cases[] = {
        {0, 0}, {0, 10}, {100, 1}, {100, 9 << 20}, {5 << 20, 1}, {5 << 20, 3 << 20}, {(4 << 20) - 1, 2},
    };
    for (const Case& c : cases) {
        std::string text = pattern(c.size);
        const std::size_t before = text.capacity();
        reserve_bulk(text, c.extra);
        EXPECT_EQ(text, pattern(c.size)) << c.size << " + " << c.extra;
        EXPECT_GE(text.capacity(), c.size + c.extra);
        // Growth doubles at least, so that appending in steps stays linear.
        if (c.size + c.extra > before) {
            EXPECT_GE(text.capacity(), 2 * before);
        }
        text.append(c.extra, 'z');
        EXPECT_EQ(text.size(), c.size + c.extra);
    }
}

TEST(BulkMemory, HintsLeaveTheContentAlone) {
    std::vector<char> buffer(9 << 20);
    // Every 4093rd byte is marked with i % 251; the rest stays zero from the vector's
    // initialisation.
    for (std::size_t i = 0; i < buffer.size(); i += 4093) buffer[i] = static_cast<char>(i % 251);
    prepare_bulk(buffer.data(), buffer.size());
    grow_bulk(buffer.data(), buffer.size(), 0, 1);
    grow_bulk(buffer.data(), buffer.size(), (2 << 20) - 1, (2 << 20) + 1);
    grow_bulk(buffer.data(), buffer.size(), buffer.size() - 1, buffer.size());
    grow_bulk(buffer.data(), buffer.size(), 0, buffer.size() + 1);  // past the end: nothing
    // Stops at the first changed byte so a failure reports once.
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const char want = i % 4093 == 0 ? static_cast<char>(i % 251) : '\0';
        if (buffer[i] != want) {
            ADD_FAILURE() << "byte " << i << " changed";
            break;
        }
    }
}

}  // namespace
}  // namespace korvo
