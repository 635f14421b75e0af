/*
 * Renders an area tree as plain text. render_text visits page areas in id order and writes a
 * form-feed heading before every page after the first. It hands each page to write_area, which
 * walks the descendants depth-first with an explicit Frame stack. Each area writes a prefix on
 * entry and a suffix after its children; the region suffixes trim their own text using the mark
 * taken at entry. The finished text is trimmed at its end and closed with one line feed.
 */
#include "render/text/text_writer.hpp"

#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "core/memory/bulk_memory.hpp"
#include "render/appender.hpp"
#include "types/number_format.hpp"
#include "types/text.hpp"

namespace korvo {

namespace {

constexpr std::string_view kRule = "----------------------------------------";
constexpr std::string_view kRuleLine = "----------------------------------------\n";

// next_child is the child still to enter; mark is out's length just after the area's prefix.
struct Frame {
    AreaId id;
    AreaLink next_child;
    std::size_t mark;  // buffer length before a region's children
};

// Text, space and separator areas, and images with bytes, write only their prefix. An image
// without bytes has its children walked.
bool writes_children(const Area& a) {
    switch (a.kind) {
        case AreaType::Text:
        case AreaType::Space:
        case AreaType::FootnoteSeparator:
            return false;
        case AreaType::Image:
            return !a.content.as_image();
        default:
            return true;
    }
}

void write_prefix(const Area& a, std::string& out) {
    switch (a.kind) {
        case AreaType::Text:
            if (auto t = a.content.as_text()) out += *t;
            break;
        case AreaType::Space:
            out += ' ';
            break;
        case AreaType::Image:
            if (a.content.as_image()) out += "[IMAGE]";
            break;
        case AreaType::FootnoteBody:
            out += "\n[Footnote] ";
            break;
        case AreaType::FootnoteSeparator:
            out += "\n---\n";
            break;
        default:
            break;
    }
}

void write_suffix(const Area& a, std::size_t mark, std::string& out) {
    switch (a.kind) {
        case AreaType::Block:
        case AreaType::Line:
        case AreaType::FootnoteBody:
            out += '\n';
            break;
        case AreaType::RegionBefore:
        case AreaType::RegionAfter: {
            // The region's text, trimmed, moved to where it began.
            const std::string_view text = trim_white_space(std::string_view(out).substr(mark));
            const std::size_t length = text.size();
            // memmove, because the trimmed text and its destination overlap inside out.
            std::memmove(out.data() + mark, text.data(), length);
            out.resize(mark + length);
            if (length == 0) break;
            if (a.kind == AreaType::RegionBefore) {
                out += '\n';
                out += kRule;
                out += '\n';
            } else {
                out.insert(mark, kRuleLine);
                out += '\n';
            }
            break;
        }
        default:
            break;
    }
}

// Writes one area and its descendants; the stack is kept between calls.
void write_area(const AreaTree& tree, AreaId id, std::string& out, std::vector<Frame>& stack) {
    if (id >= tree.size()) return;
    // The stack is cleared because render_text reuses one stack across pages to keep its capacity.
    stack.clear();
    auto enter = [&](AreaId a) {
        const Area& area = tree[a];
        write_prefix(area, out);
        const AreaLink first = writes_children(area) ? area.first_child : AreaLink();
        stack.push_back(Frame{a, first, out.size()});
    };
    enter(id);
    while (!stack.empty()) {
        Frame& top = stack.back();
        // An empty link, or one outside the tree, ends the parent's children.
        if (top.next_child && *top.next_child < tree.size()) {
            AreaId child = *top.next_child;
            top.next_child = tree[child].next_sibling;
            enter(child);  // may reallocate the stack: `top` is not used after this
            continue;
        }
        write_suffix(tree[top.id], top.mark, out);
        stack.pop_back();
    }
}

}  // namespace

// Uses a fresh stack on each call.
void write_text_area(const AreaTree& tree, AreaId id, std::string& out) {
    std::vector<Frame> stack;
    write_area(tree, id, out, stack);
}

void write_text_children(const AreaTree& tree, AreaId id, std::string& out) {
    if (id >= tree.size()) return;
    // Children are written back to back with no separator. A link outside the tree stops the loop.
    for (AreaLink c = tree[id].first_child; c && *c < tree.size(); c = tree[*c].next_sibling) {
        write_text_area(tree, *c, out);
    }
}

std::string render_text(const AreaTree& tree) {
    std::string out;
    // The texts and a line break or two per area.
    reserve_output(out, tree.text_bytes() + 2 * tree.size());
    std::vector<Frame> stack;
    stack.reserve(16);
    std::uint64_t page_number = 0;
    for (AreaId id = 0; id < tree.size(); ++id) {
        if (tree[id].kind != AreaType::Page) continue;
        ++page_number;
        // Room for a page of text or more: a long document's text grows in
        // prepared steps rather than page by page into fresh memory.
        reserve_bulk(out, out.size() / 16 + 4096);
        if (page_number > 1) {
            // Page 2 is preceded by "\f--- Page 2 ---\n\n".
            out += "\f--- Page ";
            append_uint(out, page_number);
            out += " ---\n\n";
        }
        write_area(tree, id, out, stack);
    }
    // Trailing white space of the whole text is removed. An empty result stays empty, with no line
    // feed.
    out.resize(trim_white_space_end(out).size());
    if (!out.empty()) out += '\n';
    return out;
}

}  // namespace korvo
