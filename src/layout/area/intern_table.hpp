#pragma once
// A table in which equal values share one entry: an entry is found by its
// hash in an open-addressed index, and entries keep their place and address
// for the table's life.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "core/keyed_hash.hpp"

namespace korvo {

// `Hash` is a function object giving a 64-bit hash of a T; entries compare
// with T's operator==.
template <class T, class Hash>
class InternTable {
public:
    // The index of the entry equal to `value`, added when there is none.
    std::uint32_t intern(const T& value) {
        const std::uint64_t h = Hash{}(value);
        if (2 * (entries_.size() + 1) > slots_.size()) grow();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = static_cast<std::size_t>(h) & mask;; i = (i + 1) & mask) {
            const std::uint32_t slot = slots_[i];
            if (slot == 0) {
                if (entries_.size() >= kMaxEntries) throw std::length_error("too many distinct entries");
                entries_.push_back(value);
                hashes_.push_back(h);
                slots_[i] = static_cast<std::uint32_t>(entries_.size());
                return slot_index(slots_[i]);
            }
            if (hashes_[slot - 1] == h && entries_[slot - 1] == value) return slot_index(slot);
        }
    }

    const T& operator[](std::uint32_t index) const { return entries_[index]; }
    std::size_t size() const { return entries_.size(); }

private:
    static constexpr std::size_t kMaxEntries = 0xFFFFFFF0u;
    static std::uint32_t slot_index(std::uint32_t slot) { return slot - 1; }

    void grow() {
        std::vector<std::uint32_t> bigger(slots_.empty() ? 16 : 2 * slots_.size(), 0);
        const std::size_t mask = bigger.size() - 1;
        for (std::size_t e = 0; e < entries_.size(); ++e) {
            std::size_t i = static_cast<std::size_t>(hashes_[e]) & mask;
            while (bigger[i] != 0) i = (i + 1) & mask;
            bigger[i] = static_cast<std::uint32_t>(e + 1);
        }
        slots_.swap(bigger);
    }

    std::deque<T> entries_;
    std::vector<std::uint64_t> hashes_;
    std::vector<std::uint32_t> slots_;  // entry index + 1; 0 is free
};

// Mixes values into a 64-bit hash keyed by the per-thread key of
// core/keyed_hash, so that a document cannot be made to collide.
class HashMixer {
public:
    HashMixer() : key_(hash_key()), h_(key_) {}
    void add(std::uint64_t v) { h_ = mix(h_ ^ v ^ 0xA0761D6478BD642FULL, key_ ^ 0xE7037ED1A0B428DBULL); }
    void add_bytes(const void* data, std::size_t size) {
        add(keyed_hash_bytes(std::string_view(static_cast<const char*>(data), size), key_));
    }
    std::uint64_t value() const { return h_; }

private:
    static std::uint64_t mix(std::uint64_t a, std::uint64_t b) {
        const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
        return static_cast<std::uint64_t>(p) ^ static_cast<std::uint64_t>(p >> 64);
    }
    std::uint64_t key_;
    std::uint64_t h_;
};

}  // namespace korvo
