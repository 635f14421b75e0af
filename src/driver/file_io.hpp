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
// the handler's failure as its own error. `resume` also runs once just before
// a finished output replaces the old one, so that a signal that came during
// the call can still stop it there.
struct InterruptHandler {
    bool (*resume)(void* context) = nullptr;
    void* context = nullptr;
};

// A failed file operation: the I/O error text, or a stop that the interrupt
// handler asked for (then without text). `os_error` is the error number where
// the system reported the failure, else 0.
struct FileFailure {
    std::string text;
    bool stopped = false;
    int os_error = 0;
};

// The system's description of an error number, "Unknown error N" for one it
// does not know.
std::string os_error_description(int code);
// The description and " (os error N)".
std::string os_error_text(int code);

// The file's bytes, checked as UTF-8; or the failure. An input longer than
// `max_bytes` fails with EFBIG: a regular file from its size before anything
// is read, any other input after at most one byte past the limit.
std::expected<std::string, FileFailure> read_utf8_file(std::string_view path,
                                                       const InterruptHandler& on_interrupt = {},
                                                       std::size_t max_bytes = kMaxInputFileBytes);

// Writes `data` as the file's whole content; or the failure. A regular file,
// or a path where none exists yet, is replaced whole or not at all: `data`
// goes to a new file in the same folder, which takes the path's place once it
// is complete. A failure or a stop leaves an existing file as it was and no
// file where none was. A new file gets mode 0666 less the umask; a replaced
// one keeps its permission bits (and its owner and group where the system
// allows). A symbolic link stays and its target is replaced (or created, for
// a dangling link). Written in place, opened with truncation, as open() would,
// with what was written before a failure staying: an output that is not a
// regular file (a FIFO, a device, /dev/stdout), and a file beside which no
// new file can be made, or which cannot be renamed over (another user's, in a
// sticky folder).
std::expected<void, FileFailure> write_file(std::string_view path, std::string_view data,
                                            const InterruptHandler& on_interrupt = {});

}  // namespace korvo
