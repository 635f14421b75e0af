#pragma once
// Whole-file reading and writing by path, with the I/O error texts that file
// conversion reports.
#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace korvo {

// The largest input read, 2 GiB - 1 bytes: more than any real document. An
// input without end (a device such as /dev/zero) stops here instead of taking
// memory until none is left.
inline constexpr std::size_t kMaxInputFileBytes = 2147483647;

// What a blocking open, read or write does when a signal interrupts it. With
// no `resume` it tries again. A host that runs signal handlers of its own (an
// interpreter, whose handlers raise KeyboardInterrupt) runs the pending ones
// in `resume`: true tries again, false stops the call, the host then holding
// the handler's failure as its own error.
struct InterruptHandler {
    bool (*resume)(void* context) = nullptr;
    void* context = nullptr;
};

// A failed file operation: the I/O error text, or a stop that the interrupt
// handler asked for (then without text).
struct FileFailure {
    std::string text;
    bool stopped = false;
};

// The system's description of an error number and " (os error N)".
std::string os_error_text(int code);

// The file's bytes, checked as UTF-8; or the failure. An input longer than
// `max_bytes` fails with EFBIG: a regular file from its size before anything
// is read, any other input after at most one byte past the limit.
std::expected<std::string, FileFailure> read_utf8_file(std::string_view path,
                                                       const InterruptHandler& on_interrupt = {},
                                                       std::size_t max_bytes = kMaxInputFileBytes);

// Creates (mode 0666, the umask applies) or truncates the file and writes
// `data` whole; or the failure. What was written before a failure stays.
std::expected<void, FileFailure> write_file(std::string_view path, std::string_view data,
                                            const InterruptHandler& on_interrupt = {});

}  // namespace korvo
