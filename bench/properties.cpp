// Memory held by the property lists of a typical block (heap bytes as the
// allocator hands them out), and the time to build and validate a million
// of them; then what a document's tree takes for 160,000 sibling blocks
// that each set an inherited property, below eight nested blocks that each
// set all 14 inherited properties and directly in the flow.
// Usage: bench_properties [--write DIR] (DIR receives those two documents,
// nested.fo and flat.fo, e.g. for bench_stages).
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "alloc_counter.hpp"
#include "core/memory/arena.hpp"
#include "core/properties/attributes.hpp"
#include "core/properties/property_list.hpp"
#include "core/properties/validation.hpp"
#include "core/tree/reader.hpp"
#include "types/number_format.hpp"

namespace {

using namespace korvo;
using Clock = std::chrono::steady_clock;

// Four attributes of a typical block. margin is a shorthand with two values, so it can set more
// values than there are attributes.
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

// The number of empty sibling blocks in both generated documents.
constexpr int kSiblings = 160000;

// The siblings below `depth` nested blocks that each set every inherited
// property (their values differing from level to level).
std::string siblings_document(int depth) {
    // A minimal root: one page master named A and one flow that the blocks go into.
    std::string d = R"(<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format"><fo:layout-master-set>)"
                    R"(<fo:simple-page-master master-name="A"><fo:region-body/></fo:simple-page-master>)"
                    R"(</fo:layout-master-set><fo:page-sequence master-reference="A">)"
                    R"(<fo:flow flow-name="xsl-region-body">)"
                    "\n";
    // Each level sets the same inherited properties with values that change with the level. For
    // depth 8 the colours run #102030 to #102037 and font sizes run from 10pt to 17pt.
    for (int level = 0; level < depth; ++level) {
        d += R"(<fo:block color="#10203)";
        append_uint(d, static_cast<std::uint64_t>(level));
        d += R"(" direction="ltr" font-family="Times" font-size=")";
        append_uint(d, static_cast<std::uint64_t>(10 + level));
        d += R"(pt" font-style="italic" font-weight="bold" letter-spacing="1pt" line-height="14pt")"
             R"( text-align="left" text-indent=")";
        append_uint(d, static_cast<std::uint64_t>(level));
        d += R"(pt" visibility="visible" white-space="normal" word-spacing="2pt" writing-mode="lr-tb">)"
             "\n";
    }
    // Each sibling sets only color, over whatever the enclosing blocks supply.
    for (int i = 0; i < kSiblings; ++i) d += "<fo:block color=\"red\"/>\n";
    for (int level = 0; level < depth; ++level) d += "</fo:block>";
    d += "</fo:flow></fo:page-sequence></fo:root>\n";
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    // --write DIR is read only as the first two arguments. With any other arguments write_dir
    // stays empty and nothing is written.
    const std::string write_dir = argc > 2 && std::string_view(argv[1]) == "--write" ? argv[2] : "";
    PropertyList parent;
    parent.set(PropertyId::FontFamily, PropertyValue::from_string("Helvetica"));
    parent.set(PropertyId::Color, PropertyValue::from_color(Color{0x33, 0x33, 0x33, 255}));

    {  // Builds the rule table and other one-time state outside the figures.
        PropertyList warm(&parent);
        build_property_list(warm, kBlockAttributes);
        (void)validate_properties(warm);
    }

    // Heap figures are differences of live bytes from this point, so earlier allocations such as
    // parent and the warm-up state stay out of them.
    std::size_t before = korvo::bench::live_heap_bytes();
    auto block = std::make_unique<PropertyList>(&parent);
    build_property_list(*block, kBlockAttributes);
    if (!validate_properties(*block)) return 1;
    const std::size_t built = korvo::bench::live_heap_bytes() - before;
    for (PropertyId id : kAsked) (void)block->get(id);
    // Measured again after the lookups, so any memory the lookups take shows as the difference
    // from the built figure.
    const std::size_t after_reads = korvo::bench::live_heap_bytes() - before;
    std::printf("block with 4 attributes (%zu values set): %zu bytes after reading, %zu bytes after %zu lookups\n",
                block->specified_values().size(), built, after_reads, std::size(kAsked));
    std::printf("  (sizeof PropertyList %zu, sizeof PropertyValue %zu, one dense slot per id would be %zu)\n",
                sizeof(PropertyList), sizeof(PropertyValue), kPropertyCount * sizeof(std::optional<PropertyValue>));
    block.reset();

    constexpr int kCount = 1000000;
    // One list at a time, released at once: the work without the memory growth.
    Clock::time_point t = Clock::now();
    // failures accumulates across all sections. Any failed validation makes the exit status 1 at
    // the end, while every timing still prints.
    int failures = 0;
    for (int i = 0; i < kCount; ++i) {
        auto l = std::make_unique<PropertyList>(&parent);
        build_property_list(*l, kBlockAttributes);
        if (!validate_properties(*l)) ++failures;
    }
    // This time covers constructing, building, validating and destroying each list in turn.
    const double reuse_s = seconds_since(t);
    std::printf("%d lists one at a time: build, validate and release %.3f s (%.0f ns each)\n", kCount, reuse_s,
                reuse_s * 1e9 / kCount);

    std::vector<std::unique_ptr<PropertyList>> lists;
    // The vector is reserved before the baseline is read, so its own buffer does not count toward
    // held.
    lists.reserve(kCount);
    before = korvo::bench::live_heap_bytes();
    t = Clock::now();
    for (int i = 0; i < kCount; ++i) {
        lists.push_back(std::make_unique<PropertyList>(&parent));
        build_property_list(*lists.back(), kBlockAttributes);
        if (!validate_properties(*lists.back())) ++failures;
    }
    const double build_s = seconds_since(t);
    // held covers each list object and whatever it allocated, divided per list in the line below.
    const std::size_t held = korvo::bench::live_heap_bytes() - before;
    t = Clock::now();
    for (const auto& l : lists) {
        for (PropertyId id : kAsked) (void)l->get(id);
    }
    const double read_s = seconds_since(t);
    const std::size_t held_after_reads = korvo::bench::live_heap_bytes() - before;
    t = Clock::now();
    // Destroys all million lists, so the time measured here is the release alone.
    lists.clear();
    const double free_s = seconds_since(t);

    std::printf("%d lists kept: build and validate %.3f s (%.0f ns each), %.1f MB held (%.0f bytes each)\n", kCount,
                build_s, build_s * 1e9 / kCount, held / 1e6, static_cast<double>(held) / kCount);
    std::printf("  %zu lookups each: %.3f s (%.0f ns per lookup), %.1f MB held after; release %.3f s\n",
                std::size(kAsked), read_s, read_s * 1e9 / (kCount * static_cast<double>(std::size(kAsked))),
                held_after_reads / 1e6, free_s);

    // As the reader makes them: in one arena, each sealed once built.
    {
        // No list in this section is destroyed on its own. Each one is placed in the arena's
        // memory, which goes away when storage leaves this scope.
        Arena storage(std::size_t{16} << 20);
        PropertyList* root = storage.make<PropertyList>(storage);
        root->set(PropertyId::FontFamily, PropertyValue::from_string("Helvetica"));
        root->set(PropertyId::Color, PropertyValue::from_color(Color{0x33, 0x33, 0x33, 255}));
        // The root is sealed before any child list that refers to it is built.
        root->seal();
        std::vector<PropertyList*> sealed;
        sealed.reserve(kCount);
        t = Clock::now();
        for (int i = 0; i < kCount; ++i) {
            // Arena memory of PropertyList's size and alignment is constructed in place, with the
            // arena and root passed to the constructor.
            auto* l = ::new (storage.allocate(sizeof(PropertyList), alignof(PropertyList))) PropertyList(storage, root);
            build_property_list(*l, kBlockAttributes);
            if (!validate_properties(*l)) ++failures;
            l->seal();
            sealed.push_back(l);
        }
        const double sealed_build_s = seconds_since(t);
        // reserved() is the memory the arena has taken for all lists. It is read again after the
        // lookups to show whether they made the arena grow.
        const std::size_t taken = storage.reserved();
        t = Clock::now();
        for (const PropertyList* l : sealed) {
            for (PropertyId id : kAsked) (void)l->get(id);
        }
        const double sealed_read_s = seconds_since(t);
        std::printf("%d lists in one arena, sealed: build, validate and seal %.3f s (%.0f ns each), %.1f MB taken "
                    "(%.0f bytes each)\n",
                    kCount, sealed_build_s, sealed_build_s * 1e9 / kCount, static_cast<double>(taken) / 1e6,
                    static_cast<double>(taken) / kCount);
        std::printf("  %zu lookups each: %.3f s (%.0f ns per lookup), %.1f MB taken after\n", std::size(kAsked),
                    sealed_read_s, sealed_read_s * 1e9 / (kCount * static_cast<double>(std::size(kAsked))),
                    static_cast<double>(storage.reserved()) / 1e6);
    }

    // Whole trees read from documents: the storage they take.
    for (const int depth : {8, 0}) {
        const std::string doc = siblings_document(depth);
        if (!write_dir.empty()) {
            // With --write, the two documents are written into DIR as nested.fo and flat.fo.
            std::ofstream(write_dir + (depth > 0 ? "/nested.fo" : "/flat.fo"), std::ios::binary) << doc;
        }
        t = Clock::now();
        Result<FoTree> tree = parse_fo_document(doc);
        const double read_s = seconds_since(t);
        // A parse failure ends the program with status 1 before its line prints.
        if (!tree) return 1;
        // tree->storage is the arena that holds the whole parsed tree, so its reserved size is the
        // tree's footprint.
        std::printf("%d siblings %s: read %.3f s, tree storage %.1f MB (its blocks whole)\n", kSiblings,
                    depth > 0 ? "below 8 nested blocks" : "directly in the flow  ", read_s,
                    static_cast<double>(tree->storage.reserved()) / 1e6);
    }
    // Exit status 1 if any validation in the timed sections failed.
    return failures == 0 ? 0 : 1;
}
