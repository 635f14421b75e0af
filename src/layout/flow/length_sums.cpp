/*
 * Keeps a binary trie 32 levels deep over sign-flipped keys. change walks one root-to-leaf path,
 * creating nodes as needed and adding the amount to every node on it, so each node holds the
 * wrapping sum of its subtree. at_most walks the same path and adds the subtrees that branch off
 * below it.
 */
#include "layout/flow/length_sums.hpp"

namespace korvo {
namespace {

// Keys in unsigned order: the sign bit flipped.
std::uint32_t ordered(Length key) { return static_cast<std::uint32_t>(key) ^ 0x80000000U; }

}  // namespace

void LengthSums::change(Length key, std::uint32_t amount) {
    if (nodes_.empty()) nodes_.emplace_back();
    // Flipping the sign bit makes negative keys sort first: -1 becomes 0x7FFFFFFF and 0 becomes
    // 0x80000000.
    const std::uint32_t k = ordered(key);
    std::uint32_t node = 0;
    nodes_[node].sum += amount;
    for (int bit = 31; bit >= 0; --bit) {
        const std::uint32_t side = (k >> bit) & 1U;
        std::uint32_t next = nodes_[node].child[side];
        // Node 0 is the root and is never anyone's child, so 0 can mark an absent child.
        if (next == 0) {
            next = static_cast<std::uint32_t>(nodes_.size());
            // This may reallocate the vector, which is safe because nodes are reached by index,
            // not by reference.
            nodes_.emplace_back();
            nodes_[node].child[side] = next;
        }
        node = next;
        nodes_[node].sum += amount;
    }
}

Length LengthSums::at_most(Length key) const {
    if (nodes_.empty()) return 0;
    const std::uint32_t k = ordered(key);
    std::uint32_t sum = 0;
    std::uint32_t node = 0;
    for (int bit = 31; bit >= 0; --bit) {
        const std::uint32_t side = (k >> bit) & 1U;
        // Every key below this one on the other branch is smaller.
        if (side == 1 && nodes_[node].child[0] != 0) sum += nodes_[nodes_[node].child[0]].sum;
        node = nodes_[node].child[side];
        // No node on this path means no key shares the prefix, so the sum so far is the whole
        // answer.
        if (node == 0) return static_cast<Length>(sum);
    }
    // Reaching a leaf means `key` itself holds an amount, which counts because keys equal to it
    // are included.
    return static_cast<Length>(sum + nodes_[node].sum);
}

}  // namespace korvo
