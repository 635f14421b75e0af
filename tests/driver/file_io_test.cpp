// The file layer: the input size limit, and what a signal that interrupts a
// blocking open, read or write leads to.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "core/io/file_descriptor.hpp"
#include "driver/driver.hpp"
#include "driver/file_io.hpp"
#include "support/temp_folder.hpp"

namespace korvo {
namespace {

const std::string kTooLarge = "File too large (os error 27)";

class FileIo : public test::TempFolderTest {};

// A pipe that holds `content` and has no writer left, named by its /proc path:
// an input without a reported size that ends, in one thread.
class FilledPipe {
public:
    explicit FilledPipe(std::string_view content) : read_end_(filled_pipe(content)) {}

    std::string path() const { return "/proc/self/fd/" + std::to_string(read_end_.get()); }
    // The bytes that nobody has read.
    int left() const {
        int bytes = -1;
        ::ioctl(read_end_.get(), FIONREAD, &bytes);
        return bytes;
    }

private:
    static int filled_pipe(std::string_view content) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return -1;
        FileDescriptor write_end(ends[1]);
        if (::write(write_end.get(), content.data(), content.size()) != static_cast<ssize_t>(content.size())) {
            ::close(ends[0]);
            return -1;
        }
        return ends[0];
    }

    FileDescriptor read_end_;
};

TEST_F(FileIo, InputsLongerThanTheLimitFail) {
    // More than one read on the side, so that the buffer grows on the way.
    constexpr std::size_t kLimit = 40000;
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, kLimit - 1, kLimit, kLimit + 1, kLimit + 100}) {
        SCOPED_TRACE(size);
        const std::string content(size, 'a');
        const bool fits = size <= kLimit;

        const std::string file = path("in.fo");
        write(file, content);
        auto regular = read_utf8_file(file, {}, kLimit);
        EXPECT_EQ(regular ? *regular : regular.error().text, fits ? content : kTooLarge);

        FilledPipe pipe(content);
        ASSERT_EQ(pipe.left(), static_cast<int>(size));
        auto stream = read_utf8_file(pipe.path(), {}, kLimit);
        EXPECT_EQ(stream ? *stream : stream.error().text, fits ? content : kTooLarge);
        // A longer stream is read one byte past the limit, and no further.
        EXPECT_EQ(pipe.left(), fits ? 0 : static_cast<int>(size - kLimit - 1));
    }
    auto endless = read_utf8_file("/dev/zero", {}, 1 << 20);
    ASSERT_FALSE(endless);
    EXPECT_EQ(endless.error().text, kTooLarge);
    EXPECT_FALSE(endless.error().stopped);
}

// SIGALRM every few milliseconds while it lives, through a handler installed
// without SA_RESTART: blocking calls fail with EINTR, as they do under an
// interpreter's signal handlers.
class Alarms {
public:
    explicit Alarms(void (*handler)(int)) {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGALRM, &action, &previous_);
        const itimerval every{{0, 5000}, {0, 5000}};
        ::setitimer(ITIMER_REAL, &every, nullptr);
    }
    Alarms(const Alarms&) = delete;
    Alarms& operator=(const Alarms&) = delete;
    ~Alarms() {
        const itimerval off{};
        ::setitimer(ITIMER_REAL, &off, nullptr);
        ::sigaction(SIGALRM, &previous_, nullptr);
    }

private:
    struct sigaction previous_ {};
};

void ignore_signal(int) {}

// Lets `retries` interruptions go on and stops the call at the next one.
struct StopAfter {
    int retries;
    int calls = 0;
    InterruptHandler handler() {
        return {[](void* self) {
                    auto& stop = *static_cast<StopAfter*>(self);
                    return stop.calls++ < stop.retries;
                },
                this};
    }
};

TEST_F(FileIo, TheInterruptHandlerStopsBlockingCalls) {
    struct Case {
        const char* name;
        bool writing;
        bool other_end_open;  // a writer that writes nothing, or a reader that reads nothing
    };
    const Case cases[] = {
        {"open for reading, no writer", false, false},
        {"read, the writer silent", false, true},
        {"open for writing, no reader", true, false},
        {"write, the reader not reading", true, true},
    };
    const std::string fifo = path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // More than a pipe holds.
    const std::string output(1 << 20, 'a');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<FileDescriptor> other_end;
        if (c.other_end_open) other_end.emplace(::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
        StopAfter stop{2};
        std::optional<FileFailure> failure;
        {
            Alarms alarms(ignore_signal);
            if (c.writing) {
                if (auto written = write_file(fifo, output, stop.handler()); !written) failure = written.error();
            } else {
                if (auto read = read_utf8_file(fifo, stop.handler()); !read) failure = read.error();
            }
        }
        ASSERT_TRUE(failure);
        EXPECT_TRUE(failure->stopped);
        EXPECT_EQ(failure->text, "");
        EXPECT_EQ(stop.calls, 3);
    }
}

// The other end of the FIFO, played by the signal handler: from the third
// signal on it opens the FIFO, then passes the document or takes the output.
struct Peer {
    const char* fifo = nullptr;
    bool reading = false;
    int fd = -1;
    volatile sig_atomic_t signals = 0;
    std::size_t taken = 0;
};
Peer peer;
constexpr std::string_view kPeerDocument = "<doc>through the FIFO</doc>";

void play_peer(int) {
    int saved = errno;
    peer.signals = peer.signals + 1;
    if (peer.signals == 3) {
        // Both ends, so that the open does not wait and the data stays.
        peer.fd = ::open(peer.fifo, O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (!peer.reading) (void)!::write(peer.fd, kPeerDocument.data(), kPeerDocument.size());
    } else if (peer.signals > 3 && peer.fd >= 0) {
        if (peer.reading) {
            char chunk[65536];
            ssize_t n;
            while ((n = ::read(peer.fd, chunk, sizeof chunk)) > 0) peer.taken += static_cast<std::size_t>(n);
        } else {
            ::close(peer.fd);  // the end of the input
            peer.fd = -1;
        }
    }
    errno = saved;
}

TEST_F(FileIo, WithoutAHandlerInterruptedCallsGoOn) {
    const std::string fifo = path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    peer = Peer{fifo.c_str(), false};
    std::expected<std::string, FileFailure> read;
    {
        Alarms alarms(play_peer);
        read = read_utf8_file(fifo);
    }
    ASSERT_TRUE(read) << read.error().text;
    EXPECT_EQ(*read, kPeerDocument);
    EXPECT_GE(peer.signals, 4);

    peer = Peer{fifo.c_str(), true};
    const std::string output(1 << 20, 'a');
    std::expected<void, FileFailure> written;
    {
        Alarms alarms(play_peer);
        written = write_file(fifo, output);
    }
    ASSERT_TRUE(written) << written.error().text;
    FileDescriptor rest(peer.fd);
    char chunk[65536];
    ssize_t n;
    while ((n = ::read(rest.get(), chunk, sizeof chunk)) > 0) peer.taken += static_cast<std::size_t>(n);
    EXPECT_EQ(peer.taken, output.size());
}

TEST_F(FileIo, AStoppedConversionLeavesTheOutputUntouched) {
    const std::string fifo = path("in.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string output = path("out.pdf");
    write(output, "old output");
    StopAfter stop{0};
    std::expected<void, FileConversionError> converted;
    {
        Alarms alarms(ignore_signal);
        converted = convert_file(fifo, output, stop.handler());
    }
    ASSERT_FALSE(converted);
    EXPECT_TRUE(std::holds_alternative<file_error::Stopped>(converted.error().value));
    EXPECT_EQ(read(output), "old output");
}

}  // namespace
}  // namespace korvo
