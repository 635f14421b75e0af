#include "driver/file_io.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "core/io/file_descriptor.hpp"
#include "core/memory/bulk_memory.hpp"
#include "types/number_format.hpp"
#include "types/unicode.hpp"

namespace korvo {
namespace {

constexpr std::size_t kSpillSize = 16 * 1024;

std::unexpected<FileFailure> failure(std::string text) { return std::unexpected(FileFailure{std::move(text)}); }
std::unexpected<FileFailure> os_failure(int code) { return failure(os_error_text(code)); }

// The path as the system takes it; none when it holds a NUL.
std::expected<std::string, FileFailure> system_path(std::string_view path) {
    if (path.find('\0') != std::string_view::npos) return failure("file name contained an unexpected NUL byte");
    return std::string(path);
}

// Makes a blocking system call (an open, read or write: -1 and errno on
// failure) until a signal no longer interrupts it or the interrupt handler
// stops it.
template <class Call>
std::expected<ssize_t, FileFailure> interruptible(const InterruptHandler& on_interrupt, Call call) {
    for (;;) {
        ssize_t result = call();
        if (result >= 0) return result;
        int code = errno;
        if (code != EINTR) return os_failure(code);
        if (on_interrupt.resume && !on_interrupt.resume(on_interrupt.context)) {
            return std::unexpected(FileFailure{{}, true});
        }
    }
}

// Moves the buffer's content into one of exactly `capacity` bytes, where
// std::string's own growth could pass the read limit. Its pages come as huge
// pages where the system has them: an input without a reported size may be
// long, and the first touch of each small page is what costs there.
void grow_to(std::string& data, std::size_t capacity) {
    std::string bigger;
    bigger.reserve(capacity);
    advise_bulk(bigger.data(), bigger.capacity());
    bigger.append(data);
    data.swap(bigger);
}

std::expected<std::string, FileFailure> read_all(int fd, const InterruptHandler& on_interrupt,
                                                 std::size_t max_bytes) {
    std::size_t reported = 0;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) return os_failure(EFBIG);
        // The reported size is only a hint: the file may change meanwhile.
        reported = static_cast<std::size_t>(info.st_size);
    }
    std::string data;
    data.reserve(reported);
    prepare_bulk(data.data(), data.capacity());
    std::size_t used = 0;
    char spill[kSpillSize];
    for (;;) {
        // Fill the room in the buffer first, never past the limit; once it is
        // full, a small read on the side tells the end of the input from more
        // input without growing the buffer first. One byte past the limit
        // tells a longer input, and nothing further is read.
        std::size_t room = std::min(data.capacity(), max_bytes) - used;
        const bool into_buffer = room > 0;
        char* target = spill;
        if (into_buffer) {
            data.resize(used + room);
            target = data.data() + used;
        } else {
            room = max_bytes - used < sizeof spill ? max_bytes - used + 1 : sizeof spill;
        }
        auto got = interruptible(on_interrupt, [&] { return ::read(fd, target, room); });
        if (!got) return std::unexpected(std::move(got.error()));
        const auto n = static_cast<std::size_t>(*got);
        if (n == 0) break;
        if (!into_buffer) {
            if (n > max_bytes - used) return os_failure(EFBIG);
            data.resize(used);
            grow_to(data, std::min(std::max(2 * data.capacity(), used + n), max_bytes));
            data.append(spill, n);
        }
        used += n;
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

std::expected<std::string, FileFailure> read_utf8_file(std::string_view path, const InterruptHandler& on_interrupt,
                                                       std::size_t max_bytes) {
    auto system = system_path(path);
    if (!system) return std::unexpected(std::move(system.error()));
    auto opened = interruptible(on_interrupt, [&] { return ::open(system->c_str(), O_RDONLY | O_CLOEXEC); });
    if (!opened) return std::unexpected(std::move(opened.error()));
    FileDescriptor file(static_cast<int>(*opened));
    std::expected<std::string, FileFailure> data;
    try {
        data = read_all(file.get(), on_interrupt, max_bytes);
    } catch (const std::bad_alloc&) {
        return failure("out of memory");
    } catch (const std::length_error&) {
        return failure("out of memory");
    }
    if (data && !is_valid_utf8(*data)) return failure("stream did not contain valid UTF-8");
    return data;
}

std::expected<void, FileFailure> write_file(std::string_view path, std::string_view data,
                                            const InterruptHandler& on_interrupt) {
    auto system = system_path(path);
    if (!system) return std::unexpected(std::move(system.error()));
    auto opened = interruptible(on_interrupt, [&] {
        return ::open(system->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    });
    if (!opened) return std::unexpected(std::move(opened.error()));
    FileDescriptor file(static_cast<int>(*opened));
    while (!data.empty()) {
        auto written = interruptible(on_interrupt, [&] { return ::write(file.get(), data.data(), data.size()); });
        if (!written) return std::unexpected(std::move(written.error()));
        if (*written == 0) return failure("failed to write whole buffer");
        data.remove_prefix(static_cast<std::size_t>(*written));
    }
    // A delayed write error shows only here; the file is then not whole.
    if (int code = file.close_checked()) return os_failure(code);
    return {};
}

}  // namespace korvo
