// Writes the binary inputs of the committed corpora (images and fonts) with
// the tests' own fixture builders, so that every input is small, of a known
// make, and can be made again:
//
//   build/fuzz/fuzz_make_corpus fuzz/corpus
//
// writes into image_decoder/, image_probe/ and embedded_font/ below the
// folder given, replacing files of the same names and leaving others alone.
// The documents of the document corpora are written by hand.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "support/image_fixtures.hpp"
#include "render/pdf/image_fixture.hpp"
#include "render/pdf/ttf_fixture.hpp"
#include "support/png_fixture.hpp"

namespace {

using namespace korvo;
using test::Bytes;
using test::bytes_of;

// Flag values passed to test::dds_header as its third argument. The two block-compressed entries
// pair kDdsFourCc with a fourcc code, and rgb24.dds pairs kDdsRgb with a bit count of 24 and three
// channel masks.
constexpr std::uint32_t kDdsFourCc = 0x4;
constexpr std::uint32_t kDdsRgb = 0x40;

// Creates the folder and its parents first, so a fresh corpus root works, and trunc replaces any
// file of the same name. A failure at opening or writing leaves the stream failed, and the program
// then stops with status 1 instead of leaving a short file unreported.
void write(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes) {
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::cerr << "cannot write " << (folder / name).string() << "\n";
        std::exit(1);
    }
}

// One small image of each format the decoder knows, and a few variants.
std::vector<std::pair<std::string, Bytes>> decoder_images() {
    // Built once because it is used twice: as rgba.png and as the PNG entry inside
    // png-and-bmp.ico.
    const Bytes small_png = test::make_png({.width = 4, .height = 4, .color_type = 6});
    // Each name becomes a file name, so names must differ within the list or a later entry
    // overwrites an earlier one. The netpbm entries are written inline with raw samples after
    // their headers: p6.ppm is 2×2 pixels at three bytes each, so 12 bytes; p5-16bit.pgm has a
    // maximum of 1023, above 255, so two bytes a sample and 3×2×2 = 12; p4.pbm packs each 9-pixel
    // row into 2 bytes, and 2 rows make 4.
    return {
        {"rgba.png", small_png},
        {"grey16.png", test::make_png({.width = 3, .height = 5, .color_type = 0, .bit_depth = 16})},
        {"palette4.png", test::make_png({.width = 9, .height = 2, .color_type = 3, .bit_depth = 4})},
        {"interlaced.png", test::make_png({.width = 13, .height = 11, .interlaced = true})},
        {"colour.jpg", test::write_jpeg(16, 9, 3)},
        {"grey.jpg", test::write_jpeg(8, 12, 1)},
        {"cmyk.jpg", test::make_flat_jpeg(4)},
        {"screen.gif", test::make_gif(12, 8, 4, 4)},
        {"lossless.webp", test::write_webp(7, 5)},
        {"animation.webp", test::write_animated_webp(12, 10, 4, 6)},
        {"canvas-only.webp", test::webp_canvas_header(64, 48)},
        {"p1.pbm", bytes_of("P1\n# comment\n3 2\n0 1 0\n101\n")},
        {"p4.pbm", bytes_of("P4\n9 2\n") + Bytes(4, 0xAA)},
        {"p5-16bit.pgm", bytes_of("P5 3 2 1023\n") + Bytes(12, 1)},
        {"p6.ppm", bytes_of("P6\n2 2\n255\n") + Bytes(12, 9)},
        {"grey.tiff", test::make_tiff(6, 5, 1)},
        {"rgb-big-endian.tiff", test::make_tiff(4, 3, 3, true)},
        {"dxt1.dds", test::dds_header(8, 4, kDdsFourCc, test::fourcc("DXT1")) + Bytes(16, 0x55)},
        {"dxt5-odd.dds", test::dds_header(5, 3, kDdsFourCc, test::fourcc("DXT5")) + Bytes(32, 0x55)},
        {"rgb24.dds", test::dds_header(3, 2, kDdsRgb, 0, 24, 0xFF0000, 0xFF00, 0xFF) + Bytes(18, 1)},
        {"image.bmp", test::write_bmp(5, 3)},
        {"png-and-bmp.ico", test::make_ico({{4, 4, small_png}, {6, 4, test::bmp_as_ico_dib(test::write_bmp(6, 4))}})},
        {"run-length.hdr", test::write_hdr(9, 2)},
        {"flat.hdr", test::write_hdr(3, 2)},
        {"scanlines.exr", test::make_exr(3, 2)},
        {"image.ff", test::make_farbfeld(2, 3)},
        {"image.qoi", bytes_of("qoif") + Bytes{0, 0, 0, 2, 0, 0, 0, 3, 4, 0, 0xC5, 0, 0, 0, 0, 0, 0, 0, 1}},
    };
}

// What the PDF and SVG writers meet: PNGs of every colour type and depth,
// and JPEGs of one, three and four components.
std::vector<std::pair<std::string, Bytes>> probe_images() {
    // Some names repeat those of decoder_images without clashing, since main writes each list into
    // its own folder.
    return {
        {"rgb.png", test::make_png({.width = 3, .height = 2})},
        {"rgba.png", test::make_png({.width = 3, .height = 2, .color_type = 6})},
        {"grey.png", test::make_png({.width = 5, .height = 1, .color_type = 0})},
        {"grey-alpha.png", test::make_png({.width = 2, .height = 2, .color_type = 4})},
        {"grey1.png", test::make_png({.width = 9, .height = 3, .color_type = 0, .bit_depth = 1})},
        {"rgb16.png", test::make_png({.width = 2, .height = 2, .bit_depth = 16})},
        {"palette.png", test::make_png({.width = 4, .height = 2, .color_type = 3, .bit_depth = 2})},
        {"interlaced.png", test::make_png({.width = 10, .height = 9, .color_type = 6, .interlaced = true})},
        {"header-only.png", test::make_png_header_only(20, 10, 2, 8)},
        {"grey.jpg", test::make_flat_jpeg(1)},
        {"colour.jpg", test::make_flat_jpeg(3)},
        {"cmyk.jpg", test::make_flat_jpeg(4)},
        {"encoded.jpg", test::write_jpeg(12, 7, 3)},
    };
}

// Returns the font as a string; main converts it with bytes_of before writing.
std::string ttf(const ttftest::TtfSpec& spec) { return ttftest::build_ttf(spec); }

std::vector<std::pair<std::string, std::string>> fonts() {
    using namespace ttftest;
    // Each spec keeps the builder's defaults except for the fields set below it, so plain.ttf is
    // the default font unchanged.
    TtfSpec plain;
    TtfSpec styled;
    styled.os2 = os2_table({.weight_class = 700, .selection = 0x20});
    styled.post = post_table(-12 * 65536, true);
    // Covers each of the six characters that the embedded_font target passes as its used set,
    // mapped to glyphs 1 and 2.
    styled.cmap = {{U' ', 1}, {U'A', 1}, {U'z', 2}, {U'\u00e9', 1}, {U'\u20ac', 2}, {U'\U0001F600', 1}};
    TtfSpec short_metrics;
    short_metrics.advances = {400, 500, 600, 700};
    // Fewer full metrics entries than the four advances given, which is the short case the file
    // name refers to.
    short_metrics.number_of_h_metrics = 2;
    short_metrics.units_per_em = 2048;
    short_metrics.names = {NameRecord{1, 0, 6, "Mac-Name"}, NameRecord{0, 3, 1, utf16be("Family")}};
    TtfSpec old_os2;
    old_os2.os2 = os2_table({.version = 1, .length = 78});
    old_os2.names = {};
    return {
        {"plain.ttf", ttf(plain)},
        {"bold-italic-mono.ttf", ttf(styled)},
        {"short-metrics.ttf", ttf(short_metrics)},
        {"old-os2-no-names.ttf", ttf(old_os2)},
    };
}

}  // namespace

// Takes exactly one argument, the corpus root. Otherwise it prints usage and returns 2, which
// differs from the status 1 that write exits with on an I/O failure.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " CORPUS_FOLDER\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    // The subfolders are named after the three fuzz targets these corpora feed. Files are written
    // in list order, so a failure partway leaves the earlier files in place.
    for (const auto& [name, bytes] : decoder_images()) write(root / "image_decoder", name, bytes);
    for (const auto& [name, bytes] : probe_images()) write(root / "image_probe", name, bytes);
    for (const auto& [name, text] : fonts()) write(root / "embedded_font", name, bytes_of(text));
    return 0;
}
