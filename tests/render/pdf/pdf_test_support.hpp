#pragma once
// Helpers shared by the PDF writer tests: structure checks and the password
// entries of the standard security handler (test-only: the system itself
// derives nothing from a password).
#include <cstdint>
#include <string>

#include "render/pdf/model.hpp"

namespace korvo::pdftest {

// Empty when every cross-reference entry k points at "k 0 obj\n", every entry
// line is 20 bytes and startxref names the "xref" line; else what is wrong.
std::string check_xref(const std::string& pdf);

// `doc` written; a failure or a broken cross-reference table fails the
// test (a failure gives an empty string).
std::string must_write(const PdfDocument& doc);

// The text of object `number` from "N 0 obj\n" to "endobj\n" inclusive,
// located through the cross-reference table.
std::string object_text(const std::string& pdf, std::uint64_t number);

// RC4, revision 3 (/V 2, /R 3), 128-bit key.
PdfEncryption rc4_encryption(const std::string& user_password, const std::string& owner_password,
                             const std::string& file_id, std::int32_t permissions);

// AES-256, revision 6, with fixed salts and file key.
PdfEncryption aes256_encryption(const std::string& user_password, const std::string& owner_password,
                                std::int32_t permissions);

}  // namespace korvo::pdftest
