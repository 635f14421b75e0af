#pragma once
// Times layout of one parsed tree three times, for the layout benchmarks: the
// first run pays for fresh memory as a conversion does, the best shows the
// work itself.
#include <chrono>
#include <cstddef>
#include <optional>

#include "core/tree/fo_tree.hpp"
#include "layout/dispatch/layout.hpp"
#include "layout/engine/layout_engine.hpp"

namespace korvo::bench {

struct LayoutTiming {
    double first_ms = 0;
    double best_ms = 0;
    std::size_t areas = 0;
};

// Nothing when layout fails.
inline std::optional<LayoutTiming> time_layout(const LayoutEngine& engine, const FoTree& tree) {
    using Clock = std::chrono::steady_clock;
    LayoutTiming t;
    for (int run = 0; run < 3; ++run) {
        const auto t0 = Clock::now();
        auto laid = layout(engine, tree);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (!laid) return std::nullopt;
        t.areas = laid->size();
        if (run == 0) t.first_ms = ms;
        if (run == 0 || ms < t.best_ms) t.best_ms = ms;
    }
    return t;
}

}  // namespace korvo::bench
