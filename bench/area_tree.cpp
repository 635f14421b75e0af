// Appending many children to one area and building the layout context.
// Prints one line per case: name, count, milliseconds.
#include <chrono>
#include <cstdio>

#include "layout/area/area_tree.hpp"
#include "layout/engine/layout_engine.hpp"

using namespace korvo;
using Clock = std::chrono::steady_clock;

static double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

int main() {
    const std::size_t n = 200000;
    AreaTree tree;
    // Room is reserved for the page and all n texts, so vector growth stays out of the push_area
    // timing.
    tree.areas.reserve(n + 1);
    push_area(tree, Area(AreaType::Page));
    auto t0 = Clock::now();
    for (std::size_t i = 0; i < n; ++i) push_area(tree, Area(AreaType::Text));
    std::printf("push_area %zu %.1f\n", n, ms_since(t0));

    t0 = Clock::now();
    // Ids 1 to n are taken to be the text areas pushed above, with the page as 0. A failed append
    // ends the run with status 1.
    for (AreaId c = 1; c <= n; ++c) {
        if (!append_area_child(tree, 0, c)) return 1;
    }
    std::printf("append_area_child (one parent) %zu %.1f\n", n, ms_since(t0));

    const int engines = 1000;
    t0 = Clock::now();
    std::size_t fonts = 0;
    // The font counts are summed so that each engine's result is used, and the total is printed as
    // a check.
    for (int i = 0; i < engines; ++i) fonts += new_layout_engine().fonts.size();
    std::printf("new_layout_engine %d %.1f (%zu fonts)\n", engines, ms_since(t0), fonts);
    return 0;
}
