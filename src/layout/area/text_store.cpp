/*
 * Hands out lasting copies of texts by bumping a pointer through a list of chunks. room finds
 * space at the end of the last chunk or starts a new one. add and add_repeated fill that space and
 * count it in held_. reserve only opens a chunk early, so that later room calls bump into it.
 */
#include "layout/area/text_store.hpp"

#include <cstring>

#include "core/memory/bulk_memory.hpp"

namespace korvo {
namespace {

constexpr std::size_t kFirstChunk = std::size_t{64} << 10;
constexpr std::size_t kLargestStep = std::size_t{16} << 20;

}  // namespace

char* TextStore::room(std::size_t bytes) {
    if (!chunks_.empty()) {
        Chunk& last = chunks_.back();
        // Only the last chunk is tried: space left in earlier chunks is never used again.
        if (last.capacity - last.used >= bytes) {
            grow_bulk(last.data.get(), last.capacity, last.used, last.used + bytes);
            char* at = last.data.get() + last.used;
            last.used += bytes;
            return at;
        }
    }
    // Doubling up to a limit, so that a long document has few chunks and a
    // short one no large chunk; a text longer than that gets a chunk of its
    // own size.
    std::size_t capacity = chunks_.empty() ? kFirstChunk : chunks_.back().capacity * 2;
    // From 64 KiB the chunks go 128 KiB, 256 KiB and on, up to 16 MiB. A 20 MiB text then gets a
    // 20 MiB chunk.
    if (capacity > kLargestStep) capacity = kLargestStep;
    if (capacity < bytes) capacity = bytes;
    Chunk chunk;
    chunk.data.reset(new char[capacity]);
    chunk.capacity = capacity;
    chunk.used = bytes;
    grow_bulk(chunk.data.get(), capacity, 0, bytes);
    chunks_.push_back(std::move(chunk));
    return chunks_.back().data.get();
}

void TextStore::reserve(std::size_t bytes) {
    if (bytes == 0) return;
    if (!chunks_.empty() && chunks_.back().capacity - chunks_.back().used >= bytes) return;
    Chunk chunk;
    // The chunk starts with used 0. grow_bulk runs later, in room, as bytes are taken from it.
    chunk.data.reset(new char[bytes]);
    chunk.capacity = bytes;
    chunks_.push_back(std::move(chunk));
}

std::string_view TextStore::add(std::string_view text) {
    // An empty text takes no room and gets a default, empty view.
    if (text.empty()) return {};
    char* at = room(text.size());
    std::memcpy(at, text.data(), text.size());
    held_ += text.size();
    return {at, text.size()};
}

std::string_view TextStore::add_repeated(std::size_t count, char c) {
    if (count == 0) return {};
    char* at = room(count);
    std::memset(at, c, count);
    held_ += count;
    return {at, count};
}

}  // namespace korvo
