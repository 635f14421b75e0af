#pragma once
// Files for tests: a private folder removed with everything in it, and whole
// files read and written at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace korvo::test {

// The whole content of `file`; empty when it cannot be read.
std::string read_file(const std::filesystem::path& file);

// Replaces the content of `file` (a FIFO is written into); false when it
// cannot be written whole.
bool write_file(const std::filesystem::path& file, std::string_view content);
bool write_file(const std::filesystem::path& file, std::span<const std::uint8_t> content);

// A folder of its own under the system's temporary folder, removed with
// everything in it when the object goes. The constructor throws
// std::runtime_error when no folder can be made.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& dir() const { return dir_; }

    // The path of `name` in the folder (an absolute path stays as it is);
    // nothing is made.
    std::string path(std::string_view name) const;
    // Replaces the content of `name` and gives its path; a file that cannot
    // be written whole fails the test.
    std::string write(std::string_view name, std::string_view content) const;
    std::string write(std::string_view name, std::span<const std::uint8_t> content) const;
    std::string read(std::string_view name) const { return read_file(path(name)); }

private:
    std::filesystem::path dir_;
};

// A fixture whose every test has a fresh folder.
class TempFolderTest : public ::testing::Test, public TempFolder {};

}  // namespace korvo::test
