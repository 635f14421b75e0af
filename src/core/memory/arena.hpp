#pragma once
// Storage for what one conversion builds and keeps until the conversion
// ends (tree nodes, property lists, texts). Memory is handed out by moving
// a pointer through blocks that double in size, and all of it is given
// back at once when the arena goes: no allocation per object and no release
// per object. Large blocks are bulk memory (huge pages, made present as the
// arena fills them).
//
// What lives in an arena is never moved, so pointers into it stay valid
// until the arena goes, also when the arena object itself is moved.
// Objects are not destroyed one by one: `make` registers the destructor of
// a type that needs one and runs it when the arena goes; everything else
// placed here must need no destructor (or own nothing).
#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

namespace korvo {

class Arena {
public:
    // `first_block`: the size of the first block; later ones double up to a
    // bound. A small first block suits an arena that usually holds little.
    explicit Arena(std::size_t first_block = 4096) noexcept;
    Arena(Arena&& other) noexcept;
    Arena& operator=(Arena&& other) noexcept;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena() { release(); }

    // `bytes` of uninitialised memory aligned to `align` (a power of two, at
    // most alignof(std::max_align_t)). Throws std::bad_alloc when the
    // system has no more.
    void* allocate(std::size_t bytes, std::size_t align) {
        auto* at = reinterpret_cast<std::byte*>((reinterpret_cast<std::uintptr_t>(next_) + (align - 1)) &
                                                ~std::uintptr_t{align - 1});
        if (next_ != nullptr && at <= end_ && bytes <= static_cast<std::size_t>(end_ - at)) {
            next_ = at + bytes;
            if (next_ > present_) make_present();
            return at;
        }
        return allocate_slow(bytes, align);
    }

    // Room for `n` objects of T, uninitialised. Throws std::bad_alloc when
    // n objects would not fit in the address space.
    template <class T>
    T* allocate_array(std::size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(allocate(n * sizeof(T), alignof(T)));
    }

    // A new T built from the arguments; its destructor, if it has one, runs
    // when the arena goes (in the reverse order of creation).
    template <class T, class... Args>
    T* make(Args&&... args) {
        void* at = allocate(sizeof(T), alignof(T));
        T* object = ::new (at) T(std::forward<Args>(args)...);
        if constexpr (!std::is_trivially_destructible_v<T>) {
            on_release([](void* p) { static_cast<T*>(p)->~T(); }, object);
        }
        return object;
    }

    // A copy of the text that lives as long as the arena.
    std::string_view copy(std::string_view text) {
        if (text.empty()) return {};
        char* at = static_cast<char*>(allocate(text.size(), 1));
        __builtin_memcpy(at, text.data(), text.size());
        return {at, text.size()};
    }

    // Runs `destroy(object)` when the arena goes.
    void on_release(void (*destroy)(void*), void* object);

    // Gives back everything now; the arena is empty and usable again.
    void release() noexcept;

    // Empties the arena but keeps its current (largest) block for what is
    // allocated next, whose pages are then present already: for storage
    // that is filled and emptied again and again. Destructors registered
    // by `make` run now.
    void reuse() noexcept;

    // Bytes taken from the system (blocks in use, whole).
    std::size_t reserved() const noexcept { return reserved_; }

private:
    struct Block;
    struct Cleanup;

    void* allocate_slow(std::size_t bytes, std::size_t align);
    void make_present();
    void run_cleanups() noexcept;
    static std::size_t free_blocks(Block* first) noexcept;

    Block* blocks_ = nullptr;  // the current block first
    Cleanup* cleanups_ = nullptr;
    std::byte* next_ = nullptr;
    std::byte* end_ = nullptr;
    // The current block is present up to here (bulk blocks are made present
    // step by step, ahead of the writes).
    std::byte* present_ = nullptr;
    std::size_t next_block_;
    std::size_t first_block_;
    std::size_t reserved_ = 0;
};

}  // namespace korvo
