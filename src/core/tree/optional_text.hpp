#pragma once
// Texts of the tree (element ids, text runs) kept in the tree's storage
// behind one pointer: a node stays small, and the texts are released with
// the tree, not one by one.
#include <cstddef>
#include <cstring>
#include <optional>
#include <string_view>

#include "core/memory/arena.hpp"

namespace korvo {

// A copy of `text` in `storage` (its size, then its bytes), and the text
// read back from such a copy (empty for null).
inline const void* keep_text(Arena& storage, std::string_view text) {
    auto* at = static_cast<std::byte*>(storage.allocate(sizeof(std::size_t) + text.size(), alignof(std::size_t)));
    const std::size_t size = text.size();
    std::memcpy(at, &size, sizeof size);
    if (size > 0) std::memcpy(at + sizeof size, text.data(), size);
    return at;
}
inline std::string_view kept_text(const void* kept) {
    if (kept == nullptr) return {};
    std::size_t size;
    std::memcpy(&size, kept, sizeof size);
    return {static_cast<const char*>(kept) + sizeof size, size};
}

// An optional text kept in a tree's storage. Reads like
// std::optional<std::string_view>.
class OptionalText {
public:
    OptionalText() noexcept = default;
    OptionalText(std::nullopt_t) noexcept {}
    // A copy of `text` in `storage`.
    OptionalText(Arena& storage, std::string_view text) : kept_(keep_text(storage, text)) {}

    bool has_value() const noexcept { return kept_ != nullptr; }
    explicit operator bool() const noexcept { return has_value(); }
    // Empty when no value is present.
    std::string_view operator*() const noexcept { return kept_text(kept_); }
    std::string_view value() const {
        if (!has_value()) throw std::bad_optional_access();
        return kept_text(kept_);
    }
    void reset() noexcept { kept_ = nullptr; }
    operator std::optional<std::string_view>() const {
        return has_value() ? std::optional<std::string_view>(**this) : std::nullopt;
    }

    friend bool operator==(const OptionalText& a, std::nullopt_t) noexcept { return !a.has_value(); }
    friend bool operator==(const OptionalText& a, std::string_view b) noexcept { return a.has_value() && *a == b; }
    friend bool operator==(const OptionalText& a, const char* b) noexcept { return a == std::string_view(b); }
    friend bool operator==(const OptionalText& a, const OptionalText& b) noexcept {
        return a.has_value() ? b.has_value() && *a == *b : !b.has_value();
    }

private:
    const void* kept_ = nullptr;
};

}  // namespace korvo
