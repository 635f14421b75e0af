#pragma once
// The texts of one area tree, copied one after another into large chunks
// that never move: an area holds a view of its text, not a string of its
// own. Chunks grow by doubling; the large ones are bulk memory, made
// present in huge-page steps as they fill. Everything goes at once with the
// store.
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace korvo {

class TextStore {
public:
    TextStore() = default;
    TextStore(TextStore&&) noexcept = default;
    TextStore& operator=(TextStore&&) noexcept = default;
    // Views into the store would point into the original.
    TextStore(const TextStore&) = delete;
    TextStore& operator=(const TextStore&) = delete;

    // A copy of `text` that lives as long as the store.
    std::string_view add(std::string_view text);
    // `count` copies of `c`.
    std::string_view add_repeated(std::size_t count, char c);
    // Room for about `bytes` more in one chunk, for a caller that knows how
    // much text is coming: a large chunk is bulk memory, made present as it
    // fills, where many small ones would each be faulted in page by page.
    void reserve(std::size_t bytes);

    // Bytes held by texts.
    std::size_t size() const { return held_; }

private:
    struct Chunk {
        std::unique_ptr<char[]> data;
        std::size_t capacity = 0;
        std::size_t used = 0;
    };
    // Room for `bytes` more, in the current chunk or a new one.
    char* room(std::size_t bytes);

    std::vector<Chunk> chunks_;
    std::size_t held_ = 0;
};

}  // namespace korvo
