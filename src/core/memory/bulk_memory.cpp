/*
 * Carries out the bulk-memory hints with mmap and madvise. The helper advise trims a range inward
 * to whole units and issues one madvise whose result is ignored; the public functions choose the
 * unit (4 KiB page or huge page) and the advice. map_bulk maps one extra huge page and cuts off
 * both ends to get an aligned start, and unmap_bulk rounds the length the same way. grow_bulk and
 * reserve_bulk make pages present step by step as a buffer fills, and reserve_bulk also moves a
 * grown std::string into a prepared buffer.
 */
#include "core/memory/bulk_memory.hpp"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace korvo {
namespace {

#ifndef MADV_POPULATE_WRITE
constexpr int kPopulateWrite = 23;  // Linux 5.14
#else
constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#endif

constexpr std::uintptr_t kPage = 4096;

// Both helpers need `to` to be a power of two.
std::uintptr_t round_up(std::uintptr_t v, std::uintptr_t to) { return (v + to - 1) & ~(to - 1); }
std::uintptr_t round_down(std::uintptr_t v, std::uintptr_t to) { return v & ~(to - 1); }

// The whole pages inside [data, data + bytes), or an empty range.
void advise(void* data, std::size_t bytes, std::uintptr_t unit, int advice) {
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = round_up(start, unit);
    const std::uintptr_t last = round_down(start + bytes, unit);
    // For example, data at 4196 with 5000 bytes gives first 8192 and last 8192, so nothing is
    // advised: the partial pages at either end are left alone.
    if (last <= first) return;
    // A refusal (old kernel, huge pages switched off, memory locked) only
    // costs speed.
    (void)::madvise(reinterpret_cast<void*>(first), last - first, advice);
}

}  // namespace

void advise_bulk(void* data, std::size_t bytes) {
    // A buffer this small is left to the allocator, so neither huge pages nor population are asked
    // for.
    if (bytes < kBulkMinimum) return;
    advise(data, bytes, kBulkStep, MADV_HUGEPAGE);
}

void populate_bulk(void* data, std::size_t bytes) { advise(data, bytes, kPage, kPopulateWrite); }

void prepare_bulk(void* data, std::size_t bytes) {
    if (bytes < kBulkMinimum) return;
    advise_bulk(data, bytes);
    populate_bulk(data, bytes);
}

void grow_bulk(void* data, std::size_t capacity, std::size_t before, std::size_t after) {
    // A range that reaches past the buffer is ignored rather than populated beyond it.
    if (capacity < kBulkMinimum || after > capacity) return;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    if (before == 0) {
        advise_bulk(data, capacity);
        // The first call makes present the bytes up to the first huge-page boundary after the
        // start, at most the whole capacity.
        const std::uintptr_t first_step = round_up(start + 1, kBulkStep);
        populate_bulk(data, first_step - start < capacity ? first_step - start : capacity);
    }
    // The step that the end has reached, when it differs from the one before.
    const std::uintptr_t step = round_down(start + after, kBulkStep);
    // For example, with the buffer starting at a boundary, growing from 1.9 MiB to 2.1 MiB in use
    // gives step 2 MiB, above the old end, so [2 MiB, 4 MiB) is populated; growing from 2.1 to 2.5
    // MiB populates nothing.
    if (step <= start + before) return;
    const std::uintptr_t end = start + capacity;
    const std::uintptr_t step_end = step + kBulkStep < end ? step + kBulkStep : end;
    populate_bulk(reinterpret_cast<void*>(step), step_end - step);
}

void* map_bulk(std::size_t bytes) {
    const std::size_t size = round_up(bytes, kBulkStep);
    // Either rounding or the extra huge page would wrap around, so the request is refused.
    if (size < bytes || size + kBulkStep < size) throw std::bad_alloc();
    // Room for one more huge page, so that an aligned start can be cut out.
    void* raw = ::mmap(nullptr, size + kBulkStep, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    // For example, a mapping that starts 1.5 MiB past a boundary for 4 MiB spans 6 MiB: 0.5 MiB is
    // cut at the head and 1.5 MiB at the tail. When the start is already aligned, the whole extra
    // huge page is cut from the tail.
    const std::uintptr_t aligned = round_up(start, kBulkStep);
    if (aligned > start) ::munmap(raw, aligned - start);
    const std::uintptr_t tail = start + size + kBulkStep - (aligned + size);
    if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    (void)::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void unmap_bulk(void* data, std::size_t bytes) noexcept {
    // The length is rounded as in map_bulk, so the whole mapping is released.
    if (data != nullptr) ::munmap(data, round_up(bytes, kBulkStep));
}

void reserve_bulk(std::string& text, std::size_t extra) {
    const std::size_t needed = text.size() + extra;
    if (needed <= text.capacity()) {
        grow_bulk(text.data(), text.capacity(), text.size(), needed);
        return;
    }
    // The string grows at least to double its capacity, as appending would, so repeated small
    // calls do not copy each time.
    const std::size_t capacity = needed > 2 * text.capacity() ? needed : 2 * text.capacity();
    if (capacity < kBulkMinimum) {
        text.reserve(capacity);
        return;
    }
    std::string bigger;
    bigger.reserve(capacity);
    advise_bulk(bigger.data(), bigger.capacity());
    // Pages are populated up to the new end before the old text is copied in, so the copy writes
    // to present pages; the rest is populated later by grow_bulk.
    populate_bulk(bigger.data(), needed);
    bigger.append(text);
    text.swap(bigger);
}

}  // namespace korvo
