// Cost of embedded TrueType fonts: the font pass over a large area tree that
// names a few families, and writing a document that embeds the fonts.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "render/pdf/builder.hpp"
#include "render/pdf/writer.hpp"

using namespace korvo;

namespace {

// Each row pairs a family name with the TrueType file that main registers for it in
// config.font_files. If any file is missing, the program exits before any timing.
const char* const kFonts[][2] = {
    {"dejavu sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"dejavu serif", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"},
    {"dejavu sans mono", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"},
};

AreaTree make_tree(int pages, int texts_per_page) {
    AreaTree tree;
    // Text areas cycle through these four by t % 4. With 50 per page, each page gets 13, 13, 12
    // and 12 of them, and the last family has no file in kFonts.
    const char* families[] = {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "Unknown Family"};
    for (int p = 0; p < pages; ++p) {
        Area page(AreaType::Page);
        page.width = 595276;
        page.height = 841890;
        const AreaId page_id = push_area(tree, page);
        for (int t = 0; t < texts_per_page; ++t) {
            Area text(AreaType::Text);
            text.x = 72000;
            // Lines step 14000 units down the page. The last of 50 starts at 72000 + 49 * 14000 =
            // 758000, inside the page height of 841890.
            text.y = 72000 + t * 14000;
            text.width = 450000;
            text.height = 12000;
            Traits traits;
            traits.font_family = families[t % 4];
            text.style = tree.intern(traits);
            text.content = tree.text_content("Gr\xC3\xBC\xC3\x9F" "e aus der Schriftdatei, line of text");
            (void)push_child_area(tree, page_id, text);
        }
    }
    return tree;
}

double ms_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    PdfRenderConfig config;
    for (const auto& f : kFonts) {
        if (!std::filesystem::exists(f[1])) {
            std::printf("fonts-dejavu-core is not installed\n");
            return 0;
        }
        config.font_files.emplace(f[0], f[1]);
    }
    // 500 pages of 50 texts give 25,000 text areas, which the final line prints as tree.size()
    // minus the 500 pages.
    const AreaTree tree = make_tree(500, 50);

    const int rounds = 5;
    double build_ms = 0;
    double write_ms = 0;
    std::size_t bytes = 0;
    for (int i = 0; i < rounds; ++i) {
        auto start = std::chrono::steady_clock::now();
        auto doc = build_pdf_document(tree, config);
        build_ms += ms_since(start);
        // The build must yield exactly three fonts, one per file in kFonts, or the run stops with
        // status 1.
        if (!doc || doc->fonts.size() != 3) {
            std::printf("build failed\n");
            return 1;
        }
        start = std::chrono::steady_clock::now();
        auto pdf = write_pdf(*doc);
        write_ms += ms_since(start);
        if (!pdf) {
            std::printf("write failed\n");
            return 1;
        }
        bytes = pdf->size();
    }
    // Build and write times are averaged over the five rounds, and the byte count is the output
    // size from the last round.
    std::printf("%zu text areas, 3 fonts: build %.1f ms, write %.1f ms, %zu bytes\n", tree.size() - 500,
                build_ms / rounds, write_ms / rounds, bytes);
    return 0;
}
