#pragma once
// Whole-file reading and writing by path, with the I/O error texts that file
// conversion reports.
#include <expected>
#include <string>
#include <string_view>

namespace korvo {

// The system's description of an error number and " (os error N)".
std::string os_error_text(int code);

// The file's bytes, checked as UTF-8; or the I/O error text.
std::expected<std::string, std::string> read_utf8_file(std::string_view path);

// Creates (mode 0666, the umask applies) or truncates the file and writes
// `data` whole; or the I/O error text. What was written before a failure stays.
std::expected<void, std::string> write_file(std::string_view path, std::string_view data);

}  // namespace korvo
