/*
 * Builds a compact sRGB ICC profile byte by byte at compile time and hands it out as a view.
 * build_profile first writes the 128-byte header with a zero size, then the tag count and a zeroed
 * tag table. It then appends each tag element on a 4-byte boundary, recording its offset and size,
 * and last fills in the table and the total size.
 */
#include "render/pdf/icc_profile.hpp"

#include <array>
#include <cstdint>

#include "types/byte_order.hpp"

namespace korvo {
namespace {

// Built at compile time from its definition: header, tag table, then the tag
// elements (descriptions, white point, colorants, one shared tone curve).
class ProfileBuilder {
public:
    std::array<char, kSrgbIccProfileSize> bytes{};
    // Write position; it ends as the profile length.
    std::size_t size = 0;

    constexpr void u8(std::uint32_t v) { put(1, v); }
    constexpr void u16(std::uint32_t v) { put(2, v); }
    constexpr void u32(std::uint32_t v) { put(4, v); }
    constexpr void sig(const char (&s)[5]) { for (int i = 0; i < 4; ++i) u8(static_cast<unsigned char>(s[i])); }
    constexpr void zeros(std::size_t n) { for (std::size_t i = 0; i < n; ++i) u8(0); }
    // Rounds half away from zero after scaling by 65536: 0.9642 gives 63189.81, then 63190
    // (0xF6D6). The int32 cast keeps a negative value's two's-complement bits.
    constexpr void s15_fixed16(double v) {
        const double scaled = v * 65536.0;
        u32(static_cast<std::uint32_t>(static_cast<std::int32_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5)));
    }
    constexpr void xyz(double x, double y, double z) { s15_fixed16(x); s15_fixed16(y); s15_fixed16(z); }
    // Patches an earlier position without moving the write position.
    constexpr void put_u32_at(std::size_t at, std::uint32_t v) { store_big_endian(bytes.data() + at, 4, v); }
    constexpr void align4() { while (size % 4 != 0) u8(0); }

private:
    constexpr void put(std::size_t count, std::uint32_t v) {
        store_big_endian(bytes.data() + size, count, v);
        size += count;
    }
};

constexpr const char kDescription[] = "sRGB IEC61966-2.1";
constexpr const char kCopyright[] = "No copyright, use free.";

struct Tag {
    char sig[5];
    int element;  // index into the element list; the three curves share one
};

constexpr std::array<char, kSrgbIccProfileSize> build_profile() {
    ProfileBuilder p;
    // Header.
    p.u32(0);  // size, patched below
    p.u32(0);  // preferred CMM: none
    p.u32(0x02100000);  // version 2.1
    p.sig("mntr");
    p.sig("RGB ");
    p.sig("XYZ ");
    p.u16(2024); p.u16(1); p.u16(1); p.u16(0); p.u16(0); p.u16(0);  // creation date
    p.sig("acsp");
    p.sig("MSFT");
    p.u32(0);  // flags
    p.sig("IEC ");
    p.sig("sRGB");
    p.zeros(8);  // device attributes
    p.u32(2);  // rendering intent: saturation
    p.xyz(0.9642, 1.0, 0.8249);  // connection-space illuminant D50
    p.u32(0);  // creator
    p.zeros(16 + 28);  // profile identifier, reserved

    constexpr Tag tags[] = {{"desc", 0}, {"cprt", 1}, {"wtpt", 2}, {"rXYZ", 3}, {"gXYZ", 4},
                            {"bXYZ", 5}, {"rTRC", 6}, {"gTRC", 6}, {"bTRC", 6}};
    constexpr std::size_t tag_count = sizeof(tags) / sizeof(tags[0]);
    p.u32(tag_count);
    const std::size_t table = p.size;
    // Nine 12-byte entries (signature, offset, size) are reserved, so the table runs from 132 to
    // 240.
    p.zeros(12 * tag_count);

    // There are seven elements, not nine, because the three tone-curve tags share element 6.
    std::size_t offsets[7] = {};
    std::size_t sizes[7] = {};
    // begin aligns before it records the offset, so any padding counts toward neither element's
    // size.
    auto begin = [&](int element) { p.align4(); offsets[element] = p.size; };
    auto end = [&](int element) { sizes[element] = p.size - offsets[element]; };

    begin(0);  // textDescriptionType
    p.sig("desc");
    p.u32(0);
    // The count includes the terminating NUL (17 characters plus 1), and the loop below writes all
    // 18 bytes.
    p.u32(sizeof(kDescription));
    for (char c : kDescription) p.u8(static_cast<unsigned char>(c));
    p.u32(0);  // Unicode language
    p.u32(0);  // Unicode count
    p.u16(0);  // ScriptCode code
    p.u8(0);   // ScriptCode count
    p.zeros(67);
    end(0);

    begin(1);  // textType
    p.sig("text");
    p.u32(0);
    // The range-for covers the whole array, so the NUL terminator is written too.
    for (char c : kCopyright) p.u8(static_cast<unsigned char>(c));
    end(1);

    const double xyz_values[4][3] = {{0.9642, 1.0, 0.82491},
                                     {0.43216, 0.22244, 0.01392},
                                     {0.38515, 0.71687, 0.09708},
                                     {0.09396, 0.04546, 0.7141}};
    for (int e = 0; e < 4; ++e) {
        begin(2 + e);
        p.sig("XYZ ");
        p.u32(0);
        p.xyz(xyz_values[e][0], xyz_values[e][1], xyz_values[e][2]);
        end(2 + e);
    }

    begin(6);  // one gamma of 2.2 in u8Fixed8
    p.sig("curv");
    p.u32(0);
    // A count of 1 means the single entry is a gamma, not a table. 0x0233 is 2 + 51/256, about
    // 2.199.
    p.u32(1);
    p.u16(0x0233);
    end(6);
    p.align4();

    // gTRC and bTRC get the same offset and size as rTRC, so they point at the same bytes.
    for (std::size_t t = 0; t < tag_count; ++t) {
        const std::size_t at = table + 12 * t;
        for (int i = 0; i < 4; ++i) p.bytes[at + i] = tags[t].sig[i];
        p.put_u32_at(at + 4, static_cast<std::uint32_t>(offsets[tags[t].element]));
        p.put_u32_at(at + 8, static_cast<std::uint32_t>(sizes[tags[t].element]));
    }
    // Element sizes are 108, 32, four times 20 and 14; 240 + 234 plus 2 bytes of final padding
    // gives 476.
    p.put_u32_at(0, static_cast<std::uint32_t>(p.size));
    // A throw reached during constant evaluation makes the initialization of kProfile fail to
    // compile whenever the bytes written differ from kSrgbIccProfileSize.
    if (p.size != kSrgbIccProfileSize) throw "sRGB profile size changed";  // compile-time check
    return p.bytes;
}

constexpr std::array<char, kSrgbIccProfileSize> kProfile = build_profile();

}  // namespace

std::string_view srgb_icc_profile() { return {kProfile.data(), kProfile.size()}; }

}  // namespace korvo
