#include "image/decoders/image_decoder.hpp"

#include "image/decoders/format_decoders.hpp"

namespace korvo {

Result<ImageSize> decode_image_size(std::span<const std::uint8_t> bytes) {
    using namespace decoders;
    const auto kind = sniff_image_kind(bytes);
    if (!kind) return fail_other("Unknown image format");
    switch (*kind) {
        case ImageKind::Png:
        case ImageKind::Jpeg:
        case ImageKind::Gif:
        case ImageKind::Bmp:
            return decode_with_stb(*kind, bytes);
        // stb_image's readers of these two accept truncated data, and its
        // Radiance reader loops forever on some truncated run-length data:
        // both are ours.
        case ImageKind::Pnm: return decode_pnm(bytes);
        case ImageKind::Hdr: return decode_radiance_hdr(bytes);
        case ImageKind::WebP: return decode_webp(bytes);
        case ImageKind::Tiff: return decode_tiff(bytes);
        case ImageKind::OpenExr: return decode_openexr(bytes);
        case ImageKind::Farbfeld: return decode_farbfeld(bytes);
        case ImageKind::Qoi: return decode_qoi(bytes);
        case ImageKind::Dds: return decode_dds(bytes);
        case ImageKind::Ico: return decode_ico(bytes);
    }
    return fail_other("Unknown image format");
}

}  // namespace korvo
