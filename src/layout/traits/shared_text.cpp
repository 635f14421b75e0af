/*
 * Builds the shared buffer once, together with its hash under the creating thread's key.
 */
#include "layout/traits/shared_text.hpp"

#include "core/keyed_hash.hpp"

namespace korvo {

SharedText::SharedText(std::string_view text) {
    // An empty text holds no buffer; str() then returns the static empty string.
    if (text.empty()) return;
    const std::uint64_t key = hash_key();
    held_ = std::make_shared<const Held>(Held{std::string(text), key, keyed_hash_bytes(text, key)});
}

SharedText::SharedText(const std::string& text) : SharedText(std::string_view(text)) {}

SharedText::SharedText(const char* text) : SharedText(std::string_view(text)) {}

const std::string& SharedText::str() const {
    static const std::string kEmpty;
    return held_ ? held_->text : kEmpty;
}

// The cached hash is reused only if its key matches this thread's key.
std::uint64_t SharedText::hash() const {
    const std::uint64_t key = hash_key();
    // A text made under another thread's key is hashed afresh.
    if (held_ && held_->key == key) return held_->hash;
    return keyed_hash_bytes(str(), key);
}

}  // namespace korvo
