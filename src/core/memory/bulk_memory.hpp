#pragma once
// Buffers of many megabytes that are about to be filled (the area arena, the
// finished output). On the machines this runs on, the first write to each
// 4 KiB page of fresh memory costs far more than the writing itself, so a
// large buffer asks for huge pages and has its pages made present in bulk,
// ahead of the writes. Both are hints to the system: the content never
// changes, and a system that refuses them only loses the speed.
#include <cstddef>
#include <string>

namespace korvo {

// Buffers smaller than this are left to the allocator as they are.
inline constexpr std::size_t kBulkMinimum = std::size_t{4} << 20;
// The huge-page size: the step in which bulk buffers are made present.
inline constexpr std::size_t kBulkStep = std::size_t{2} << 20;

// Asks for huge pages for the whole huge pages inside [data, data + bytes).
void advise_bulk(void* data, std::size_t bytes);

// Makes the pages of [data, data + bytes) present and writable now.
void populate_bulk(void* data, std::size_t bytes);

// Both, for a buffer of at least kBulkMinimum that will be filled whole.
void prepare_bulk(void* data, std::size_t bytes);

// For a buffer of `capacity` bytes at `data` that fills from its start and
// has just grown from `before` to `after` bytes in use: makes the next step
// present when the end crossed into it. The first call (`before` 0) also
// asks for huge pages. Nothing for buffers below kBulkMinimum.
void grow_bulk(void* data, std::size_t capacity, std::size_t before, std::size_t after);

// Fresh memory of `bytes` (rounded up to whole huge pages), aligned to a
// huge page and advised to use them; pages become present on first write or
// through populate_bulk. Throws std::bad_alloc when the system refuses.
void* map_bulk(std::size_t bytes);
// Gives memory from map_bulk back to the system; `bytes` as passed to it.
void unmap_bulk(void* data, std::size_t bytes) noexcept;

// Makes room in `text` for `extra` more bytes, growing it as appending would
// (at least doubling); a grown buffer of bulk size is prepared before the
// text moves over, and the pages up to the new end are made present.
void reserve_bulk(std::string& text, std::size_t extra);

}  // namespace korvo
