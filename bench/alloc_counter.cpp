/*
 * Counts heap use for the benchmarks by replacing every global operator new and delete and, unless
 * AddressSanitizer is active, the C allocator's entry points. Each successful allocation passes
 * through note_alloc, which adds one call and the block's usable size to the live total and raises
 * the peak. Each release passes through note_free, which takes that usable size off again. Because
 * sizes come from malloc_usable_size, no size is stored per block, and live bytes include the
 * allocator's rounding. The korvo::bench functions only read or reset the three atomic counters.
 */
#include "alloc_counter.hpp"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <new>

// Under AddressSanitizer the C allocation functions belong to the sanitizer;
// only operator new is counted there.
#if defined(__SANITIZE_ADDRESS__)
#define KORVO_COUNT_MALLOC 0
#else
#define KORVO_COUNT_MALLOC 1
#endif

#if KORVO_COUNT_MALLOC
// glibc's own allocator under its second name: a program that defines malloc
// and its kin takes every call in the process, shared libraries included,
// and forwards it here.
extern "C" {
// The replacements below call these glibc entry points rather than malloc itself, because calling
// malloc from inside malloc would re-enter the counted version.
void* __libc_malloc(std::size_t n);
void* __libc_calloc(std::size_t count, std::size_t n);
void* __libc_realloc(void* p, std::size_t n);
void* __libc_memalign(std::size_t alignment, std::size_t n);
void* __libc_valloc(std::size_t n);
void* __libc_pvalloc(std::size_t n);
void __libc_free(void* p);
}
#endif

namespace {

// All three counters use relaxed order: each one changes atomically, but readings taken while
// other threads allocate may not agree with one another.
std::atomic<std::size_t> g_calls{0};
std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};

// Adds bytes to the live total and lifts the peak to the new total. A failed compare_exchange_weak
// reloads peak, so the loop ends when the store succeeds or when another thread has set a peak at
// least as high. For example, live 100 over peak 80 stores 100, and live 70 leaves 80.
void add_live(std::size_t bytes) {
    const std::size_t live = g_live.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    std::size_t peak = g_peak.load(std::memory_order_relaxed);
    while (live > peak && !g_peak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
}

// Only non-null results count. The bytes added are the usable size, which can exceed the size
// requested.
void* note_alloc(void* p) {
    if (p) {
        g_calls.fetch_add(1, std::memory_order_relaxed);
        add_live(malloc_usable_size(p));
    }
    return p;
}

void note_free(void* p) {
    if (p) g_live.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
}

#if KORVO_COUNT_MALLOC
// With counting on, the raw functions go past the replaced malloc and free, so each operator new
// block is counted once. Under a sanitizer they reach the sanitizer's allocator.
void* raw_malloc(std::size_t n) { return __libc_malloc(n); }
void* raw_memalign(std::size_t a, std::size_t n) { return __libc_memalign(a, n); }
void raw_free(void* p) { __libc_free(p); }
#else
void* raw_malloc(std::size_t n) { return std::malloc(n); }
void* raw_memalign(std::size_t a, std::size_t n) { return memalign(a, n); }
void raw_free(void* p) { std::free(p); }
#endif

void counted_free(void* p) {
    note_free(p);
    raw_free(p);
}

// A request for zero bytes is made as one byte, so operator new of size zero still returns a
// distinct non-null block.
void* new_or_null(std::size_t n) { return note_alloc(raw_malloc(n == 0 ? 1 : n)); }
void* new_aligned_or_null(std::size_t n, std::align_val_t a) {
    return note_alloc(raw_memalign(static_cast<std::size_t>(a), n == 0 ? 1 : n));
}
void* new_or_throw(std::size_t n) {
    void* p = new_or_null(n);
    if (!p) throw std::bad_alloc();
    return p;
}
void* new_aligned_or_throw(std::size_t n, std::align_val_t a) {
    void* p = new_aligned_or_null(n, a);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

namespace korvo::bench {

std::size_t allocation_calls() { return g_calls.load(std::memory_order_relaxed); }
std::size_t live_heap_bytes() { return g_live.load(std::memory_order_relaxed); }
std::size_t peak_heap_bytes() { return g_peak.load(std::memory_order_relaxed); }
// Starts a new peak window from the bytes live now. For example, with 5 MB live and an old peak of
// 40 MB, the peak reads 5 MB until allocation raises it.
void reset_heap_peak() { g_peak.store(g_live.load(std::memory_order_relaxed), std::memory_order_relaxed); }

const char* counted_allocators() {
    return KORVO_COUNT_MALLOC ? "operator new and the C allocator (malloc, calloc, realloc, aligned forms), "
                                "C libraries included"
                              : "operator new only (sanitizer build: malloc is not counted)";
}

}  // namespace korvo::bench

void* operator new(std::size_t n) { return new_or_throw(n); }
void* operator new[](std::size_t n) { return new_or_throw(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return new_or_null(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return new_or_null(n); }
void* operator new(std::size_t n, std::align_val_t a) { return new_aligned_or_throw(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return new_aligned_or_throw(n, a); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return new_aligned_or_null(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return new_aligned_or_null(n, a);
}
// Every delete form ignores the size and alignment it is passed: malloc_usable_size supplies the
// bytes, and free releases aligned and plain blocks alike.
void operator delete(void* p) noexcept { counted_free(p); }
void operator delete[](void* p) noexcept { counted_free(p); }
void operator delete(void* p, std::size_t) noexcept { counted_free(p); }
void operator delete[](void* p, std::size_t) noexcept { counted_free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { counted_free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { counted_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { counted_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { counted_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { counted_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { counted_free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { counted_free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { counted_free(p); }

#if KORVO_COUNT_MALLOC
// Every entry point of the C allocator, so that no block is handed out
// uncounted and later freed through the counted free.
extern "C" {

void* malloc(std::size_t n) noexcept { return note_alloc(__libc_malloc(n)); }
void* calloc(std::size_t count, std::size_t n) noexcept { return note_alloc(__libc_calloc(count, n)); }
void free(void* p) noexcept { counted_free(p); }

// A null p is handled as a plain malloc. The old usable size is read before the call because p may
// no longer exist afterwards. On success the old bytes are swapped for the new ones, and one more
// call is counted.
void* realloc(void* p, std::size_t n) noexcept {
    if (!p) return malloc(n);
    const std::size_t old = malloc_usable_size(p);
    void* q = __libc_realloc(p, n);
    if (q) {
        g_live.fetch_sub(old, std::memory_order_relaxed);
        note_alloc(q);
    } else if (n == 0) {
        g_live.fetch_sub(old, std::memory_order_relaxed);  // released
    }
    return q;
}

void* reallocarray(void* p, std::size_t count, std::size_t n) noexcept {
    std::size_t bytes = 0;
    // For example, count 2^62 times n 8 overflows on a 64-bit target, so the call fails with
    // ENOMEM and leaves p as it was.
    if (__builtin_mul_overflow(count, n, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(p, bytes);
}

void* memalign(std::size_t alignment, std::size_t n) noexcept { return note_alloc(__libc_memalign(alignment, n)); }
void* aligned_alloc(std::size_t alignment, std::size_t n) noexcept {
    return note_alloc(__libc_memalign(alignment, n));
}
void* valloc(std::size_t n) noexcept { return note_alloc(__libc_valloc(n)); }
void* pvalloc(std::size_t n) noexcept { return note_alloc(__libc_pvalloc(n)); }

int posix_memalign(void** out, std::size_t alignment, std::size_t n) noexcept {
    // Alignment must be a power of two no smaller than a pointer. 24 fails because 24 & 23 = 16,
    // and 4 fails on a 64-bit target. *out is written only on success.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* p = note_alloc(__libc_memalign(alignment, n));
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

}  // extern "C"
#endif
