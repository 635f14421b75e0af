/*
 * Checks how an external graphic becomes an area. The file behind src is read and sized from its
 * pixels at 0.75pt each, a placeholder is used when the file cannot be read or decoded, and
 * content-width, content-height and scaling rescale the result. The ImageFiles fixture gives each
 * test its own temporary folder and lays a graphic out under a fresh parent block. GraphicSizing
 * runs parsed attributes and properties through the same layout call. Free tests cover src
 * clean-up, length parsing, intrinsic sizing and a parent that does not exist.
 */
#include "layout/graphic/external_graphic.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "layout/graphic/content_length.hpp"
#include "layout/graphic/graphic_path.hpp"
#include "layout/graphic/graphic_size.hpp"
#include "layout/graphic/image_file.hpp"
#include "support/fo_documents.hpp"
#include "support/image_fixtures.hpp"
#include "support/temp_folder.hpp"

namespace korvo {
namespace {

using test::Bytes;
using test::bytes_of;

// A folder of its own for the files of each test.
class ImageFiles : public test::TempFolderTest {
protected:
    // The graphic laid out under a fresh parent area; the parent is area 0.
    const Area& lay_out(const std::string& src, std::optional<std::string_view> cw = std::nullopt,
                        std::optional<std::string_view> ch = std::nullopt) {
        // Replacing the tree on each call keeps the ids fixed: parent 0, graphic 1. Use the
        // returned area before the next call.
        areas_ = AreaTree{};
        push_area(areas_, Area(AreaType::Block));
        // No content size, no scaling and no property list are given, so the file alone decides
        // the size.
        auto id = layout_external_graphic(src, cw, ch, std::nullopt, nullptr, areas_, 0);
        EXPECT_EQ(id, std::optional<AreaId>(1));
        EXPECT_EQ(areas_[1].parent, std::optional<AreaId>(0));
        return areas_[1];
    }

    AreaTree areas_;
};

// Built once and shared: 200 × 100 RGB pixels (PNG color type 2), which at 750 per pixel is 150000
// × 75000.
const Bytes& photo() {
    static const Bytes png = test::make_png({.width = 200, .height = 100, .color_type = 2});
    return png;
}

// Each format is sized at 750 thousandths of a point per pixel; for example, the 33 × 17 jpg gives
// 24750 × 12750. The area keeps the file's bytes unchanged. The last file's name has no image
// extension, yet it is still sized as a GIF.
TEST_F(ImageFiles, EveryFormatIsSizedFromItsPixels) {
    const struct {
        const char* name;
        Bytes bytes;
        Length width, height;
    } cases[] = {
        {"png", photo(), 150000, 75000},
        {"jpg", test::write_jpeg(33, 17, 3), 24750, 12750},
        {"gif", test::make_gif(5, 3, 5, 3), 3750, 2250},
        {"webp", test::write_webp(31, 9), 23250, 6750},
        {"pnm", bytes_of("P6\n2 4\n255\n") + Bytes(24, 9), 1500, 3000},
        {"tiff", test::make_tiff(6, 5, 1), 4500, 3750},
        {"dds", test::dds_header(8, 4, 0x4, test::fourcc("DXT1")) + Bytes(16, 0x55), 6000, 3000},
        {"bmp", test::write_bmp(7, 5), 5250, 3750},
        {"ico", test::make_ico({{16, 16, test::make_png({.width = 16, .height = 16, .color_type = 6})}}), 12000,
         12000},
        {"hdr", test::write_hdr(20, 6), 15000, 4500},
        {"exr", test::make_exr(7, 4), 5250, 3000},
        {"ff", test::make_farbfeld(3, 4), 2250, 3000},
        {"qoi", bytes_of("qoif") + Bytes{0, 0, 0, 2, 0, 0, 0, 3, 4, 0, 0xC5, 0, 0, 0, 0, 0, 0, 0, 1}, 1500, 2250},
        {"odd pixel count rounds", test::make_gif(3, 1, 3, 1), 2250, 750},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Area& a = lay_out(write(std::string("image.") + c.name, c.bytes));
        EXPECT_EQ(a.kind, AreaType::Image);
        EXPECT_EQ(a.width, c.width);
        EXPECT_EQ(a.height, c.height);
        ASSERT_TRUE(a.content.as_image());
        EXPECT_EQ(Bytes(a.content.as_image()->begin(), a.content.as_image()->end()), c.bytes);
    }
}

// Sources that cannot be opened as a regular file give a Block with no content. Files that open
// but do not decode, including headers that claim 40000 × 40000, give an Image that keeps the
// bytes. Both kinds get the 141732 × 141732 placeholder and no color trait.
TEST_F(ImageFiles, FilesThatCannotBeReadOrDecoded) {
    const std::string missing = path("missing.png");
    const std::string fifo = path("pipe.png");
    // A FIFO with no writer on the other end.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string text = write("notes.txt", bytes_of("plain text, not an image"));
    const std::string empty = write("empty.png", "");
    // Headers claiming 40000 x 40000 pixels: refused from the header alone.
    const std::string huge_png = write("huge.png", test::make_png_header_only(40000, 40000, 6, 8));
    const std::string huge_gif = write("huge.gif", test::make_gif(40000, 40000, 1, 1));
    const std::string truncated = write("cut.png", Bytes(photo().begin(), photo().begin() + 40));

    const struct {
        const char* name;
        std::string src;
        AreaType kind;
        bool keeps_bytes;
    } cases[] = {
        {"missing file", missing, AreaType::Block, false},
        {"directory", dir().string(), AreaType::Block, false},
        {"FIFO without a writer", fifo, AreaType::Block, false},
        {"character device", "/dev/zero", AreaType::Block, false},
        {"path with a NUL byte", text + std::string(1, '\0') + "x", AreaType::Block, false},
        {"empty path", "", AreaType::Block, false},
        {"text file", text, AreaType::Image, true},
        {"empty file", empty, AreaType::Image, true},
        {"PNG claiming 40000 x 40000", huge_png, AreaType::Image, true},
        {"GIF claiming 40000 x 40000", huge_gif, AreaType::Image, true},
        {"truncated PNG", truncated, AreaType::Image, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Area& a = lay_out(c.src);
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.width, 141732);
        EXPECT_EQ(a.height, 141732);
        EXPECT_EQ(a.content.as_image().has_value(), c.keeps_bytes);
        if (!c.keeps_bytes) {
            EXPECT_TRUE(a.content.is_none());
        }
        EXPECT_EQ(areas_.traits(1).color, std::nullopt);
    }
}

// read_image_file reports why it refused: Open for a missing path, NotRegular for a directory or a
// device, and TooLarge past kMaxImageFileBytes.
TEST_F(ImageFiles, OnlyRegularFilesWithinTheSizeBoundAreRead) {
    EXPECT_EQ(read_image_file(path("missing")).error().reason, ImageFileError::Reason::Open);
    EXPECT_EQ(read_image_file(dir().string()).error().reason, ImageFileError::Reason::NotRegular);
    EXPECT_EQ(read_image_file("/dev/null").error().reason, ImageFileError::Reason::NotRegular);

    // A sparse file one byte past the bound takes no room on disk.
    const std::string big = path("big.png");
    const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    // Truncating to one byte past the bound makes a file that reads as too large without writing
    // its contents.
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(kMaxImageFileBytes + 1)), 0);
    ::close(fd);
    EXPECT_EQ(read_image_file(big).error().reason, ImageFileError::Reason::TooLarge);
    // Layout of the oversized file falls back to the placeholder Block.
    const Area& a = lay_out(big);
    EXPECT_EQ(a.kind, AreaType::Block);
    EXPECT_EQ(a.width, 141732);

    const std::string small = write("small.png", photo());
    EXPECT_EQ(read_image_file(small).value(), photo());
}

// Every spelling of the same file, whether with url(), either quote or surrounding whitespace,
// loads the photo at 150000 wide.
TEST_F(ImageFiles, SrcFormsNameTheSameFile) {
    const std::string file = write("photo.png", photo());
    for (const std::string& src : {"url(" + file + ")", "url('" + file + "')", "url(\"" + file + "\")",
                                   "'" + file + "'", "\"" + file + "\"", file, "  url( '" + file + "' )\n"}) {
        SCOPED_TRACE(src);
        const Area& a = lay_out(src);
        EXPECT_EQ(a.kind, AreaType::Image);
        EXPECT_EQ(a.width, 150000);
    }
}

// external_graphic_path trims whitespace, including Unicode no-break and em spaces, and strips a
// lowercase url( ) wrapper only when it is closed. It then strips matching quotes, layer after
// layer as in the nested case. A lone quote inside a name and spaces inside the quotes stay.
TEST(ExternalGraphicPath, CleanUp) {
    const struct {
        std::string_view src;
        std::string_view path;
    } cases[] = {
        {"photo.png", "photo.png"},
        {"url(photo.png)", "photo.png"},
        {"url('photo.png')", "photo.png"},
        {"url(\"photo.png\")", "photo.png"},
        {"'photo.png'", "photo.png"},
        {" \t\"photo.png\"\n", "photo.png"},
        {"\u00a0url( photo.png )\u2003", "photo.png"},
        {"'\"'photo.png\"''", "photo.png"},
        {"it's.png", "it's.png"},
        {"url()", ""},
        {"url(", "url("},
        {"URL(photo.png)", "URL(photo.png)"},
        {"url(photo.png", "url(photo.png"},
        {"url( ' photo.png ' )", " photo.png "},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(external_graphic_path(c.src), c.path) << c.src;
}

// parse_length_mpt turns a number with a lowercase unit into thousandths of a point, rounding to
// nearest: 1.5cm is 42519.7 and becomes 42520, and 0.0005pt is 0.5 and becomes 1. Infinities and
// overflow saturate to the 32-bit limits, and nan gives 0. A missing unit, a space, an uppercase
// unit, em, hex or a comma gives no value.
TEST(ParseLengthMpt, UnitsAndRejections) {
    const struct {
        std::string_view text;
        std::optional<Length> value;
    } cases[] = {
        {"12pt", 12000},
        {"10mm", 28346},
        {"1in", 72000},
        {"96px", 72000},
        {"1.5cm", 42520},
        {"-2.5pt", -2500},
        {"+.5pt", 500},
        {"1e1pt", 10000},
        {"0.0005pt", 1},
        {"infpt", 2147483647},
        {"-infinitypt", -2147483648},
        {"nanpt", 0},
        {"1e300in", 2147483647},
        {"12", std::nullopt},
        {"12 pt", std::nullopt},
        {" 12pt", std::nullopt},
        {"12PT", std::nullopt},
        {"1.5em", std::nullopt},
        {"pt", std::nullopt},
        {"p", std::nullopt},
        {"", std::nullopt},
        {"0x10pt", std::nullopt},
        {"1,5pt", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_length_mpt(c.text), c.value) << c.text;
}

// The element's attributes as the reader gives them, laid out as the
// dispatcher hands them over.
class GraphicSizing : public ImageFiles {
protected:
    // When the element yields no graphic fields or no area comes back, this reports a failure and
    // returns an empty size, so the case also fails on the size.
    GraphicSize size_with(const std::string& src, const std::string& attributes) {
        const FoTree tree = test::parse_fo("<fo:external-graphic src=\"" + src + "\"" + attributes + "/>");
        if (tree.nodes.size() < 2) return {};  // parse_fo has failed the test
        const FoNode& node = tree.nodes[1];
        const auto* f = node.data.fields_as<ExternalGraphicFields>();
        if (!f) {
            ADD_FAILURE() << "no graphic fields";
            return {};
        }
        AreaTree areas;
        push_area(areas, Area(AreaType::Block));
        auto id = layout_external_graphic(f->src, f->content_width, f->content_height, f->scaling,
                                          node.data.properties.get(), areas, 0);
        if (!id) {
            ADD_FAILURE() << "no area";
            return {};
        }
        return {areas[*id].width, areas[*id].height};
    }
};

// For the 150 × 75pt photo, scale-to-fit in a 100pt square scales both sides by 100 / 150, giving
// 100000 × 50000, and non-uniform fills it at 100000 × 100000. In a 300pt square, scale-to-fit
// doubles the height to 150000. scale-down-to-fit keeps 75000 because the image already fits. In a
// 30pt-wide box, scale-up-to-fit keeps 75000 because fitting would shrink the image.
TEST_F(GraphicSizing, FromAttributes) {
    const std::string file = write("photo.png", photo());  // 200 x 100 pixels: 150 x 75 pt
    const struct {
        const char* attributes;
        GraphicSize size;
    } cases[] = {
        {"", {150000, 75000}},
        {" width=\"50pt\"", {50000, 75000}},
        {" height=\"100pt\"", {150000, 75000}},
        {" width=\"50pt\" content-height=\"2in\"", {50000, 144000}},
        {" content-width=\"10mm\"", {28346, 75000}},
        {" content-width=\"96px\" content-height=\"1cm\"", {72000, 28346}},
        {" content-width=\"auto\" content-height=\"auto\"", {150000, 75000}},
        {" content-width=\"12 pt\"", {150000, 75000}},
        {" content-width=\"1.5em\"", {150000, 75000}},
        {" width=\"100pt\" height=\"100pt\" content-width=\"scale-to-fit\"", {100000, 50000}},
        {" width=\"100pt\" height=\"100pt\" content-width=\"scale-to-fit\" scaling=\"non-uniform\"", {100000, 100000}},
        {" width=\"100pt\" height=\"50pt\" content-height=\"scale-to-fit\" scaling=\"non-uniform\"", {100000, 50000}},
        {" width=\"300pt\" height=\"300pt\" content-width=\"scale-down-to-fit\"", {300000, 75000}},
        {" width=\"300pt\" height=\"300pt\" content-width=\"scale-to-fit\"", {300000, 150000}},
        {" width=\"300pt\" height=\"300pt\" content-width=\"scale-up-to-fit\"", {300000, 150000}},
        {" width=\"30pt\" height=\"300pt\" content-width=\"scale-up-to-fit\"", {30000, 75000}},
        {" width=\"300pt\" height=\"30pt\" content-width=\"scale-down-to-fit\" scaling=\"non-uniform\"",
         {300000, 30000}},
        {" width=\"300pt\" height=\"300pt\" content-width=\"scale-down-to-fit\" scaling=\"non-uniform\"",
         {300000, 75000}},
        {" width=\"300pt\" height=\"300pt\" content-height=\"scale-down-to-fit\"", {300000, 75000}},
        // content-width is not a keyword: it stands for the keyword and reads as scale-to-fit.
        {" width=\"300pt\" height=\"300pt\" content-width=\"auto\" content-height=\"scale-down-to-fit\"",
         {300000, 150000}},
        {" width=\"300pt\" height=\"300pt\" content-width=\"scale-to-fit\" scaling=\"uniform\"", {300000, 150000}},
        {" width=\"0pt\" height=\"0pt\" content-width=\"scale-to-fit\"", {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        EXPECT_EQ(size_with(file, c.attributes), c.size);
    }
}

// A missing file is sized from the 141732 placeholder square, so scale-to-fit in a 100pt square
// gives 100000 × 100000.
TEST_F(GraphicSizing, PlaceholderSizes) {
    const std::string missing = path("missing.png");
    const struct {
        const char* attributes;
        GraphicSize size;
    } cases[] = {
        {"", {141732, 141732}},
        {" width=\"100pt\"", {100000, 141732}},
        {" content-width=\"1in\"", {72000, 141732}},
        {" width=\"100pt\" height=\"100pt\" content-width=\"scale-to-fit\"", {100000, 100000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        EXPECT_EQ(size_with(missing, c.attributes), c.size);
    }
}

// Width, Height and ContentWidth properties take effect when no attribute is given: a 100pt box
// with scale-to-fit gives 100000 × 50000.
TEST(GraphicSize, PropertiesStandInForMissingAttributes) {
    const GraphicSize image{150000, 75000};
    PropertyList list;
    list.set(PropertyId::Width, PropertyValue::from_length(100000));
    list.set(PropertyId::Height, PropertyValue::from_length(100000));
    list.set(PropertyId::ContentWidth, PropertyValue::from_string("scale-to-fit"));
    EXPECT_EQ(size_external_graphic(image, std::nullopt, std::nullopt, std::nullopt, &list),
              (GraphicSize{100000, 50000}));
    // The attribute wins over the property.
    EXPECT_EQ(size_external_graphic(image, "2in", std::nullopt, std::nullopt, &list), (GraphicSize{144000, 75000}));

    PropertyList lengths;
    lengths.set(PropertyId::ContentWidth, PropertyValue::from_length(20000));
    lengths.set(PropertyId::ContentHeight, PropertyValue::from_length(30000));
    // An attribute that does not read falls back to the property's length.
    EXPECT_EQ(size_external_graphic(image, "bogus", std::nullopt, std::nullopt, &lengths),
              (GraphicSize{20000, 30000}));
    // With no attributes and a null property list, the image size passes through unchanged.
    EXPECT_EQ(size_external_graphic(image, std::nullopt, std::nullopt, std::nullopt, nullptr), image);
}

// Each pixel becomes 750. 2863311 × 750 = 2147483250 still fits, while 4294967295 pixels saturate
// at 2147483647.
TEST(GraphicSize, IntrinsicSize) {
    EXPECT_EQ(intrinsic_graphic_size(std::nullopt), (GraphicSize{141732, 141732}));
    EXPECT_EQ(intrinsic_graphic_size(ImageSize{200, 100}), (GraphicSize{150000, 75000}));
    EXPECT_EQ(intrinsic_graphic_size(ImageSize{0, 1}), (GraphicSize{0, 750}));
    // Beyond the largest length: saturates.
    EXPECT_EQ(intrinsic_graphic_size(ImageSize{4294967295u, 2863311}), (GraphicSize{2147483647, 2147483250}));
}

// Parent 3 does not exist, so no id comes back, yet the placeholder Block has already been pushed
// as area 0 with no parent.
TEST(ExternalGraphic, MissingParentLeavesTheAreaUnlinked) {
    AreaTree areas;
    EXPECT_EQ(layout_external_graphic("/nonexistent/photo.png", std::nullopt, std::nullopt, std::nullopt, nullptr,
                                      areas, 3),
              std::nullopt);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].parent, std::nullopt);
    EXPECT_EQ(areas[0].kind, AreaType::Block);
}

}  // namespace
}  // namespace korvo
