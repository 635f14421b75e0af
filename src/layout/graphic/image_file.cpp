/*
 * Reads a whole image file into memory under a size cap. It opens the file read-only, confirms
 * with fstat that it is a regular file no larger than the cap, then reads to end of file into a
 * growing buffer. Interrupted calls are retried, and each failure becomes a Reason, with errno
 * where the system gave one.
 */
#include "layout/graphic/image_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "core/io/file_descriptor.hpp"

namespace korvo {
namespace {

std::unexpected<ImageFileError> failure(ImageFileError::Reason reason, int os_error = 0) {
    return std::unexpected(ImageFileError{reason, os_error});
}

}  // namespace

std::expected<std::vector<std::uint8_t>, ImageFileError> read_image_file(std::string_view path) {
    // A NUL byte would cut the path short: it names no file.
    if (path.find('\0') != std::string_view::npos) return failure(ImageFileError::Reason::Open, EINVAL);
    // open needs a NUL-terminated copy of the path.
    const std::string name(path);

    int fd;
    do {
        fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return failure(ImageFileError::Reason::Open, errno);
    const FileDescriptor file(fd);

    struct stat info {};
    if (::fstat(fd, &info) != 0) return failure(ImageFileError::Reason::Read, errno);
    if (!S_ISREG(info.st_mode)) return failure(ImageFileError::Reason::NotRegular);
    if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > kMaxImageFileBytes) {
        return failure(ImageFileError::Reason::TooLarge);
    }

    // The size is a hint: the file may grow or shrink while it is read.
    std::vector<std::uint8_t> bytes;
    // One byte more than the reported size means an unchanged file never fills the buffer, so the
    // next read returns 0 without a resize.
    bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t used = 0;
    while (true) {
        if (used == bytes.size()) {
            if (used > kMaxImageFileBytes) return failure(ImageFileError::Reason::TooLarge);
            // The buffer stops at one byte past the cap: a file that grows to fill it is reported
            // TooLarge at the top of the next turn.
            bytes.resize(std::min<std::uint64_t>(kMaxImageFileBytes + 1, bytes.size() * 2 + 4096));
        }
        // Reads into the free tail only; a short read just loops again.
        const ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (got < 0) {
            if (errno == EINTR) continue;
            return failure(ImageFileError::Reason::Read, errno);
        }
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    if (used > kMaxImageFileBytes) return failure(ImageFileError::Reason::TooLarge);
    bytes.resize(used);
    return bytes;
}

}  // namespace korvo
