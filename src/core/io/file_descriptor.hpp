#pragma once
// The one owner of an open file descriptor.
#include <cerrno>
#include <unistd.h>
#include <utility>

namespace korvo {

// Closes the descriptor it holds when it goes out of scope; -1 holds nothing.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }

    int get() const { return fd_; }

    // Closes now and returns the error number of a failure, or 0. A delayed
    // write error shows only here. Linux releases the descriptor even when
    // close is interrupted, so EINTR is not a failure and is not retried.
    int close_checked() {
        int fd = std::exchange(fd_, -1);
        if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) return errno;
        return 0;
    }

private:
    int fd_;
};

}  // namespace korvo
