#pragma once
// An allocation budget for the decoder libraries that take an allocator
// (stb_image, OpenEXR): while an AllocationBudget is alive on a thread,
// budget_malloc and budget_realloc on that thread return null instead of
// letting the live total pass the limit.
#include <cstddef>
#include <cstdint>

namespace korvo::decoders {

class AllocationBudget {
public:
    explicit AllocationBudget(std::uint64_t limit);
    ~AllocationBudget();
    AllocationBudget(const AllocationBudget&) = delete;
    AllocationBudget& operator=(const AllocationBudget&) = delete;

    // Whether a request was refused since the budget began.
    bool exhausted() const;

private:
    std::uint64_t saved_limit_;
    std::uint64_t saved_used_;
    bool saved_exhausted_;
};

void* budget_malloc(std::size_t size);
void* budget_realloc(void* block, std::size_t size);
void budget_free(void* block);

}  // namespace korvo::decoders
