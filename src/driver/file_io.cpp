#include "driver/file_io.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <new>
#include <optional>
#include <stdexcept>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include "core/io/file_descriptor.hpp"
#include "core/memory/bulk_memory.hpp"
#include "types/number_format.hpp"
#include "types/unicode.hpp"

namespace korvo {
namespace {

constexpr std::size_t kSpillSize = 16 * 1024;

std::unexpected<FileFailure> failure(std::string text) { return std::unexpected(FileFailure{std::move(text)}); }
std::unexpected<FileFailure> os_failure(int code) { return std::unexpected(FileFailure{os_error_text(code), false, code}); }
// The input limit's own refusal, in the words of the system's EFBIG but not
// an error that the system reported.
std::unexpected<FileFailure> too_large() { return failure(os_error_text(EFBIG)); }
std::unexpected<FileFailure> stopped() { return std::unexpected(FileFailure{{}, true}); }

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
        if (on_interrupt.resume && !on_interrupt.resume(on_interrupt.context)) return stopped();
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
        if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) return too_large();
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
            if (n > max_bytes - used) return too_large();
            data.resize(used);
            grow_to(data, std::min(std::max(2 * data.capacity(), used + n), max_bytes));
            data.append(spill, n);
        }
        used += n;
    }
    data.resize(used);
    return data;
}

std::expected<void, FileFailure> write_all(int fd, std::string_view data, const InterruptHandler& on_interrupt) {
    while (!data.empty()) {
        auto written = interruptible(on_interrupt, [&] { return ::write(fd, data.data(), data.size()); });
        if (!written) return std::unexpected(std::move(written.error()));
        if (*written == 0) return failure("failed to write whole buffer");
        data.remove_prefix(static_cast<std::size_t>(*written));
    }
    return {};
}

// Opens the file with truncation, creating it if need be, and writes it.
std::expected<void, FileFailure> write_in_place(const std::string& path, std::string_view data,
                                                const InterruptHandler& on_interrupt) {
    auto opened = interruptible(on_interrupt, [&] {
        return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    });
    if (!opened) return std::unexpected(std::move(opened.error()));
    FileDescriptor file(static_cast<int>(*opened));
    if (auto written = write_all(file.get(), data, on_interrupt); !written) return written;
    // A delayed write error shows only here; the file is then not whole.
    if (int code = file.close_checked()) return os_failure(code);
    return {};
}

// As many links as the kernel follows in one path.
constexpr int kMaxLinks = 40;

// The file that an output replaces: its folder as a prefix of a path (empty
// for the working folder), its name there, and whether it exists.
struct Destination {
    std::string folder;
    std::string name;
    bool exists = false;
};

std::optional<std::string> link_target(const std::string& link) {
    std::string target(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(link.c_str(), target.data(), target.size());
        if (n < 0) return std::nullopt;
        if (static_cast<std::size_t>(n) < target.size()) {
            target.resize(static_cast<std::size_t>(n));
            return target;
        }
        target.resize(2 * target.size());
    }
}

// The regular file, or the place of a new one, that `path` names once the
// symbolic links of its last component are followed as open() follows them
// (a dangling link leads to the file it would create). None where the output
// is written in place: a path that ends in no name ("", a trailing "/", "."
// or ".."), an existing file that is not regular, a link under /proc (such as
// /dev/stdout's /proc/self/fd/1: it names an open file, not a path), a loop,
// or a path that cannot be looked at (the open then fails the same way).
std::optional<Destination> destination_of(std::string path) {
    for (int links = 0;; ++links) {
        const std::size_t slash = path.rfind('/');
        const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
        const std::string_view name = std::string_view(path).substr(start);
        if (name.empty() || name == "." || name == "..") return std::nullopt;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            if (errno != ENOENT) return std::nullopt;
            return Destination{path.substr(0, start), std::string(name), false};
        }
        if (!S_ISLNK(info.st_mode)) {
            if (!S_ISREG(info.st_mode)) return std::nullopt;
            return Destination{path.substr(0, start), std::string(name), true};
        }
        if (links == kMaxLinks) return std::nullopt;
        const std::string folder = start == 0 ? "." : path.substr(0, start);
        struct statfs system {};
        if (::statfs(folder.c_str(), &system) != 0 || system.f_type == PROC_SUPER_MAGIC) return std::nullopt;
        auto target = link_target(path);
        if (!target) return std::nullopt;
        path = target->front() == '/' ? std::move(*target) : path.substr(0, start) + *target;
    }
}

// A name for a new file beside `name`: ".{name}.{12 random letters and
// digits}", hidden, and telling whose it was should it ever be left behind.
// The name is cut (at the start of a character) to keep the whole within
// 255 bytes. Others cannot guess it, so they cannot take it first.
std::string temporary_name(std::string_view name) {
    constexpr std::size_t kRandom = 12;
    constexpr std::size_t kLongestName = 255;
    std::size_t keep = std::min(name.size(), kLongestName - kRandom - 2);
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    unsigned char random[kRandom];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        // The names need only differ then: O_EXCL keeps a clash from harm.
        static std::atomic<std::uint64_t> counter = 0;
        const std::uint64_t bits =
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^ (++counter << 40);
        for (std::size_t i = 0; i < kRandom; ++i) random[i] = static_cast<unsigned char>(bits >> (8 * (i % 8)));
    }
    static constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string result;
    result.reserve(keep + kRandom + 2);
    result += '.';
    result += name.substr(0, keep);
    result += '.';
    for (unsigned char byte : random) result += kAlphabet[byte % kAlphabet.size()];
    return result;
}

// A new file beside the output that is removed again unless it takes the
// output's place.
class Temporary {
public:
    Temporary() = default;
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    ~Temporary() { remove(); }

    // Made with mode 0666, as open() makes a new output: the umask and the
    // folder's default ACL apply alike.
    std::expected<void, FileFailure> create(const Destination& destination, const InterruptHandler& on_interrupt) {
        const int folder = ::open(destination.folder.empty() ? "." : destination.folder.c_str(),
                                  O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) return os_failure(errno);
        folder_.emplace(folder);
        constexpr int kAttempts = 100;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            std::string name = temporary_name(destination.name);
            auto opened = interruptible(on_interrupt, [&] {
                return ::openat(folder_->get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            });
            if (opened) {
                file_.emplace(static_cast<int>(*opened));
                name_ = std::move(name);
                return {};
            }
            if (opened.error().os_error != EEXIST) return std::unexpected(std::move(opened.error()));
        }
        return os_failure(EEXIST);
    }

    int fd() const { return file_->get(); }

    // A delayed write error shows only here; the file is then not whole.
    std::expected<void, FileFailure> close() {
        if (int code = file_->close_checked()) return os_failure(code);
        return {};
    }

    // Renames the file to the destination's name, after which it stays.
    std::expected<void, FileFailure> take_place_of(const Destination& destination) {
        if (::renameat(folder_->get(), name_.c_str(), folder_->get(), destination.name.c_str()) != 0) {
            return os_failure(errno);
        }
        name_.clear();
        return {};
    }

    void remove() {
        if (!name_.empty()) ::unlinkat(folder_->get(), name_.c_str(), 0);
        name_.clear();
    }

private:
    std::optional<FileDescriptor> folder_;
    std::optional<FileDescriptor> file_;
    std::string name_;
};

// The replacement keeps the old file's permission bits, and its owner and
// group as far as the system allows: both for the superuser, the group alone
// for a member of it. Set-id bits are not copied: writing the file in place
// would have cleared them too.
std::expected<void, FileFailure> keep_attributes(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    if (::fchmod(fd, old.st_mode & 0777) != 0) return os_failure(errno);
    return {};
}

// Where a file cannot be made, or renamed, beside the output for want of
// space, quota, descriptors or memory, or of a working disk, writing in place
// would fail as well, and only after destroying what the file held.
bool exhausted(int code) {
    return code == ENOSPC || code == EDQUOT || code == EMFILE || code == ENFILE || code == ENOMEM || code == EIO;
}

}  // namespace

std::string os_error_description(int code) {
    if (const char* description = ::strerrordesc_np(code)) return description;
    std::string text = "Unknown error ";
    append_int(text, code);
    return text;
}

std::string os_error_text(int code) {
    std::string text = os_error_description(code);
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
    auto destination = destination_of(*system);
    if (!destination) return write_in_place(*system, data, on_interrupt);
    std::optional<struct stat> old;
    if (destination->exists) {
        // Replacing a file takes the right to write it, as writing it in
        // place would: a file that the caller may not write stays as it is.
        auto opened = interruptible(on_interrupt, [&] { return ::open(system->c_str(), O_WRONLY | O_CLOEXEC); });
        if (!opened) return std::unexpected(std::move(opened.error()));
        FileDescriptor existing(static_cast<int>(*opened));
        struct stat info {};
        // Changed since it was looked at: what is there now decides.
        if (::fstat(existing.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
            return write_in_place(*system, data, on_interrupt);
        }
        old = info;
    }
    Temporary temporary;
    if (auto created = temporary.create(*destination, on_interrupt); !created) {
        // No file can be made in the folder (one the caller may not write,
        // a read-only or special file system): written in place, as before.
        if (created.error().stopped || exhausted(created.error().os_error)) return created;
        return write_in_place(*system, data, on_interrupt);
    }
    if (auto written = write_all(temporary.fd(), data, on_interrupt); !written) return written;
    if (old) {
        if (auto kept = keep_attributes(temporary.fd(), *old); !kept) return kept;
        // The new content reaches the disk before its name replaces the old
        // file: otherwise a system crash soon after the rename could leave
        // neither the old content nor the new, on file systems that do not
        // order the two by themselves. The price is a wait for the disk: a
        // few milliseconds for a small output, for a large one about as long
        // as the write itself. A new file has no old content to lose, so it
        // does not wait.
        auto synced = interruptible(on_interrupt, [&] { return static_cast<ssize_t>(::fdatasync(temporary.fd())); });
        // EINVAL: a file system that cannot sync.
        if (!synced && synced.error().os_error != EINVAL) return std::unexpected(std::move(synced.error()));
    }
    if (auto closed = temporary.close(); !closed) return closed;
    // The last moment at which a signal that came during the call can stop it.
    if (on_interrupt.resume && !on_interrupt.resume(on_interrupt.context)) return stopped();
    auto placed = temporary.take_place_of(*destination);
    if (placed || exhausted(placed.error().os_error)) return placed;
    // A file that may be written but not renamed over (another user's in a
    // sticky folder such as /tmp, a file mounted on its own): in place.
    temporary.remove();
    return write_in_place(*system, data, on_interrupt);
}

}  // namespace korvo
