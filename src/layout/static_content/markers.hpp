#pragma once
// The markers of the current page-sequence's flow, by class.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/tree/fo_tree.hpp"
#include "core/keyed_hash.hpp"

namespace korvo {

struct MarkerEntry {
    NodeId node = 0;
    bool starts_on_page = false;
    bool ends_on_page = false;
    friend bool operator==(const MarkerEntry&, const MarkerEntry&) = default;
};

// marker-class-name -> the markers of that class in document order.
using MarkerMap = std::unordered_map<std::string, std::vector<MarkerEntry>, KeyedStringHash, std::equal_to<>>;

// Adds every marker of the subtree at `node` (the node included) in
// pre-order. A page-sequence is one page, so every marker starts and ends on
// it. A node outside the tree adds nothing.
void collect_markers(const FoTree& tree, NodeId node, MarkerMap& markers);

// The marker a retrieve-marker shows: by class and retrieve position, or
// nothing when the class has no matching entry.
std::optional<NodeId> retrieve_marker(const MarkerMap& markers, std::string_view class_name,
                                      RetrievePosition position);

}  // namespace korvo
