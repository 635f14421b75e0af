#pragma once
// Wrapping sums of amounts keyed by a Length: the sum over every key at or
// below a given one in 32 steps, whatever the number of keys. A binary trie
// over the key's 32 bits, each node holding the sum below it.
#include <cstdint>
#include <vector>

#include "types/length.hpp"

namespace korvo {

class LengthSums {
public:
    // Adds `amount` at `key`; subtracts it for `remove`.
    void add(Length key, Length amount) { change(key, static_cast<std::uint32_t>(amount)); }
    void remove(Length key, Length amount) { change(key, 0U - static_cast<std::uint32_t>(amount)); }
    // The wrapping sum of the amounts at keys <= key.
    Length at_most(Length key) const;
    // Forgets every amount and the room they took.
    void clear() { nodes_.clear(); }

private:
    void change(Length key, std::uint32_t amount);

    struct Node {
        std::uint32_t child[2] = {0, 0};  // 0: none (node 0 is the root)
        std::uint32_t sum = 0;
    };
    std::vector<Node> nodes_;
};

}  // namespace korvo
