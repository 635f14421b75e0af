// The file layer: the input size limit, what a signal that interrupts a
// blocking open, read or write leads to, and outputs that are replaced whole
// or written in place.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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
        // The limit's own refusal, not an error that the system reported.
        if (!regular) {
            EXPECT_EQ(regular.error().os_error, 0);
        }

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
            // The end of the input, once the reader has taken the document:
            // closing earlier would leave a reader whose open came late
            // waiting for a writer for ever.
            int pending = 0;
            if (::ioctl(peer.fd, FIONREAD, &pending) == 0 && pending == 0) {
                ::close(peer.fd);
                peer.fd = -1;
            }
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

// What write_file gave: "written", "stopped", or the failure's text and
// error number.
std::string outcome(const std::expected<void, FileFailure>& result) {
    if (result) return "written";
    if (result.error().stopped) return "stopped";
    return result.error().text + " [" + std::to_string(result.error().os_error) + "]";
}

constexpr uid_t kNobody = 65534;

// Runs `body` in a child process and returns the text it returns: for limits
// that must not touch the test process, and for calls that permissions must
// stop. The superuser passes every permission, so where the tests run as the
// superuser an `unprivileged` child runs as kNobody, to whom the test gives
// its files (OutputFiles::give_to_caller).
std::string in_child(const std::function<std::string()>& body, bool unprivileged = false) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child < 0) return "no child";
    if (child == 0) {
        ::close(ends[0]);
        std::string out = "cannot drop privileges";
        if (!unprivileged || ::geteuid() != 0 ||
            (::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0)) {
            out = body();
        }
        (void)!::write(ends[1], out.data(), out.size());
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string out;
    char chunk[4096];
    ssize_t n;
    while ((n = ::read(ends[0], chunk, sizeof chunk)) > 0) out.append(chunk, static_cast<std::size_t>(n));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += " (the child died)";
    return out;
}

class OutputFiles : public test::TempFolderTest {
protected:
    static struct stat status_of(const std::string& file) {
        struct stat info {};
        EXPECT_EQ(::lstat(file.c_str(), &info), 0) << file;
        return info;
    }
    // Tells a file replaced (a new file under the old name) from one written
    // in place.
    static ino_t inode_of(const std::string& file) { return status_of(file).st_ino; }
    static mode_t mode_of(const std::string& file) { return status_of(file).st_mode & 07777; }
    static mode_t umask_now() {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mask;
    }

    // Every name under the folder, links not followed: what a call leaves
    // behind shows here.
    static std::vector<std::string> names_under(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            names.push_back(entry.path().lexically_relative(folder).string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Makes `file` the unprivileged caller's (see in_child).
    void give_to_caller(const std::string& file) {
        if (::geteuid() != 0) return;
        ASSERT_EQ(::chmod(dir().c_str(), 0711), 0);
        ASSERT_EQ(::lchown(file.c_str(), kNobody, kNobody), 0);
    }
};

TEST_F(OutputFiles, ARegularFileIsReplacedWhole) {
    const std::string output = path("out.pdf");
    for (mode_t mode : {mode_t{0640}, mode_t{0600}, mode_t{0751}}) {
        SCOPED_TRACE(mode);
        write(output, "old output, longer than the new one");
        ASSERT_EQ(::chmod(output.c_str(), mode), 0);
        const ino_t old = inode_of(output);
        StopAfter handler{1};
        EXPECT_EQ(outcome(write_file(output, "new output", handler.handler())), "written");
        EXPECT_EQ(read(output), "new output");
        EXPECT_NE(inode_of(output), old);
        EXPECT_EQ(mode_of(output), mode);
        // The host's signal handlers have their turn before the rename.
        EXPECT_EQ(handler.calls, 1);
        EXPECT_EQ(names_under(dir()), std::vector<std::string>{"out.pdf"});
    }
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(output.c_str(), 12345, 23456), 0);
        EXPECT_EQ(outcome(write_file(output, "new output")), "written");
        EXPECT_EQ(status_of(output).st_uid, 12345u);
        EXPECT_EQ(status_of(output).st_gid, 23456u);
    }
    // The longest name there is: the temporary file's own name is cut short
    // (at the start of a character) and the file is still replaced.
    std::string longest;
    while (longest.size() < 254) longest += "\xc3\xa9";
    longest += 'x';
    ASSERT_EQ(longest.size(), 255u);
    write(path(longest), "old output");
    const ino_t old = inode_of(path(longest));
    EXPECT_EQ(outcome(write_file(path(longest), "new output")), "written");
    EXPECT_EQ(read(path(longest)), "new output");
    EXPECT_NE(inode_of(path(longest)), old);
    EXPECT_EQ(names_under(dir()), (std::vector<std::string>{"out.pdf", longest}));
}

TEST_F(OutputFiles, AFailureLeavesAnExistingOutputAsItWasAndMakesNoFile) {
    const std::string output(256 * 1024, 'n');
    // Past a file size limit, SIGXFSZ ignored (as Python does) so that the
    // write fails with EFBIG.
    const auto too_large = [&](const std::string& file) {
        return in_child([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 64 * 1024;
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("no limit");
            return outcome(write_file(file, output));
        });
    };
    // The host's signal handler stops the call at its last chance, just
    // before the rename.
    const auto stopped = [&](const std::string& file) {
        StopAfter stop{0};
        return outcome(write_file(file, output, stop.handler()));
    };
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> call;
        std::string outcome;
    };
    const Case cases[] = {
        {"file size limit", too_large, "File too large (os error 27) [27]"},
        {"stopped before the rename", stopped, "stopped"},
    };
    const std::string old = path("old.pdf");
    write(old, "old output");
    ASSERT_EQ(::symlink("old.pdf", path("link.pdf").c_str()), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& file : {old, path("link.pdf"), path("new.pdf")}) {
            EXPECT_EQ(c.call(file), c.outcome) << file;
        }
        EXPECT_EQ(read(old), "old output");
        EXPECT_EQ(names_under(dir()), (std::vector<std::string>{"link.pdf", "old.pdf"}));
    }
}

TEST_F(OutputFiles, ALinkStaysAndTheFileItLeadsToIsReplaced) {
    struct Link {
        std::string at;
        std::string to;
    };
    struct Case {
        const char* name;
        std::string output;
        std::vector<Link> links;  // made in this order
        std::string target;       // the file that receives the output
        bool target_exists;
    };
    const std::string absolute = path("c3/sub/real.pdf");
    const Case cases[] = {
        {"beside", "out.pdf", {{"out.pdf", "real.pdf"}}, "real.pdf", true},
        {"into a folder", "out.pdf", {{"out.pdf", "sub/real.pdf"}}, "sub/real.pdf", true},
        {"from a folder, upwards", "sub/out.pdf", {{"sub/out.pdf", "../real.pdf"}}, "real.pdf", true},
        {"absolute", "out.pdf", {{"out.pdf", absolute}}, "sub/real.pdf", true},
        // Each link's target is relative to the link's own folder.
        {"chain", "out.pdf", {{"out.pdf", "sub/first"}, {"sub/first", "real.pdf"}}, "sub/real.pdf", true},
        {"through a linked folder", "out.pdf", {{"linked", "sub"}, {"out.pdf", "linked/real.pdf"}},
         "sub/real.pdf", true},
        // Made as open() makes it through the link.
        {"dangling", "out.pdf", {{"out.pdf", "sub/new.pdf"}}, "sub/new.pdf", false},
        {"dangling chain", "sub/out.pdf", {{"sub/out.pdf", "link"}, {"sub/link", "../new.pdf"}}, "new.pdf", false},
    };
    const mode_t fresh_mode = 0666 & ~umask_now();
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string root = path("c") + std::to_string(number++);
        ASSERT_TRUE(std::filesystem::create_directories(root + "/sub"));
        if (c.target_exists) {
            write(root + "/" + c.target, "old output");
            ASSERT_EQ(::chmod((root + "/" + c.target).c_str(), 0640), 0);
        }
        for (const Link& link : c.links) ASSERT_EQ(::symlink(link.to.c_str(), (root + "/" + link.at).c_str()), 0);
        std::vector<std::string> names = names_under(root);
        if (!c.target_exists) names.push_back(c.target);
        std::sort(names.begin(), names.end());

        EXPECT_EQ(outcome(write_file(root + "/" + c.output, "new output")), "written");
        EXPECT_EQ(read(root + "/" + c.target), "new output");
        EXPECT_EQ(mode_of(root + "/" + c.target), c.target_exists ? 0640 : fresh_mode);
        for (const Link& link : c.links) {
            EXPECT_EQ(std::filesystem::read_symlink(root + "/" + link.at), link.to) << link.at;
        }
        EXPECT_EQ(names_under(root), names);
    }
}

TEST_F(OutputFiles, OutputsThatAreNotRegularFilesAreWrittenInPlace) {
    EXPECT_EQ(outcome(write_file("/dev/null", "output")), "written");

    // A FIFO with a reader, named directly and through a link.
    const std::string fifo = path("out.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::symlink("out.fifo", path("link").c_str()), 0);
    const std::string output(1 << 20, 'o');  // more than a pipe holds
    for (const std::string& file : {fifo, path("link")}) {
        std::string received;
        std::thread reader([&] { received = read(fifo); });
        const std::string result = outcome(write_file(file, output));
        // A writer that never came would leave the reader waiting.
        if (result != "written") FileDescriptor(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        reader.join();
        EXPECT_EQ(result, "written") << file;
        EXPECT_EQ(received, output) << file;
    }
    EXPECT_EQ(names_under(dir()), (std::vector<std::string>{"link", "out.fifo"}));

    // /dev/stdout leads to /proc/self/fd/1, which names the open file on
    // descriptor 1 (here a regular file), not a path to replace.
    const std::string log = path("log.txt");
    write(log, "old content, longer than the output");
    const std::string result = in_child([&] {
        if (::dup2(FileDescriptor(::open(log.c_str(), O_WRONLY | O_CLOEXEC)).get(), STDOUT_FILENO) < 0) {
            return std::string("no descriptor 1");
        }
        const std::string written = outcome(write_file("/dev/stdout", "output"));
        struct stat descriptor {};
        ::fstat(STDOUT_FILENO, &descriptor);
        return written + (descriptor.st_ino == inode_of(log) ? ", in place" : ", replaced");
    });
    EXPECT_EQ(result, "written, in place");
    EXPECT_EQ(read(log), "output");
}

TEST_F(OutputFiles, PermissionsDecideAsForWritingInPlace) {
    // A folder where the caller may not make files holds a file that the
    // caller may write: written in place. A file that the caller may not
    // write, in a folder where it may make files: not replaced.
    const std::string locked = path("locked");
    const std::string open = path("open");
    ASSERT_TRUE(std::filesystem::create_directory(locked));
    ASSERT_TRUE(std::filesystem::create_directory(open));
    write(locked + "/out.pdf", "old output");
    write(open + "/read-only.pdf", "old output");
    ASSERT_EQ(::chmod((open + "/read-only.pdf").c_str(), 0444), 0);
    for (const std::string& file : {locked, locked + "/out.pdf", open, open + "/read-only.pdf"}) {
        give_to_caller(file);
    }
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    const ino_t inode = inode_of(locked + "/out.pdf");

    const std::string result = in_child(
        [&] {
            return outcome(write_file(locked + "/out.pdf", "new output")) + "; " +
                   outcome(write_file(locked + "/new.pdf", "new output")) + "; " +
                   outcome(write_file(open + "/read-only.pdf", "new output"));
        },
        true);
    ::chmod(locked.c_str(), 0755);  // so that the folder can be removed
    const std::string denied = "Permission denied (os error 13) [13]";
    EXPECT_EQ(result, "written; " + denied + "; " + denied);
    EXPECT_EQ(read(locked + "/out.pdf"), "new output");
    EXPECT_EQ(inode_of(locked + "/out.pdf"), inode);
    EXPECT_EQ(read(open + "/read-only.pdf"), "old output");
    EXPECT_EQ(names_under(dir()),
              (std::vector<std::string>{"locked", "locked/out.pdf", "open", "open/read-only.pdf"}));
}

TEST_F(OutputFiles, AFileThatCannotBeRenamedOverIsWrittenInPlace) {
    // Another user's file that the caller may write, in a sticky folder
    // where the caller may make files but not rename over others' files.
    if (::geteuid() != 0) GTEST_SKIP() << "needs a file of another user";
    const std::string sticky = path("sticky");
    ASSERT_TRUE(std::filesystem::create_directory(sticky));
    ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
    ASSERT_EQ(::chmod(dir().c_str(), 0711), 0);
    const std::string theirs = sticky + "/theirs.pdf";
    write(theirs, "old output");
    ASSERT_EQ(::chmod(theirs.c_str(), 0666), 0);
    const ino_t inode = inode_of(theirs);
    EXPECT_EQ(in_child([&] { return outcome(write_file(theirs, "new output")); }, true), "written");
    EXPECT_EQ(read(theirs), "new output");
    EXPECT_EQ(inode_of(theirs), inode);
    EXPECT_EQ(names_under(sticky), std::vector<std::string>{"theirs.pdf"});
}

}  // namespace
}  // namespace korvo
