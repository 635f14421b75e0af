/*
 * Checks written PDF bytes and builds encryption values from passwords. check_xref follows the
 * last startxref to the cross-reference table and checks every entry, object boundary and the
 * trailer. It returns a message, or an empty string when all hold. object_text reads the same
 * table without checks to cut out one object, and must_write pairs write_pdf with check_xref. The
 * two encryption builders derive owner, user and key values through the crypto and RC4 functions,
 * and value_or_throw turns any crypto failure into an exception.
 */
#include "pdf_test_support.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string_view>

#include "render/pdf/crypto.hpp"
#include "render/pdf/cipher.hpp"
#include "render/pdf/writer.hpp"
#include "types/byte_order.hpp"

namespace korvo::pdftest {
namespace {

std::string value_or_throw(Result<std::string> r) {
    if (!r) throw std::runtime_error("crypto failed");
    return *r;
}

std::string md5(std::string_view s) { return value_or_throw(crypto::digest(crypto::Digest::Md5, s)); }

// Exactly 32 bytes; the explicit length keeps the embedded zero bytes that would otherwise end the
// literal.
const std::string kPadding(
    "\x28\xBF\x4E\x5E\x4E\x75\x8A\x41\x64\x00\x4E\x56\xFF\xFA\x01\x08"
    "\x2E\x2E\x00\xB6\xD0\x68\x3E\x80\x2F\x0C\xA9\xFE\x64\x53\x69\x7A",
    32);

// Keeps at most 32 bytes of the password and fills the rest from the front of kPadding. "abc"
// becomes 3 + 29 bytes, and an empty password gives kPadding itself.
std::string padded(const std::string& password) {
    std::string p = password.substr(0, 32);
    p += kPadding.substr(0, 32 - p.size());
    return p;
}

// Little-endian two's-complement bytes, e.g. −4 gives FC FF FF FF.
std::string le32(std::int32_t v) {
    std::string s;
    append_little_endian(s, 4, static_cast<std::uint32_t>(v));
    return s;
}

// XORs every key byte with i; callers use 1 to 19 for the RC4 passes after the first.
std::string xor_key(const std::string& key, unsigned i) {
    std::string k = key;
    for (char& c : k) c = static_cast<char>(static_cast<unsigned char>(c) ^ i);
    return k;
}

// The revision 6 hash (ISO 32000-2, algorithm 2.B).
std::string hash_r6(const std::string& password, const std::string& salt, const std::string& udata) {
    std::string k = value_or_throw(crypto::digest(crypto::Digest::Sha256, password + salt + udata));
    // Each round encrypts 64 copies of password + k + udata, using the first 16 bytes of k as key
    // and the next 16 as IV. It then picks SHA-256, -384 or -512 by the sum of e's first 16 bytes
    // mod 3, so k may be 32, 48 or 64 bytes long.
    for (int round = 0;; ++round) {
        std::string k1;
        for (int i = 0; i < 64; ++i) k1 += password + k + udata;
        std::string e = value_or_throw(crypto::aes_cbc_encrypt(k.substr(0, 16), k.substr(16, 16), k1, false));
        unsigned sum = 0;
        for (int i = 0; i < 16; ++i) sum += static_cast<unsigned char>(e[i]);
        const crypto::Digest kinds[] = {crypto::Digest::Sha256, crypto::Digest::Sha384, crypto::Digest::Sha512};
        k = value_or_throw(crypto::digest(kinds[sum % 3], e));
        const int last = static_cast<unsigned char>(e.back());
        // The earliest exit is round 64, which needs a last byte of at most 32; each later round
        // allows one more, e.g. round 70 accepts up to 38.
        if (round >= 64 && last <= round - 32) break;
    }
    return k.substr(0, 32);
}

}  // namespace

std::string check_xref(const std::string& pdf) {
    const auto sx = pdf.rfind("startxref\n");
    if (sx == std::string::npos) return "no startxref";
    const auto end = pdf.find('\n', sx + 10);
    if (end == std::string::npos) return "startxref without a line end";
    // 10 is the length of "startxref\n"; the digits run to the next newline.
    const std::size_t x = std::stoull(pdf.substr(sx + 10, end - sx - 10));
    if (pdf.compare(end + 1, std::string::npos, "%%EOF\n") != 0) return "file does not end with %%EOF";
    if (pdf.compare(x, 7, "xref\n0 ") != 0) return "startxref does not point at xref";
    const auto count_end = pdf.find('\n', x + 7);
    const std::size_t count = std::stoull(pdf.substr(x + 7, count_end - x - 7));
    std::size_t at = count_end + 1;
    if (pdf.compare(at, 20, "0000000000 65535 f \n") != 0) return "bad free entry";
    // Entries are fixed 20-byte lines, so entry k starts 20 × k bytes after the free entry.
    for (std::size_t k = 1; k < count; ++k) {
        const std::string entry = pdf.substr(at + 20 * k, 20);
        if (entry.size() != 20 || entry.compare(10, 10, " 00000 n \n") != 0)
            return "bad entry line " + std::to_string(k);
        const std::size_t offset = std::stoull(entry.substr(0, 10));
        const std::string head = std::to_string(k) + " 0 obj\n";
        if (pdf.compare(offset, head.size(), head) != 0)
            return "entry " + std::to_string(k) + " does not point at its object";
        // Every object ends right where the next begins.
        const auto obj_end = pdf.find("endobj\n", offset);
        // The last object must end where the xref begins.
        const std::size_t next = k + 1 < count ? std::stoull(pdf.substr(at + 20 * (k + 1), 10)) : x;
        if (obj_end == std::string::npos || obj_end + 7 != next)
            return "object " + std::to_string(k) + " is not followed by the next";
    }
    const std::string trailer = "trailer\n<<\n/Size " + std::to_string(count) + "\n/Root 1 0 R\n";
    // The trailer must follow the last entry directly, with /Size equal to the entry count.
    if (pdf.compare(at + 20 * count, trailer.size(), trailer) != 0) return "bad trailer";
    return "";
}

std::string must_write(const PdfDocument& doc) {
    auto pdf = write_pdf(doc);
    EXPECT_TRUE(pdf.has_value()) << (pdf ? "" : fmt_conversion_error(pdf.error()));
    // On failure the test is already marked failed, and an empty string is returned.
    if (!pdf) return {};
    EXPECT_EQ(check_xref(*pdf), "");
    return *pdf;
}

std::string object_text(const std::string& pdf, std::uint64_t number) {
    const auto sx = pdf.rfind("startxref\n");
    const std::size_t x = std::stoull(pdf.substr(sx + 10));
    const auto count_end = pdf.find('\n', x + 7);
    // The entry for a given number sits 20 × number bytes past the line holding the count, and the
    // slice runs to the first "endobj\n" after its offset.
    const std::size_t entry = count_end + 1 + 20 * number;
    const std::size_t offset = std::stoull(pdf.substr(entry, 10));
    const auto end = pdf.find("endobj\n", offset);
    return pdf.substr(offset, end + 7 - offset);
}

PdfEncryption rc4_encryption(const std::string& user_password, const std::string& owner_password,
                             const std::string& file_id, std::int32_t permissions) {
    constexpr std::size_t n = 16;
    // Owner entry.
    std::string okey = md5(padded(owner_password));
    // Fifty more MD5 rounds, then the first 16 bytes become the owner key.
    for (int i = 0; i < 50; ++i) okey = md5(okey);
    okey.resize(n);
    std::string o = rc4_crypt(okey, padded(user_password));
    // Nineteen further RC4 passes, where pass i uses the key with every byte XORed with i.
    for (unsigned i = 1; i <= 19; ++i) o = rc4_crypt(xor_key(okey, i), o);
    // File key.
    std::string key = md5(padded(user_password) + o + le32(permissions) + file_id);
    // Each of the fifty rounds hashes only the first 16 bytes of the previous digest.
    for (int i = 0; i < 50; ++i) key = md5(key.substr(0, n));
    key.resize(n);
    // User entry.
    std::string u = rc4_crypt(key, md5(kPadding + file_id));
    for (unsigned i = 1; i <= 19; ++i) u = rc4_crypt(xor_key(key, i), u);
    // Sixteen zero bytes bring the user entry to 32 bytes.
    u += std::string(16, '\0');

    PdfEncryption e;
    e.o = o;
    e.u = u;
    e.key = key;
    e.p = permissions;
    e.length = 128;
    e.r = 3;
    e.v = 2;
    e.aes = false;
    return e;
}

PdfEncryption aes256_encryption(const std::string& user_password, const std::string& owner_password,
                                std::int32_t permissions) {
    std::string key;
    // A fixed 32-byte file key and fixed 8-byte salts make the output the same on every call.
    for (int i = 0; i < 32; ++i) key += static_cast<char>(0xA0 + i);
    const std::string uvs = "uvsalt01", uks = "ukesalt1", ovs = "ovsalt01", oks = "okesalt1";
    const std::string zero_iv(16, '\0');

    // A 32-byte hash plus the validation salt plus the key salt makes 48 bytes; the owner hashes
    // below take this whole u as udata.
    std::string u = hash_r6(user_password, uvs, "") + uvs + uks;
    std::string ue = value_or_throw(crypto::aes_cbc_encrypt(hash_r6(user_password, uks, ""), zero_iv, key, false));
    std::string o = hash_r6(owner_password, ovs, u) + ovs + oks;
    std::string oe = value_or_throw(crypto::aes_cbc_encrypt(hash_r6(owner_password, oks, u), zero_iv, key, false));
    // Sixteen bytes: the permissions, four 0xFF bytes and two 4-byte tags, encrypted under the
    // file key with a zero IV.
    std::string perms_plain = le32(permissions) + std::string(4, '\xFF') + "Tadb" + "rand";
    std::string perms = value_or_throw(crypto::aes_cbc_encrypt(key, zero_iv, perms_plain, false));

    PdfEncryption e;
    e.o = o;
    e.u = u;
    e.oe = oe;
    e.ue = ue;
    e.perms = perms;
    e.key = key;
    e.p = permissions;
    e.aes = true;
    return e;
}

}  // namespace korvo::pdftest
