#pragma once
// A one-line picture of a formatting-object tree for the tests: element
// names with their children in parentheses, text runs in single quotes,
// top-level nodes separated by " | ".
#include <string>
#include <utility>
#include <vector>

#include "core/tree/fo_tree.hpp"

namespace korvo::testing {

inline std::string dump_tree(const FoTree& tree) {
    std::string out;
    // Explicit stack of (node, closing) so that deep trees need no recursion.
    std::vector<std::pair<NodeId, bool>> stack;
    bool first_top = true;
    for (NodeId top = 0; top < tree.nodes.size(); ++top) {
        if (tree.nodes[top].parent) continue;
        if (!first_top) out += " | ";
        first_top = false;
        stack.push_back({top, false});
        bool need_space = false;
        while (!stack.empty()) {
            auto [id, closing] = stack.back();
            stack.pop_back();
            if (closing) {
                out += ')';
                need_space = true;
                continue;
            }
            if (need_space) out += ' ';
            const FoNode& n = tree.nodes[id];
            if (n.data.kind == ElementKind::Text) {
                out.append(1, '\'').append(n.data.text()).append(1, '\'');
                need_space = true;
                continue;
            }
            out += element_name(n.data.kind);
            const std::vector<NodeId> kids = children(tree, id);
            if (kids.empty()) {
                need_space = true;
                continue;
            }
            out += '(';
            need_space = false;
            stack.push_back({id, true});
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back({*it, false});
        }
    }
    return out;
}

}  // namespace korvo::testing
