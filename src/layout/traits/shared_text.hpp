#pragma once
// A text of the traits that many styles hold alike: a font family or a
// language set once high in the document and inherited everywhere, a link's
// destination that its pieces of every colour carry. Copies share one buffer
// and its hash is taken once, so that styles which differ elsewhere cost
// neither a copy nor a hash of the text each.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace korvo {

class SharedText {
public:
    SharedText() = default;
    // Implicit: traits are assigned texts.
    SharedText(std::string_view text);       // NOLINT
    SharedText(const std::string& text);     // NOLINT
    SharedText(const char* text);            // NOLINT

    const std::string& str() const;
    operator const std::string&() const { return str(); }          // NOLINT
    operator std::string_view() const { return str(); }            // NOLINT
    bool empty() const { return str().empty(); }
    std::size_t size() const { return str().size(); }

    // keyed_hash_bytes of the text under this thread's key.
    std::uint64_t hash() const;

    friend bool operator==(const SharedText& a, const SharedText& b) {
        return a.held_ == b.held_ || a.str() == b.str();
    }
    friend bool operator==(const SharedText& a, std::string_view b) { return a.str() == b; }
    friend bool operator==(const SharedText& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const SharedText& a, const char* b) { return a.str() == b; }

private:
    struct Held {
        std::string text;
        std::uint64_t key;
        std::uint64_t hash;
    };
    std::shared_ptr<const Held> held_;  // null for the empty text
};

}  // namespace korvo
