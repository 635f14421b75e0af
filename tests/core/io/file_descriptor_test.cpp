#include "core/io/file_descriptor.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace korvo {
namespace {

TEST(FileDescriptorOwner, ClosesOnceAndReportsTheClose) {
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    {
        FileDescriptor owned(ends[0]);
        EXPECT_EQ(::fcntl(ends[0], F_GETFD), FD_CLOEXEC);
    }
    EXPECT_EQ(::fcntl(ends[0], F_GETFD), -1);  // closed at the end of the scope
    FileDescriptor owned(ends[1]);
    EXPECT_EQ(owned.close_checked(), 0);
    EXPECT_EQ(::fcntl(ends[1], F_GETFD), -1);
    EXPECT_EQ(owned.get(), -1);
    EXPECT_EQ(owned.close_checked(), 0);  // nothing left to close
}

}  // namespace
}  // namespace korvo
