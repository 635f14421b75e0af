/*
 * Keeps a per-thread running total of the bytes held through budget_malloc and budget_realloc, and
 * refuses any request that would carry it past the limit set by the live AllocationBudget. Each
 * block carries its size in a header, so that budget_free and budget_realloc return the right
 * amount. The constructor saves the thread's previous limit, total and flag, and the destructor
 * restores them. Budgets therefore nest on one thread, and an outer budget resumes with its own
 * total.
 */
#include "image/decoders/allocation_budget.hpp"

#include <cstdlib>
#include <cstring>

namespace korvo::decoders {
namespace {

// Each block carries its size in front, so that free and realloc can give
// the bytes back to the budget; 16 bytes keep the payload's alignment.
constexpr std::size_t kHeader = 16;

// With no budget alive the limit is the largest value, so take refuses nothing that fits.
thread_local std::uint64_t t_limit = UINT64_MAX;
thread_local std::uint64_t t_used = 0;
thread_local bool t_exhausted = false;

bool take(std::uint64_t size) {
    // Written as a subtraction so that used plus size cannot wrap: with limit 100 and used 90, a
    // request of 20 fails because 90 > 80.
    if (size > t_limit || t_used > t_limit - size) {
        t_exhausted = true;
        return false;
    }
    t_used += size;
    return true;
}

// Clamps at zero, since a block taken under an outer budget may be freed while an inner one,
// counting from zero, is alive.
void give_back(std::uint64_t size) { t_used = size > t_used ? 0 : t_used - size; }

std::size_t size_of(void* block) {
    std::size_t size;
    std::memcpy(&size, static_cast<char*>(block) - kHeader, sizeof size);
    return size;
}

}  // namespace

AllocationBudget::AllocationBudget(std::uint64_t limit)
    : saved_limit_(t_limit), saved_used_(t_used), saved_exhausted_(t_exhausted) {
    t_limit = limit;
    t_used = 0;
    t_exhausted = false;
}

AllocationBudget::~AllocationBudget() {
    t_limit = saved_limit_;
    t_used = saved_used_;
    t_exhausted = saved_exhausted_;
}

bool AllocationBudget::exhausted() const { return t_exhausted; }

void* budget_malloc(std::size_t size) {
    if (size > SIZE_MAX - kHeader || !take(size)) return nullptr;
    char* base = static_cast<char*>(std::malloc(size + kHeader));
    if (base == nullptr) {
        give_back(size);
        return nullptr;
    }
    std::memcpy(base, &size, sizeof size);
    return base + kHeader;
}

void* budget_realloc(void* block, std::size_t size) {
    if (block == nullptr) return budget_malloc(size);
    const std::size_t old_size = size_of(block);
    if (size > SIZE_MAX - kHeader) return nullptr;
    // Only growth is charged before the call, and shrinking is refunded only after realloc
    // succeeds, so a failed realloc leaves the total as it was.
    if (size > old_size && !take(size - old_size)) return nullptr;
    char* base = static_cast<char*>(std::realloc(static_cast<char*>(block) - kHeader, size + kHeader));
    if (base == nullptr) {
        if (size > old_size) give_back(size - old_size);
        return nullptr;
    }
    if (size < old_size) give_back(old_size - size);
    std::memcpy(base, &size, sizeof size);
    return base + kHeader;
}

void budget_free(void* block) {
    if (block == nullptr) return;
    give_back(size_of(block));
    std::free(static_cast<char*>(block) - kHeader);
}

}  // namespace korvo::decoders
