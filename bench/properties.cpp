// Memory held by the property lists of a typical block (heap bytes as the
// allocator hands them out), and the time to build and validate a million
// of them.
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "alloc_counter.hpp"
#include "core/properties/attributes.hpp"
#include "core/properties/property_list.hpp"
#include "core/properties/validation.hpp"

namespace {

using namespace korvo;
using Clock = std::chrono::steady_clock;

const AttributeList kBlockAttributes{{
    {"font-size", "11pt"},
    {"text-align", "justify"},
    {"space-before", "6pt"},
    {"margin", "0pt 1in"},
}};

// What layout typically asks of a block.
constexpr PropertyId kAsked[] = {
    PropertyId::FontSize,        PropertyId::FontFamily,      PropertyId::FontWeight,     PropertyId::FontStyle,
    PropertyId::Color,           PropertyId::LineHeight,      PropertyId::TextAlign,      PropertyId::TextIndent,
    PropertyId::BackgroundColor, PropertyId::Opacity,         PropertyId::SpaceBefore,    PropertyId::SpaceAfter,
    PropertyId::MarginTop,       PropertyId::MarginRight,     PropertyId::MarginBottom,   PropertyId::MarginLeft,
    PropertyId::PaddingTop,      PropertyId::PaddingRight,    PropertyId::PaddingBottom,  PropertyId::PaddingLeft,
    PropertyId::BorderTopStyle,  PropertyId::BorderRightStyle, PropertyId::BorderBottomStyle,
    PropertyId::BorderLeftStyle, PropertyId::BorderTopWidth,  PropertyId::BorderTopColor, PropertyId::Overflow,
    PropertyId::KeepTogether,    PropertyId::BreakBefore,     PropertyId::BreakAfter,
};

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

}  // namespace

int main() {
    PropertyList parent;
    parent.set(PropertyId::FontFamily, PropertyValue::from_string("Helvetica"));
    parent.set(PropertyId::Color, PropertyValue::from_color(Color{0x33, 0x33, 0x33, 255}));

    {  // Builds the rule table and other one-time state outside the figures.
        PropertyList warm(&parent);
        build_property_list(warm, kBlockAttributes);
        (void)validate_properties(warm);
    }

    std::size_t before = korvo::bench::live_heap_bytes();
    auto block = std::make_unique<PropertyList>(&parent);
    build_property_list(*block, kBlockAttributes);
    if (!validate_properties(*block)) return 1;
    const std::size_t built = korvo::bench::live_heap_bytes() - before;
    for (PropertyId id : kAsked) (void)block->get(id);
    const std::size_t after_reads = korvo::bench::live_heap_bytes() - before;
    std::printf("block with 4 attributes (%zu values set): %zu bytes after reading, %zu bytes after %zu lookups\n",
                block->specified_values().size(), built, after_reads, std::size(kAsked));
    std::printf("  (sizeof PropertyList %zu, sizeof PropertyValue %zu, one dense slot per id would be %zu)\n",
                sizeof(PropertyList), sizeof(PropertyValue), kPropertyCount * sizeof(std::optional<PropertyValue>));
    block.reset();

    constexpr int kCount = 1000000;
    // One list at a time, released at once: the work without the memory growth.
    Clock::time_point t = Clock::now();
    int failures = 0;
    for (int i = 0; i < kCount; ++i) {
        auto l = std::make_unique<PropertyList>(&parent);
        build_property_list(*l, kBlockAttributes);
        if (!validate_properties(*l)) ++failures;
    }
    const double reuse_s = seconds_since(t);
    std::printf("%d lists one at a time: build, validate and release %.3f s (%.0f ns each)\n", kCount, reuse_s,
                reuse_s * 1e9 / kCount);

    std::vector<std::unique_ptr<PropertyList>> lists;
    lists.reserve(kCount);
    before = korvo::bench::live_heap_bytes();
    t = Clock::now();
    for (int i = 0; i < kCount; ++i) {
        lists.push_back(std::make_unique<PropertyList>(&parent));
        build_property_list(*lists.back(), kBlockAttributes);
        if (!validate_properties(*lists.back())) ++failures;
    }
    const double build_s = seconds_since(t);
    const std::size_t held = korvo::bench::live_heap_bytes() - before;
    t = Clock::now();
    for (const auto& l : lists) {
        for (PropertyId id : kAsked) (void)l->get(id);
    }
    const double read_s = seconds_since(t);
    const std::size_t held_after_reads = korvo::bench::live_heap_bytes() - before;
    t = Clock::now();
    lists.clear();
    const double free_s = seconds_since(t);

    std::printf("%d lists kept: build and validate %.3f s (%.0f ns each), %.1f MB held (%.0f bytes each)\n", kCount,
                build_s, build_s * 1e9 / kCount, held / 1e6, static_cast<double>(held) / kCount);
    std::printf("  %zu lookups each: %.3f s (%.0f ns per lookup), %.1f MB held after; release %.3f s\n",
                std::size(kAsked), read_s, read_s * 1e9 / (kCount * static_cast<double>(std::size(kAsked))),
                held_after_reads / 1e6, free_s);
    return failures == 0 ? 0 : 1;
}
