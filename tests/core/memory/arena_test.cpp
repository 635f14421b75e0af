/*
 * Checks Arena through its public calls: pieces are aligned and never overlap across sizes from 1
 * byte to over 5 MiB, reserved memory stays within bounds, and sizes that cannot be met throw
 * bad_alloc without spoiling the arena. Copied text keeps every byte. Objects built with make are
 * destroyed exactly once, newest first, whether the arena is destroyed, released or replaced by
 * move assignment. Each piece is filled with its own byte and checked at the end to detect
 * overlap.
 */
#include "core/memory/arena.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace korvo {
namespace {

struct Piece {
    unsigned char* data;
    std::size_t size;
    unsigned char fill;
};

// Every piece still holds what was written into it, so no two overlap.
void expect_intact(const std::vector<Piece>& pieces) {
    for (const Piece& p : pieces) {
        // The stride 1 + size/64 samples about 64 bytes per piece, keeping the multi-MiB pieces
        // cheap to check; the last byte is checked on its own because the stride can skip it.
        for (std::size_t i = 0; i < p.size; i += 1 + p.size / 64) {
            ASSERT_EQ(p.data[i], p.fill) << "piece of " << p.size << " bytes";
        }
        if (p.size > 0) {
            ASSERT_EQ(p.data[p.size - 1], p.fill);
        }
    }
}

TEST(Arena, PiecesAreAlignedAndKeepTheirContent) {
    Arena arena(256);
    std::vector<Piece> pieces;
    // Small, odd, block-sized and bulk-sized requests (own blocks included).
    const std::size_t sizes[] = {1, 3, 8, 17, 100, 255, 256, 1000, 4096, 5000, 70000, 1 << 20, (5 << 20) + 3, 2, 9};
    const std::size_t aligns[] = {1, 2, 4, 8, 16};
    int n = 0;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t size : sizes) {
            // With 15 sizes and 5 alignments, n % 5 equals the size's index % 5, so each size
            // meets the same alignment in every round.
            const std::size_t align = aligns[n % 5];
            auto* p = static_cast<unsigned char*>(arena.allocate(size, align));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % align, 0u) << size << " aligned to " << align;
            // 37 is odd and so coprime to 256, which makes n*37+1 distinct for the 45 pieces; any
            // overlap shows as a wrong fill.
            const auto fill = static_cast<unsigned char>(n * 37 + 1);
            std::memset(p, fill, size);
            pieces.push_back({p, size, fill});
            ++n;
        }
    }
    expect_intact(pieces);
    // A lower bound from the two largest requests alone, three rounds of 5 MiB and 1 MiB.
    EXPECT_GE(arena.reserved(), 3 * ((5u << 20) + (1u << 20)));
}

TEST(Arena, ManySmallPiecesGrowBlocksGeometrically) {
    Arena arena(256);
    std::vector<Piece> pieces;
    for (int i = 0; i < 200000; ++i) {
        auto* p = static_cast<unsigned char*>(arena.allocate(48, 8));
        const auto fill = static_cast<unsigned char>(i);
        std::memset(p, fill, 48);
        if (i % 97 == 0) pieces.push_back({p, 48, fill});
    }
    expect_intact(pieces);
    // 9.6 MB asked; doubling blocks waste less than the whole again.
    EXPECT_LT(arena.reserved(), 2 * 200000 * 48 + (2u << 20));
}

TEST(Arena, ArraysRefuseCountsBeyondTheAddressSpace) {
    Arena arena;
    // SIZE_MAX/4 elements of 8 bytes overflow the byte count, which must throw rather than wrap to
    // a small piece.
    EXPECT_THROW(arena.allocate_array<std::uint64_t>(static_cast<std::size_t>(-1) / 4), std::bad_alloc);
    EXPECT_THROW(arena.allocate(static_cast<std::size_t>(-1) - 8, 8), std::bad_alloc);
    // The arena is still usable.
    std::uint32_t* a = arena.allocate_array<std::uint32_t>(3);
    a[2] = 7;
    EXPECT_EQ(a[2], 7u);
}

TEST(Arena, CopiesTextWithEveryByte) {
    Arena arena;
    // The length argument keeps the embedded NUL, which a C-string constructor would cut off.
    const std::string text("a\0b\xff", 4);
    std::string_view kept = arena.copy(text);
    EXPECT_EQ(kept, text);
    EXPECT_NE(static_cast<const void*>(kept.data()), static_cast<const void*>(text.data()));
    EXPECT_TRUE(arena.copy("").empty());
}

struct Counted {
    std::vector<int>* log;
    int id;
    std::string owned;  // a member that needs its destructor
    ~Counted() { log->push_back(id); }
};

TEST(Arena, DestructorsRunOnceWhenTheArenaGoesNewestFirst) {
    std::vector<int> log;
    {
        Arena arena;
        for (int i = 0; i < 3; ++i) arena.make<Counted>(&log, i, std::string(100, 'x'));
        EXPECT_TRUE(log.empty());
        // Moving runs no destructor; at scope end, only the arena that owns the objects logs them,
        // once each.
        Arena moved(std::move(arena));
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(log, (std::vector<int>{2, 1, 0}));

    log.clear();
    Arena arena;
    arena.make<Counted>(&log, 7, "");
    arena.release();
    EXPECT_EQ(log, std::vector<int>{7});
    // Usable again after a release.
    arena.make<Counted>(&log, 8, "");
    Arena other;
    other = std::move(arena);
    EXPECT_EQ(log, std::vector<int>{7});
    // Move-assigning over other runs 8's destructor, while taking arena's objects into an empty
    // other ran none.
    other = Arena();
    EXPECT_EQ(log, (std::vector<int>{7, 8}));
}

TEST(Arena, MovedArenaKeepsPiecesWhereTheyAre) {
    Arena arena;
    char* p = static_cast<char*>(arena.allocate(10, 1));
    std::memcpy(p, "0123456789", 10);
    Arena moved(std::move(arena));
    EXPECT_EQ(std::string_view(p, 10), "0123456789");
    // The moved-from arena reports nothing reserved and still serves new requests.
    EXPECT_EQ(arena.reserved(), 0u);
    // Both go on serving requests independently.
    std::memset(arena.allocate(100, 1), 1, 100);
    std::memset(moved.allocate(100, 1), 2, 100);
    EXPECT_EQ(std::string_view(p, 10), "0123456789");
}

}  // namespace
}  // namespace korvo
