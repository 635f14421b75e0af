#include "driver/file_io.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "types/number_format.hpp"
#include "types/unicode.hpp"

namespace korvo {
namespace {

constexpr std::size_t kSpillSize = 16 * 1024;

std::unexpected<std::string> os_failure(int code) { return std::unexpected(os_error_text(code)); }

// The path as the system takes it; none when it holds a NUL.
std::expected<std::string, std::string> system_path(std::string_view path) {
    if (path.find('\0') != std::string_view::npos) {
        return std::unexpected(std::string("file name contained an unexpected NUL byte"));
    }
    return std::string(path);
}

int open_retrying(const std::string& path, int flags, mode_t mode) {
    for (;;) {
        int fd = ::open(path.c_str(), flags, mode);
        if (fd >= 0 || errno != EINTR) return fd;
    }
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and reports the failure. Linux releases the descriptor even
    // when close is interrupted, so EINTR is not a failure and is not retried.
    int close_checked() {
        int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) return errno;
        return 0;
    }

private:
    int fd_;
};

std::expected<std::string, std::string> read_all(int fd) {
    std::string data;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        // The reported size is only a hint: the file may change meanwhile.
        data.reserve(static_cast<std::size_t>(info.st_size));
    }
    std::size_t used = 0;
    char spill[kSpillSize];
    for (;;) {
        // Fill the reserved room first; once it is full, a small read on the
        // side tells end of file from growth without doubling the buffer.
        bool into_buffer = used < data.capacity();
        if (into_buffer) data.resize(data.capacity());
        char* target = into_buffer ? data.data() + used : spill;
        std::size_t room = into_buffer ? data.size() - used : sizeof spill;
        ssize_t n = ::read(fd, target, room);
        if (n < 0) {
            if (errno == EINTR) continue;
            return os_failure(errno);
        }
        if (n == 0) break;
        if (!into_buffer) {
            data.resize(used);
            data.append(spill, static_cast<std::size_t>(n));
        }
        used += static_cast<std::size_t>(n);
    }
    data.resize(used);
    return data;
}

}  // namespace

std::string os_error_text(int code) {
    std::string text;
    if (const char* description = ::strerrordesc_np(code)) {
        text = description;
    } else {
        text = "Unknown error ";
        append_int(text, code);
    }
    text += " (os error ";
    append_int(text, code);
    text += ')';
    return text;
}

std::expected<std::string, std::string> read_utf8_file(std::string_view path) {
    auto system = system_path(path);
    if (!system) return std::unexpected(std::move(system.error()));
    FileDescriptor file(open_retrying(*system, O_RDONLY | O_CLOEXEC, 0));
    if (file.get() < 0) return os_failure(errno);
    std::expected<std::string, std::string> data;
    try {
        data = read_all(file.get());
    } catch (const std::bad_alloc&) {
        return std::unexpected(std::string("out of memory"));
    } catch (const std::length_error&) {
        return std::unexpected(std::string("out of memory"));
    }
    if (data && !is_valid_utf8(*data)) {
        return std::unexpected(std::string("stream did not contain valid UTF-8"));
    }
    return data;
}

std::expected<void, std::string> write_file(std::string_view path, std::string_view data) {
    auto system = system_path(path);
    if (!system) return std::unexpected(std::move(system.error()));
    FileDescriptor file(open_retrying(*system, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (file.get() < 0) return os_failure(errno);
    while (!data.empty()) {
        ssize_t n = ::write(file.get(), data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return os_failure(errno);
        }
        if (n == 0) return std::unexpected(std::string("failed to write whole buffer"));
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    // A delayed write error shows only here; the file is then not whole.
    if (int code = file.close_checked()) return os_failure(code);
    return {};
}

}  // namespace korvo
