/*
 * Implements the standard security handler's two ciphers on top of the crypto wrappers. create
 * picks RC4 or AES-256 from the encryption settings and keeps only the first 32 bytes of an AES
 * key. encrypt_stream and encrypt_string then derive per-object material from the stored key. RC4
 * hashes the key with the object number into a per-object key and runs rc4_crypt; AES hashes the
 * key with the object number (and, for strings, the ordinal) into a vector and puts it in front of
 * the padded ciphertext. A cipher holds only the key and the mode and never changes after
 * creation, so its methods can be called in any order.
 */
#include "render/pdf/cipher.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "render/pdf/crypto.hpp"
#include "types/byte_order.hpp"

namespace korvo {
namespace {

constexpr std::size_t kAesKeySize = 32;
constexpr std::size_t kAesBlock = 16;

}  // namespace

std::string rc4_crypt(std::string_view key, std::string_view data) {
    std::string out(data);
    // With an empty key the key schedule below would take a remainder by zero, so the data comes
    // back unchanged instead.
    if (key.empty()) return out;
    std::array<std::uint8_t, 256> s{};
    for (std::size_t i = 0; i < 256; ++i) s[i] = static_cast<std::uint8_t>(i);
    std::uint8_t j = 0;
    for (std::size_t i = 0; i < 256; ++i) {
        j = static_cast<std::uint8_t>(j + s[i] + static_cast<std::uint8_t>(key[i % key.size()]));
        std::swap(s[i], s[j]);
    }
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    for (char& c : out) {
        a = static_cast<std::uint8_t>(a + 1);
        b = static_cast<std::uint8_t>(b + s[a]);
        std::swap(s[a], s[b]);
        c = static_cast<char>(static_cast<std::uint8_t>(c) ^ s[static_cast<std::uint8_t>(s[a] + s[b])]);
    }
    return out;
}

Result<PdfCipher> PdfCipher::create(const PdfEncryption& encryption) {
    if (!encryption.aes) return PdfCipher(encryption.key, false);
    if (encryption.key.size() < kAesKeySize)
        return fail_other("AES-256 encryption needs a key of at least 32 bytes");
    // Key bytes past 32 are dropped, so a 40-byte key encrypts exactly as its first 32 bytes
    // would.
    return PdfCipher(encryption.key.substr(0, kAesKeySize), true);
}

Result<std::string> PdfCipher::rc4_object_key(std::uint64_t object) const {
    std::string input = key_;
    append_little_endian(input, 3, object);
    append_little_endian(input, 2, 0);  // the generation
    auto md5 = crypto::digest(crypto::Digest::Md5, input);
    if (!md5) return fail(md5.error());
    // A 5-byte key keeps 10 of the 16 digest bytes; a key of 11 bytes or more keeps the whole
    // digest.
    md5->resize(std::min<std::size_t>(key_.size() + 5, 16));
    return md5;
}

Result<std::string> PdfCipher::aes_encrypt(std::string_view iv_material, std::string_view data) const {
    auto hash = crypto::digest(crypto::Digest::Sha256, iv_material);
    if (!hash) return fail(hash.error());
    std::string iv = hash->substr(0, kAesBlock);
    auto body = crypto::aes_cbc_encrypt(key_, iv, data, true);
    if (!body) return fail(body.error());
    // The vector goes in front of the ciphertext so that a reader can recover it before
    // decrypting.
    return iv + *body;
}

Result<std::string> PdfCipher::encrypt_stream(std::uint64_t object, std::string_view data) const {
    if (aes_) {
        std::string iv_material = key_;
        append_little_endian(iv_material, 4, object);
        return aes_encrypt(iv_material, data);
    }
    auto object_key = rc4_object_key(object);
    if (!object_key) return fail(object_key.error());
    return rc4_crypt(*object_key, data);
}

Result<std::string> PdfCipher::encrypt_string(std::uint64_t object, std::uint32_t ordinal,
                                              std::string_view data) const {
    if (aes_) {
        std::string iv_material = key_;
        append_little_endian(iv_material, 4, object);
        append_little_endian(iv_material, 4, ordinal);
        return aes_encrypt(iv_material, data);
    }
    // RC4 strings use the same per-object key as streams; the ordinal plays no part.
    return encrypt_stream(object, data);
}

}  // namespace korvo
