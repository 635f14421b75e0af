#pragma once
// Entity and character references in character data.
#include <array>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "types/error.hpp"

namespace korvo {

// The named entities that text may refer to: exactly the five that XML
// predefines. A document cannot add its own.
class EntityMap {
public:
    static EntityMap predefined();
    // Exact, case-sensitive lookup.
    std::optional<std::string_view> find(std::string_view name) const;

private:
    EntityMap() = default;
    std::array<std::pair<std::string_view, std::string_view>, 5> entries_{};
};

// The text with every reference replaced (replacements are not scanned
// again), or an EntityResolution error carrying `location`.
Result<std::string> expand_entity_references(const EntityMap& entities, std::string_view text,
                                             SourceLocation location);

// The same expansion appended to `out`; on failure the message alone, with
// `out` holding a partial result that the caller discards.
std::expected<void, std::string> append_expanded_references(const EntityMap& entities,
                                                            std::string_view text, std::string& out);

}  // namespace korvo
