/*
 * Expands entity and character references in text. The entity map starts from the five predefined
 * XML entities and is searched linearly. append_expanded_references walks from each '&' to the
 * next ';', appending the literal text between references, the UTF-8 encoding of each numeric
 * reference or the named replacement, and stops with a message at the first bad reference.
 * expand_entity_references turns that message into a conversion error that carries the source
 * location.
 */
#include "core/tree/entity_references.hpp"

#include "core/xml/references.hpp"
#include "types/unicode.hpp"

namespace korvo {

EntityMap EntityMap::predefined() {
    EntityMap map;
    map.entries_ = {{{"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}}};
    return map;
}

// A linear scan, so if a name appears twice, the first entry wins.
std::optional<std::string_view> EntityMap::find(std::string_view name) const {
    for (const auto& [key, replacement] : entries_) {
        if (key == name) return replacement;
    }
    return std::nullopt;
}

std::expected<void, std::string> append_expanded_references(const EntityMap& entities,
                                                            std::string_view text, std::string& out) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t amp = text.find('&', pos);
        if (amp == std::string_view::npos) {
            out.append(text.substr(pos));
            break;
        }
        out.append(text.substr(pos, amp - pos));
        // The name runs to the next ';' whatever lies between, so "&amp x;" looks up "amp x" and
        // fails as an unknown entity.
        const std::size_t semi = text.find(';', amp + 1);
        if (semi == std::string_view::npos) {
            std::string message = "Unterminated entity reference: &";
            message.append(text.substr(amp + 1));
            return std::unexpected(std::move(message));
        }
        const std::string_view name = text.substr(amp + 1, semi - amp - 1);
        if (!name.empty() && name[0] == '#') {
            const std::optional<char32_t> c = xml::parse_character_reference(name);
            if (!c) {
                std::string message = xml::is_hex_reference(name)
                                          ? "Invalid hexadecimal character reference: "
                                          : "Invalid decimal character reference: ";
                message.append(name);
                return std::unexpected(std::move(message));
            }
            append_utf8(out, *c);
        } else if (const std::optional<std::string_view> replacement = entities.find(name)) {
            out.append(*replacement);
        } else {
            std::string message = "Unknown entity: &";
            message.append(name);
            message += ';';
            return std::unexpected(std::move(message));
        }
        pos = semi + 1;
    }
    return {};
}

Result<std::string> expand_entity_references(const EntityMap& entities, std::string_view text,
                                             SourceLocation location) {
    std::string out;
    // Reserving the input length covers the whole output whenever the expansion only shortens the
    // text, as every predefined entity and numeric reference does.
    out.reserve(text.size());
    if (auto r = append_expanded_references(entities, text, out); !r) {
        return fail(ConversionError{err::EntityResolution{std::move(r.error()), location}});
    }
    return out;
}

}  // namespace korvo
