/*
 * Checks the function and shading objects the PDF writer emits for linear and radial gradients.
 * Each gradient with at least two stops becomes a function object followed by a shading object
 * that refers to it. Two stops give an exponential function (/FunctionType 2), and more stops give
 * a stitching function (/FunctionType 3) of one sub-function per interval. Coordinates appear
 * divided by 1000 (100000 → 100.000), colour channels appear divided by 255, and alpha is never
 * written.
 */
#include "render/pdf/shading.hpp"

#include <gtest/gtest.h>

#include <string>

#include "pdf_test_support.hpp"
#include "render/pdf/writer.hpp"

namespace korvo {
namespace {

using pdftest::must_write;
using pdftest::object_text;

constexpr Color kRed{255, 0, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};
// 128/255 → 0.502, 64/255 → 0.251, 1/255 → 0.004, and its zero alpha leaves no trace in the
// output.
constexpr Color kGrey{128, 64, 1, 0};

PdfShading linear(Point from, Point to, std::vector<ColorStop> stops) {
    return PdfShading{Gradient{Gradient::Linear{from, to, std::move(stops)}}};
}

PdfShading radial(Point center, double radius, std::vector<ColorStop> stops) {
    return PdfShading{Gradient{Gradient::Radial{center, radius, std::move(stops)}}};
}

TEST(Shadings, TwoStopsAxial) {
    PdfDocument doc;
    // The function takes object 4 and the shading takes 5.
    doc.shadings.push_back(linear({0, 0}, {100000, 0}, {{0.0, kRed}, {1.0, kBlue}}));
    const std::string pdf = must_write(doc);
    EXPECT_EQ(object_text(pdf, 4),
              "4 0 obj\n<<\n/FunctionType 2\n/Domain [0 1]\n/N 1\n"
              "/C0 [1.000 0.000 0.000]\n/C1 [0.000 0.000 1.000]\n>>\nendobj\n");
    EXPECT_EQ(object_text(pdf, 5),
              "5 0 obj\n<<\n/ShadingType 2\n/ColorSpace /DeviceRGB\n/Coords [0.000 0.000 100.000 0.000]\n"
              "/Function 4 0 R\n/Extend [true true]\n>>\nendobj\n");
}

TEST(Shadings, ThreeStopsStitchingFunctionIgnoringAlphaAndEndOffsets) {
    PdfDocument doc;
    // End offsets 0.3 and 0.9 still map onto the domain [0 1]. Only the inner offset 0.5 becomes a
    // bound, and each sub-function spans its interval with /Encode 0 1.
    doc.shadings.push_back(linear({0, 0}, {0, 100000}, {{0.3, kRed}, {0.5, kGrey}, {0.9, kBlue}}));
    const std::string pdf = must_write(doc);
    EXPECT_EQ(object_text(pdf, 4),
              "4 0 obj\n<<\n/FunctionType 3\n/Domain [0 1]\n/Bounds [0.500 ]\n/Encode [0 1 0 1 ]\n"
              "/Functions [\n"
              "  <<\n    /FunctionType 2\n    /Domain [0 1]\n    /N 1\n"
              "    /C0 [1.000 0.000 0.000]\n    /C1 [0.502 0.251 0.004]\n  >>\n"
              "  <<\n    /FunctionType 2\n    /Domain [0 1]\n    /N 1\n"
              "    /C0 [0.502 0.251 0.004]\n    /C1 [0.000 0.000 1.000]\n  >>\n"
              "]\n>>\nendobj\n");
}

TEST(Shadings, FourStopsHaveTwoBounds) {
    PdfDocument doc;
    doc.shadings.push_back(
        linear({0, 0}, {1, 1}, {{0.0, kRed}, {0.25, kBlue}, {0.75, kRed}, {1.0, kBlue}}));
    const std::string f = object_text(must_write(doc), 4);
    // n stops give n − 2 bounds and n − 1 encode pairs.
    EXPECT_NE(f.find("/Bounds [0.250 0.750 ]\n/Encode [0 1 0 1 0 1 ]\n"), std::string::npos);
}

TEST(Shadings, RadialCoordinates) {
    PdfDocument doc;
    // The first circle has radius 0 at the centre, and the second has radius 50.000 for 0.5.
    doc.shadings.push_back(radial({50000, 50000}, 0.5, {{0.0, kRed}, {1.0, kBlue}}));
    EXPECT_EQ(object_text(must_write(doc), 5),
              "5 0 obj\n<<\n/ShadingType 3\n/ColorSpace /DeviceRGB\n"
              "/Coords [50.000 50.000 0 50.000 50.000 50.000]\n"
              "/Function 4 0 R\n/Extend [true true]\n>>\nendobj\n");
}

TEST(Shadings, ShadingsWithFewerThanTwoStopsTakeNoNumbers) {
    PdfDocument doc;
    // Skipped shadings still use up their Sh index, while object numbers go only to written ones.
    doc.shadings.push_back(linear({0, 0}, {1, 0}, {{0.0, kRed}}));                 // Sh0: skipped
    doc.shadings.push_back(radial({0, 0}, 0.1, {{0.0, kRed}, {1.0, kBlue}}));      // Sh1: 4, 5
    doc.shadings.push_back(radial({0, 0}, 0.1, {}));                               // Sh2: skipped
    doc.shadings.push_back(linear({0, 0}, {1, 0}, {{0.0, kBlue}, {1.0, kRed}}));   // Sh3: 6, 7
    // Extended graphics states follow the shadings, and the page (9) and its content (10) come
    // last.
    doc.ext_gstates.push_back(ExtGState{0.5, 0.5});                                // 8
    doc.pages.resize(1);                                                           // 9, 10
    const std::string pdf = must_write(doc);
    EXPECT_NE(object_text(pdf, 5).find("/ShadingType 3\n"), std::string::npos);
    EXPECT_NE(object_text(pdf, 7).find("/Function 6 0 R\n"), std::string::npos);
    EXPECT_NE(object_text(pdf, 8).find("/Type /ExtGState\n"), std::string::npos);
    EXPECT_NE(object_text(pdf, 9).find("  /Shading <<\n    /Sh1 5 0 R\n    /Sh3 7 0 R\n  >>\n"
                                       "  /ExtGState <<\n    /GS0 8 0 R\n  >>\n"),
              std::string::npos);
}

TEST(Shadings, OnlySkippedShadingsGiveNoShadingResources) {
    PdfDocument doc;
    doc.shadings.push_back(linear({0, 0}, {1, 0}, {{0.0, kRed}}));
    doc.pages.resize(1);
    const std::string pdf = must_write(doc);
    // When every shading is skipped, the page has no /Shading entry at all and becomes object 4.
    EXPECT_EQ(pdf.find("/Shading"), std::string::npos);
    EXPECT_NE(object_text(pdf, 4).find("/Type /Page\n"), std::string::npos);
}

}  // namespace
}  // namespace korvo
