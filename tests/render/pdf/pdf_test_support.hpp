#pragma once
// Helpers shared by the PDF writer tests: structure checks, outside tools,
// and the password entries of the standard security handler (test-only: the
// system itself derives nothing from a password).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "render/pdf/model.hpp"

namespace korvo::pdftest {

// Empty when every cross-reference entry k points at "k 0 obj\n", every entry
// line is 20 bytes and startxref names the "xref" line; else what is wrong.
std::string check_xref(const std::string& pdf);

// The text of object `number` from "N 0 obj\n" to "endobj\n" inclusive,
// located through the cross-reference table.
std::string object_text(const std::string& pdf, std::uint64_t number);

// A temporary directory removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

bool tool_available(const std::string& name);

struct CommandResult {
    int exit_code = -1;
    std::string output;  // standard output only
};
CommandResult run_command(const std::string& command);
std::string shell_quote(const std::string& text);
std::string read_file(const std::filesystem::path& path);

// RC4, revision 3 (/V 2, /R 3), 128-bit key.
PdfEncryption rc4_encryption(const std::string& user_password, const std::string& owner_password,
                             const std::string& file_id, std::int32_t permissions);

// AES-256, revision 6, with fixed salts and file key.
PdfEncryption aes256_encryption(const std::string& user_password, const std::string& owner_password,
                                std::int32_t permissions);

}  // namespace korvo::pdftest
