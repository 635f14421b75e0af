#pragma once
// Storage indexed like a vector, but grown in fixed-size chunks, so that
// appending never moves the elements already stored: no copy of the whole
// store at each doubling, and no doubled peak memory. Chunks are carved
// from slabs that double in size, taken from an arena when the vector is
// given one (and then released with it), else from the allocator; large
// slabs of its own are bulk memory (huge pages, made present ahead of the
// appends).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/memory/arena.hpp"
#include "core/memory/bulk_memory.hpp"

namespace korvo {

template <class T>
class ChunkedVector {
    static constexpr std::size_t kShift = 8;
    static constexpr std::size_t kChunk = std::size_t{1} << kShift;
    static constexpr std::size_t kMask = kChunk - 1;

    // The largest slab holds this many chunks (with 100-byte elements,
    // about 12 MiB).
    static constexpr std::size_t kMaxSlabChunks = 512;

    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    struct FreeSlab {
        void operator()(std::byte* p) const { ::operator delete(static_cast<void*>(p)); }
    };
    using Slab = std::unique_ptr<std::byte, FreeSlab>;

public:
    template <bool Const>
    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const T*, T*>;
        using reference = std::conditional_t<Const, const T&, T&>;
        using Owner = std::conditional_t<Const, const ChunkedVector, ChunkedVector>;

        Iterator() = default;
        Iterator(Owner* owner, std::size_t index) : owner_(owner), index_(index) {}
        reference operator*() const { return (*owner_)[index_]; }
        pointer operator->() const { return &(*owner_)[index_]; }
        reference operator[](difference_type n) const { return (*owner_)[index_ + n]; }
        Iterator& operator++() { ++index_; return *this; }
        Iterator operator++(int) { Iterator t = *this; ++index_; return t; }
        Iterator& operator--() { --index_; return *this; }
        Iterator operator--(int) { Iterator t = *this; --index_; return t; }
        Iterator& operator+=(difference_type n) { index_ += n; return *this; }
        Iterator& operator-=(difference_type n) { index_ -= n; return *this; }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) {
            return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.index_ <=> b.index_; }

    private:
        Owner* owner_ = nullptr;
        std::size_t index_ = 0;
    };
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;
    using value_type = T;
    using size_type = std::size_t;

    ChunkedVector() = default;
    // Slabs from `storage`, which must outlive the elements (see set_storage).
    explicit ChunkedVector(Arena* storage) : storage_(storage) {}
    ChunkedVector(ChunkedVector&& other) noexcept
        : chunks_(std::move(other.chunks_)), free_chunks_(std::move(other.free_chunks_)),
          released_(std::move(other.released_)), slabs_(std::move(other.slabs_)), storage_(other.storage_),
          slab_(std::exchange(other.slab_, nullptr)), size_(std::exchange(other.size_, 0)), slab_chunks_(std::exchange(other.slab_chunks_, 0)),
          slab_free_(std::exchange(other.slab_free_, 0)) {}
    ChunkedVector& operator=(ChunkedVector&& other) noexcept {
        if (this != &other) {
            clear();
            chunks_ = std::move(other.chunks_);
            free_chunks_ = std::move(other.free_chunks_);
            released_ = std::move(other.released_);
            slabs_ = std::move(other.slabs_);
            storage_ = other.storage_;
            slab_ = std::exchange(other.slab_, nullptr);
            size_ = std::exchange(other.size_, 0);
            slab_chunks_ = std::exchange(other.slab_chunks_, 0);
            slab_free_ = std::exchange(other.slab_free_, 0);
        }
        return *this;
    }
    // The arena that new slabs come from from now on (after the arena that
    // holds the old ones has moved, say).
    void set_storage(Arena* storage) { storage_ = storage; }
    ChunkedVector(const ChunkedVector&) = delete;
    ChunkedVector& operator=(const ChunkedVector&) = delete;
    ~ChunkedVector() { clear(); }

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }

    T& operator[](std::size_t i) noexcept { return chunks_[i >> kShift][i & kMask]; }
    const T& operator[](std::size_t i) const noexcept { return chunks_[i >> kShift][i & kMask]; }
    T& front() noexcept { return (*this)[0]; }
    const T& front() const noexcept { return (*this)[0]; }
    T& back() noexcept { return (*this)[size_ - 1]; }
    const T& back() const noexcept { return (*this)[size_ - 1]; }

    iterator begin() noexcept { return {this, 0}; }
    iterator end() noexcept { return {this, size_}; }
    const_iterator begin() const noexcept { return {this, 0}; }
    const_iterator end() const noexcept { return {this, size_}; }

    template <class... Args>
    T& emplace_back(Args&&... args) {
        if ((size_ & kMask) == 0 && (size_ >> kShift) == chunks_.size()) add_chunk();
        T* slot = &chunks_[size_ >> kShift][size_ & kMask];
        ::new (static_cast<void*>(slot)) T(std::forward<Args>(args)...);
        ++size_;
        return *slot;
    }
    void push_back(T&& value) { emplace_back(std::move(value)); }
    void push_back(const T& value) { emplace_back(value); }

    // The elements of [from, to) will never be read again (a reader that
    // streams its tree releases them): a chunk whose elements are all
    // released serves the elements appended next, so that the memory is
    // used again while it is still present. Their indices stay taken.
    void recycle(std::size_t from, std::size_t to) {
        static_assert(std::is_trivially_destructible_v<T>);
        if (to > size_) to = size_;
        if (from >= to) return;
        if (released_.size() < chunks_.size()) released_.resize(chunks_.size(), 0);
        while (from < to) {
            const std::size_t c = from >> kShift;
            const std::size_t chunk_end = (c + 1) << kShift;
            const std::size_t n = (to < chunk_end ? to : chunk_end) - from;
            released_[c] += static_cast<std::uint32_t>(n);
            if (released_[c] == kChunk && chunks_[c] != nullptr) {
                free_chunks_.push_back(chunks_[c]);
                chunks_[c] = nullptr;
            }
            from += n;
        }
    }

    void clear() noexcept {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (std::size_t i = 0; i < size_; ++i) (*this)[i].~T();
        }
        size_ = 0;
        chunks_.clear();
        free_chunks_.clear();
        released_.clear();
        slabs_.clear();
        slab_ = nullptr;
        slab_chunks_ = 0;
        slab_free_ = 0;
    }

private:
    static constexpr std::size_t kChunkBytes = kChunk * sizeof(T);

    void add_chunk() {
        if (!free_chunks_.empty()) {
            chunks_.push_back(free_chunks_.back());
            free_chunks_.pop_back();
            return;
        }
        if (slab_free_ == 0) {
            // Slabs of 1, 1, 2, 4, ... chunks: a small tree stays small.
            const std::size_t chunks = chunks_.empty() ? 1 : std::min(chunks_.size(), kMaxSlabChunks);
            chunks_.reserve(chunks_.size() + chunks);
            if (storage_ != nullptr) {
                slab_ = static_cast<std::byte*>(storage_->allocate(chunks * kChunkBytes, alignof(T)));
            } else {
                slabs_.push_back(Slab(static_cast<std::byte*>(::operator new(chunks * kChunkBytes))));
                slab_ = slabs_.back().get();
            }
            slab_chunks_ = chunks;
            slab_free_ = chunks;
        }
        std::byte* slab = slab_;
        const std::size_t used = slab_chunks_ - slab_free_;
        if (storage_ == nullptr) {
            grow_bulk(slab, slab_chunks_ * kChunkBytes, used * kChunkBytes, (used + 1) * kChunkBytes);
        }
        chunks_.push_back(reinterpret_cast<T*>(slab + used * kChunkBytes));
        --slab_free_;
    }

    std::vector<T*> chunks_;  // null: a chunk given to later elements
    // Chunks whose elements are all released, and how many are released of
    // each chunk (only once recycle has been called).
    std::vector<T*> free_chunks_;
    std::vector<std::uint32_t> released_;
    std::vector<Slab> slabs_;  // those of its own
    Arena* storage_ = nullptr;
    std::byte* slab_ = nullptr;  // the last slab
    std::size_t size_ = 0;
    std::size_t slab_chunks_ = 0;  // chunks in the last slab
    std::size_t slab_free_ = 0;    // of them not yet in use
};

}  // namespace korvo
