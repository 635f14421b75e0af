#pragma once
// Namespace bindings in force while a document is read, scoped to the
// element that declares them and its content.
#include <cstddef>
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
};

// Records the declarations among one start tag's attributes: "xmlns" binds
// the default namespace, "xmlns:p" the prefix p (possibly empty); a later
// declaration of a prefix in the same tag wins. Attributes that cannot be
// read or unescaped are passed over.
void collect_namespace_declarations(xml::AttributeReader attributes, NamespaceScopes& scopes,
                                    std::string& scratch);

}  // namespace korvo
