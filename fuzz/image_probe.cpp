// What the PDF and SVG writers do with image bytes: the PNG and JPEG header
// probe, then the PDF image object (JPEG passed through; PNG decoded, alpha
// stripped and compressed again).
#include <algorithm>

#include "fuzz_check.hpp"
#include "image/image_info.hpp"
#include "render/pdf/image_objects.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvo;
    const auto bytes = korvo::fuzz::as_bytes(data, size);
    auto info = read_image_info(bytes);
    if (info) {
        FUZZ_CHECK(std::ranges::equal(info->data, bytes));
        FUZZ_CHECK(info->color_space == "DeviceGray" || info->color_space == "DeviceRGB" ||
                   info->color_space == "DeviceCMYK");
        FUZZ_CHECK(info->bits_per_component == 8);
    }
    auto object = make_image_xobject(bytes);
    // The object is made only from bytes that probe well.
    FUZZ_CHECK(!object || info);
    return 0;
}
