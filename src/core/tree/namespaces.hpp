#pragma once
// Namespace bindings in force while a document is read, scoped to the
// element that declares them and its content.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/keyed_hash.hpp"
#include "core/xml/attributes.hpp"

namespace korvo {

// The namespace name of XSL formatting objects.
inline constexpr std::string_view kXslFoNamespace = "http://www.w3.org/1999/XSL/Format";

class NamespaceScopes {
public:
    // Opens the scope of a start tag; the bindings made until the matching
    // end_element hold for that element and everything inside it.
    void begin_element();
    void end_element();

    // Binds a prefix (empty: the default namespace) to a namespace name.
    void bind(std::string_view prefix, std::string_view namespace_name);

    // Whether the prefix is bound to the formatting-object namespace; an
    // unbound prefix is in no namespace.
    bool is_formatting_object_prefix(std::string_view prefix) const;

private:
    // Per prefix, the bindings in force from outermost to innermost; only
    // whether each one names the formatting-object namespace matters.
    std::unordered_map<std::string, std::vector<bool>, KeyedStringHash, std::equal_to<>> bindings_;
    // The binding stacks grown by each open element, innermost last.
    std::vector<std::vector<bool>*> declared_;
    std::vector<std::size_t> marks_;
    // The last prefix asked about and its answer, valid while no binding
    // has been made or ended since: almost every element of a document
    // uses the same prefix.
    mutable std::string last_prefix_;
    mutable bool last_answer_ = false;
    mutable bool last_valid_ = false;
};

// Records the declarations among one start tag's attributes (those whose
// names begin with "xmlns", in document order; the reader has passed over
// the ones it cannot read): "xmlns" binds the default namespace, "xmlns:p"
// the prefix p (possibly empty); a later declaration of a prefix in the
// same tag wins. Values that cannot be unescaped are passed over.
void collect_namespace_declarations(std::span<const xml::Attribute> attributes, NamespaceScopes& scopes,
                                    std::string& scratch);

}  // namespace korvo
