#pragma once
// Unsigned numbers stored in a fixed byte order: big-endian (most
// significant byte first: PNG, JPEG, QOI, farbfeld, TrueType tables, ICC
// profiles) or little-endian (BMP, ICO, DDS, the key material of PDF
// encryption), `count` bytes long (at most 8). The bytes may be chars or
// unsigned chars; a char above 127 counts as its unsigned value. Nothing
// checks bounds: the caller has made sure that every byte is there.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace korvo {

template <class B>
concept ByteType = std::same_as<std::remove_const_t<B>, char> || std::same_as<std::remove_const_t<B>, unsigned char>;

template <ByteType B>
constexpr std::uint64_t load_big_endian(const B* p, std::size_t count) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < count; ++i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

template <ByteType B>
constexpr std::uint64_t load_little_endian(const B* p, std::size_t count) {
    std::uint64_t v = 0;
    for (std::size_t i = count; i-- > 0;) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

template <ByteType B>
constexpr std::uint16_t load_be16(const B* p) { return static_cast<std::uint16_t>(load_big_endian(p, 2)); }
template <ByteType B>
constexpr std::uint32_t load_be32(const B* p) { return static_cast<std::uint32_t>(load_big_endian(p, 4)); }
template <ByteType B>
constexpr std::uint16_t load_le16(const B* p) { return static_cast<std::uint16_t>(load_little_endian(p, 2)); }
template <ByteType B>
constexpr std::uint32_t load_le32(const B* p) { return static_cast<std::uint32_t>(load_little_endian(p, 4)); }

// The low `count` bytes of `v`.
template <ByteType B>
constexpr void store_big_endian(B* p, std::size_t count, std::uint64_t v) {
    for (std::size_t i = count; i-- > 0; v >>= 8) p[i] = static_cast<B>(v & 0xFF);
}

template <ByteType B>
constexpr void store_little_endian(B* p, std::size_t count, std::uint64_t v) {
    for (std::size_t i = 0; i < count; ++i, v >>= 8) p[i] = static_cast<B>(v & 0xFF);
}

// The low `count` bytes of `v` appended to a string or a byte vector.
template <class Bytes>
void append_big_endian(Bytes& out, std::size_t count, std::uint64_t v) {
    const std::size_t at = out.size();
    out.resize(at + count);
    store_big_endian(out.data() + at, count, v);
}

template <class Bytes>
void append_little_endian(Bytes& out, std::size_t count, std::uint64_t v) {
    const std::size_t at = out.size();
    out.resize(at + count);
    store_little_endian(out.data() + at, count, v);
}

}  // namespace korvo
