#pragma once
// Bounds-checked reading of fixed-width integers for the decoders of our own.
#include <cstddef>
#include <cstdint>
#include <span>

#include "types/byte_order.hpp"

namespace korvo::decoders {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes, std::size_t position = 0)
        : bytes_(bytes), pos_(position) {}

    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return pos_ <= bytes_.size() ? bytes_.size() - pos_ : 0; }
    bool has(std::size_t n) const { return remaining() >= n; }
    // Moves on by n bytes; false (and no move) when fewer remain.
    bool skip(std::size_t n) {
        if (!has(n)) return false;
        pos_ += n;
        return true;
    }
    // Each reader returns false (and leaves the position) when the data end.
    bool u8(std::uint8_t& v) {
        if (!has(1)) return false;
        v = bytes_[pos_++];
        return true;
    }
    bool le16(std::uint16_t& v) { return take(v, load_le16<std::uint8_t>); }
    bool le32(std::uint32_t& v) { return take(v, load_le32<std::uint8_t>); }
    bool be32(std::uint32_t& v) { return take(v, load_be32<std::uint8_t>); }

private:
    template <class T>
    bool take(T& v, T (*load)(const std::uint8_t*)) {
        if (!has(sizeof(T))) return false;
        v = load(bytes_.data() + pos_);
        pos_ += sizeof(T);
        return true;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_;
};

}  // namespace korvo::decoders
