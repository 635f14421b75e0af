// The external-graphic image decoder: format sniffing and the decoding of
// all thirteen formats, under the decoded-size limit. A size it reports must
// belong to a format it recognised and fit within the limit.
#include "fuzz_check.hpp"
#include "image/decoders/image_decoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvo;
    const auto bytes = korvo::fuzz::as_bytes(data, size);
    const auto kind = sniff_image_kind(bytes);
    if (auto s = decode_image_size(bytes)) {
        FUZZ_CHECK(kind.has_value());
        FUZZ_CHECK(std::uint64_t{s->width} * s->height <= kMaxDecodedImageBytes);
    } else {
        FUZZ_CHECK(!fmt_conversion_error(s.error()).empty());
    }
    return 0;
}
