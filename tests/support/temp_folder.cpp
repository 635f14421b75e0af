/*
 * Reads and writes whole files in binary mode. TempFolder makes a uniquely named folder with
 * mkdtemp on construction and deletes it recursively on destruction. Its write overloads are built
 * on path and write_file.
 */
#include "support/temp_folder.hpp"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace korvo::test {

namespace fs = std::filesystem;

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened leaves the stream failed, so the iterators meet at once and the
    // result is empty.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool write_file(const fs::path& file, std::string_view content) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Closing before the check makes errors from the final flush count too.
    out.close();
    return !out.fail();
}

bool write_file(const fs::path& file, std::span<const std::uint8_t> content) {
    return write_file(file, std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
}

TempFolder::TempFolder() {
    // mkdtemp replaces the trailing six X's in place, so the pattern has to be a writable buffer.
    std::string pattern = (fs::temp_directory_path() / "korvo-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder: " + std::string(std::strerror(errno)));
    }
    dir_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Removal errors are swallowed so that the destructor never throws.
    fs::remove_all(dir_, ignored);
}

std::string TempFolder::path(std::string_view name) const { return (dir_ / name).string(); }

std::string TempFolder::write(std::string_view name, std::string_view content) const {
    std::string file = path(name);
    if (!write_file(file, content)) ADD_FAILURE() << "cannot write " << file;
    return file;
}

std::string TempFolder::write(std::string_view name, std::span<const std::uint8_t> content) const {
    return write(name, std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
}

}  // namespace korvo::test
