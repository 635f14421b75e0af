#pragma once
// Used by external-graphic layout and its tests only; no conversion lays a graphic out (see external_graphic.hpp).
//
// Reading an external graphic's image file whole.
#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

namespace korvo {

// The largest image file read: as much as the decoded pixels of one image may
// take. The bytes stay in the area tree until rendering, so a larger file
// counts as unreadable rather than being held in memory.
inline constexpr std::uint64_t kMaxImageFileBytes = 536870912;  // 512 MiB

struct ImageFileError {
    enum class Reason : std::uint8_t {
        Open,        // no such file, no permission, or a path with a NUL byte
        NotRegular,  // a directory, FIFO, socket or device: never read
        TooLarge,    // more than kMaxImageFileBytes
        Read,        // the read itself failed
    };
    Reason reason = Reason::Open;
    int os_error = 0;  // errno, when the system reported one
};

// The file's bytes. Only regular files are read: a FIFO or a device could
// block or never end. The file is opened without blocking, so that opening
// a FIFO does not wait for a writer.
std::expected<std::vector<std::uint8_t>, ImageFileError> read_image_file(std::string_view path);

}  // namespace korvo
