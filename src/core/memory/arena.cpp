#include "core/memory/arena.hpp"

#include <new>

#include "core/memory/bulk_memory.hpp"

namespace korvo {

// At the start of every block.
struct alignas(std::max_align_t) Arena::Block {
    Block* next;
    std::size_t size;  // whole, this header included
    bool mapped;       // from map_bulk, else from operator new
};

struct Arena::Cleanup {
    void (*destroy)(void*);
    void* object;
    Cleanup* next;
};

namespace {

// Blocks double up to this size; a 20 MB document's tree takes a few of
// the largest.
constexpr std::size_t kLargestBlock = std::size_t{16} << 20;

std::uintptr_t round_up(std::uintptr_t v, std::uintptr_t to) { return (v + to - 1) & ~(to - 1); }

}  // namespace

Arena::Arena(std::size_t first_block) noexcept
    : next_block_(first_block < 256 ? 256 : first_block > kLargestBlock ? kLargestBlock : first_block),
      first_block_(next_block_) {}

Arena::Arena(Arena&& other) noexcept
    : blocks_(std::exchange(other.blocks_, nullptr)), cleanups_(std::exchange(other.cleanups_, nullptr)),
      next_(std::exchange(other.next_, nullptr)), end_(std::exchange(other.end_, nullptr)),
      present_(std::exchange(other.present_, nullptr)), next_block_(std::exchange(other.next_block_, other.first_block_)),
      first_block_(other.first_block_), reserved_(std::exchange(other.reserved_, 0)) {}

Arena& Arena::operator=(Arena&& other) noexcept {
    if (this != &other) {
        release();
        blocks_ = std::exchange(other.blocks_, nullptr);
        cleanups_ = std::exchange(other.cleanups_, nullptr);
        next_ = std::exchange(other.next_, nullptr);
        end_ = std::exchange(other.end_, nullptr);
        present_ = std::exchange(other.present_, nullptr);
        next_block_ = std::exchange(other.next_block_, other.first_block_);
        first_block_ = other.first_block_;
        reserved_ = std::exchange(other.reserved_, 0);
    }
    return *this;
}

void Arena::on_release(void (*destroy)(void*), void* object) {
    // If the record cannot be made, the object is destroyed at once rather
    // than never.
    try {
        Cleanup* c = static_cast<Cleanup*>(allocate(sizeof(Cleanup), alignof(Cleanup)));
        *c = Cleanup{destroy, object, cleanups_};
        cleanups_ = c;
    } catch (...) {
        destroy(object);
        throw;
    }
}

void Arena::run_cleanups() noexcept {
    for (Cleanup* c = cleanups_; c != nullptr; c = c->next) c->destroy(c->object);
    cleanups_ = nullptr;
}

// Gives the blocks from `first` on back to the system; the bytes they took.
std::size_t Arena::free_blocks(Block* first) noexcept {
    std::size_t freed = 0;
    for (Block* b = first; b != nullptr;) {
        Block* next = b->next;
        freed += b->size;
        if (b->mapped) {
            unmap_bulk(b, b->size);
        } else {
            ::operator delete(static_cast<void*>(b));
        }
        b = next;
    }
    return freed;
}

void Arena::release() noexcept {
    run_cleanups();
    free_blocks(blocks_);
    blocks_ = nullptr;
    next_ = end_ = present_ = nullptr;
    next_block_ = first_block_;
    reserved_ = 0;
}

void Arena::reuse() noexcept {
    run_cleanups();
    Block* const kept = blocks_;
    if (kept == nullptr) return;
    reserved_ -= free_blocks(kept->next);
    kept->next = nullptr;
    next_ = reinterpret_cast<std::byte*>(kept) + sizeof(Block);
    // present_ stays: the pages written before are present still.
}

void* Arena::allocate_slow(std::size_t bytes, std::size_t align) {
    constexpr std::size_t header = sizeof(Block);
    if (bytes > static_cast<std::size_t>(-1) / 2 - header) throw std::bad_alloc();
    const std::size_t needed = header + bytes + align;
    // A request larger than a quarter of the next block gets a block of its
    // own behind the current one, which goes on serving small requests.
    const bool own_block = blocks_ != nullptr && needed > next_block_ / 4;
    const std::size_t size = own_block ? needed : (needed > next_block_ ? needed : next_block_);
    const bool mapped = size >= kBulkMinimum;
    void* raw = mapped ? map_bulk(size) : ::operator new(size);
    Block* block = ::new (raw) Block{nullptr, mapped ? static_cast<std::size_t>(round_up(size, kBulkStep)) : size,
                                     mapped};
    reserved_ += block->size;
    std::byte* const data = reinterpret_cast<std::byte*>(block) + header;
    std::byte* const data_end = reinterpret_cast<std::byte*>(block) + block->size;
    const auto at = reinterpret_cast<std::byte*>(round_up(reinterpret_cast<std::uintptr_t>(data), align));
    if (own_block) {
        // Whoever asked fills it, perhaps not whole: its pages become
        // present as they are written (huge pages where the system has them).
        block->next = blocks_->next;
        blocks_->next = block;
        return at;
    }
    block->next = blocks_;
    blocks_ = block;
    if (next_block_ < kLargestBlock) next_block_ *= 2;
    next_ = at + bytes;
    end_ = data_end;
    present_ = mapped ? reinterpret_cast<std::byte*>(block) : data_end;
    if (next_ > present_) make_present();
    return at;
}

void Arena::make_present() {
    // The huge page that the end has reached and the one after it, so that
    // the next writes find their pages present.
    const auto from = reinterpret_cast<std::uintptr_t>(present_);
    std::uintptr_t to = round_up(reinterpret_cast<std::uintptr_t>(next_), kBulkStep) + kBulkStep;
    const auto limit = reinterpret_cast<std::uintptr_t>(end_);
    if (to > limit) to = limit;
    populate_bulk(reinterpret_cast<void*>(from), to - from);
    present_ = reinterpret_cast<std::byte*>(to);
}

}  // namespace korvo
