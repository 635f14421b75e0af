/*
 * Tracks which prefixes are bound to the formatting-object namespace as elements open and close.
 * Each prefix has a stack of flags: bind pushes onto it and records that stack, begin_element
 * marks how many bindings exist, and end_element pops back to that mark. The lookup reads the
 * innermost flag and caches the last answer until a binding changes.
 */
#include "core/tree/namespaces.hpp"

namespace korvo {

void NamespaceScopes::begin_element() { marks_.push_back(declared_.size()); }

void NamespaceScopes::end_element() {
    // An end_element without a matching begin_element is ignored.
    if (marks_.empty()) return;
    const std::size_t mark = marks_.back();
    marks_.pop_back();
    while (declared_.size() > mark) {
        declared_.back()->pop_back();
        declared_.pop_back();
        // Any ended binding may change an answer, so the cached one is dropped.
        last_valid_ = false;
    }
}

void NamespaceScopes::bind(std::string_view prefix, std::string_view namespace_name) {
    auto it = bindings_.find(prefix);
    if (it == bindings_.end()) it = bindings_.emplace(std::string(prefix), std::vector<bool>{}).first;
    it->second.push_back(namespace_name == kXslFoNamespace);
    last_valid_ = false;
    // Map nodes never move, so the pointer stays valid.
    declared_.push_back(&it->second);
}

bool NamespaceScopes::is_formatting_object_prefix(std::string_view prefix) const {
    if (last_valid_ && prefix == last_prefix_) return last_answer_;
    const auto it = bindings_.find(prefix);
    // Map entries are never erased, so an empty stack means every binding of the prefix has ended
    // and it is unbound.
    last_answer_ = it != bindings_.end() && !it->second.empty() && it->second.back();
    last_prefix_.assign(prefix);
    last_valid_ = true;
    return last_answer_;
}

void collect_namespace_declarations(std::span<const xml::Attribute> attributes, NamespaceScopes& scopes,
                                    std::string& scratch) {
    for (const xml::Attribute& attribute : attributes) {
        const std::string_view name = attribute.name;
        if (!name.starts_with("xmlns")) continue;
        std::string_view prefix;
        // Exactly "xmlns" binds the default namespace; a name such as "xmlnsfoo" is not a
        // declaration and is skipped.
        if (name.size() == 5) {
            prefix = {};
        } else if (name[5] == ':') {
            prefix = name.substr(6);
        } else {
            continue;
        }
        const std::string_view raw = attribute.raw_value;
        // A value without '&' needs no unescaping and is bound straight from the raw text, without
        // going through scratch.
        if (raw.find('&') == std::string_view::npos) {
            scopes.bind(prefix, raw);
            continue;
        }
        scratch.clear();
        if (xml::append_unescaped(raw, scratch)) scopes.bind(prefix, scratch);
    }
}

}  // namespace korvo
