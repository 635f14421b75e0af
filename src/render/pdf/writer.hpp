#pragma once
// The PDF file writer: a PdfDocument to the bytes of a PDF 1.4 file with a
// classic cross-reference table.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/pdf/model.hpp"
#include "types/error.hpp"

namespace korvo {

// Object numbers, all computed before anything is written. 0 means "not
// written".
struct PdfObjectNumbers {
    static constexpr std::uint64_t kCatalog = 1;
    static constexpr std::uint64_t kPageTree = 2;
    static constexpr std::uint64_t kHelvetica = 3;

    std::uint64_t outline_root = 0;      // 4 when the document has outlines
    std::uint64_t outline_items = 0;     // items at all depths, numbered from 5
    std::uint64_t encryption = 0;
    std::uint64_t metadata = 0;
    std::uint64_t output_intent = 0;     // its ICC profile is the next number
    std::uint64_t struct_tree_root = 0;
    std::uint64_t first_font = 0;        // six numbers per font
    std::uint64_t first_image = 0;
    // Per shading: its function's number (the dictionary is the next one),
    // 0 for a shading that is not written.
    std::vector<std::uint64_t> shading_functions;
    std::uint64_t first_gstate = 0;
    std::uint64_t first_page = 0;        // page i: first_page + 2i, its content + 1
    std::uint64_t first_annotation = 0;  // links in page order, then link order
    std::uint64_t count = 0;             // highest number + 1

    std::uint64_t page(std::size_t i) const { return first_page + 2 * static_cast<std::uint64_t>(i); }
    // The Type 0 font that the page resources name "/F{k+2}".
    std::uint64_t font_resource(std::size_t k) const { return first_font + 6 * static_cast<std::uint64_t>(k) + 3; }
    // The dictionary of shading j, which the page resources name "/Sh{j}";
    // 0 for a shading that is not written.
    std::uint64_t shading_dictionary(std::size_t j) const {
        return shading_functions[j] != 0 ? shading_functions[j] + 1 : 0;
    }
};

PdfObjectNumbers plan_object_numbers(const PdfDocument& document);

// The whole file. Fails only for an AES key shorter than 32 bytes, a font
// that cannot be written, or a failure of the cryptographic library.
Result<std::string> write_pdf(const PdfDocument& document);

// Draws the content and links of page `index` into `page`, which comes
// with the page's size and nothing drawn.
using PdfPageDrawer = std::function<Result<void>(std::size_t index, PdfPage& page)>;

// The same file, but with every page's content and links drawn by `draw`
// as the writer reaches the page (the document's pages give their sizes
// only), so that only one page's content exists at a time. The first
// failure of `draw` ends the writing. The file's buffer starts with room
// for `expected_page_bytes` of page content and grows as needed.
Result<std::string> write_pdf(const PdfDocument& document, const PdfPageDrawer& draw,
                              std::size_t expected_page_bytes);

}  // namespace korvo
