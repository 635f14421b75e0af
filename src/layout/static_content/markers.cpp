/*
 * Groups the markers of a flow by class and picks the one a retrieve-marker shows. collect_markers
 * appends an entry for every marker in a subtree, with both page flags set. retrieve_marker then
 * picks from one class's entries by position.
 */
#include "layout/static_content/markers.hpp"

#include "layout/support/fo_access.hpp"

namespace korvo {

void collect_markers(const FoTree& tree, NodeId node, MarkerMap& markers) {
    if (!fo::exists(tree, node)) return;
    fo::walk_subtree(tree, node, [&](NodeId n) {
        if (fo::kind(tree, n) == ElementKind::Marker) {
            const auto* f = fo::fields<MarkerFields>(tree, n);
            // A marker without MarkerFields is filed under the empty class name.
            std::string_view name = f ? std::string_view(f->marker_class_name) : std::string_view();
            auto it = markers.find(name);
            // The lookup uses the view directly; only a new class copies the name into a key.
            if (it == markers.end()) it = markers.emplace(std::string(name), std::vector<MarkerEntry>{}).first;
            // Entries are appended, so calls on an unemptied map add to what is already there.
            it->second.push_back(MarkerEntry{n, true, true});
        }
        // Always descends, so markers nested inside other markers are collected too.
        return fo::Walk::Into;
    });
}

std::optional<NodeId> retrieve_marker(const MarkerMap& markers, std::string_view class_name,
                                      RetrievePosition position) {
    auto it = markers.find(class_name);
    if (it == markers.end()) return std::nullopt;
    const std::vector<MarkerEntry>& entries = it->second;
    switch (position) {
        case RetrievePosition::FirstIncludingCarryover:
            if (!entries.empty()) return entries.front().node;
            return std::nullopt;
        case RetrievePosition::LastStartingWithinPage:
            for (auto e = entries.rbegin(); e != entries.rend(); ++e)
                if (e->starts_on_page) return e->node;
            return std::nullopt;
        case RetrievePosition::LastEndingWithinPage:
            for (auto e = entries.rbegin(); e != entries.rend(); ++e)
                if (e->ends_on_page) return e->node;
            return std::nullopt;
        // Any position not listed above is treated like this one. Since collected entries have
        // both flags set, entries [A, B] give A for the first positions and B for the last.
        case RetrievePosition::FirstStartingWithinPage:
        default:
            for (const MarkerEntry& e : entries)
                if (e.starts_on_page) return e.node;
            return std::nullopt;
    }
}

}  // namespace korvo
