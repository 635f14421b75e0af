#pragma once
// No conversion encrypts: write_pdf uses this for a document with `encryption`, set by tests and a benchmark.
// The ciphers of the standard security handler: every string and stream of
// an indirect object is encrypted under that object's own key (RC4) or with
// its own initialisation vector (AES-256). The key comes ready-made from the
// model.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "render/pdf/model.hpp"
#include "types/error.hpp"

namespace korvo {

// RC4 as published; encryption and decryption are the same operation.
std::string rc4_crypt(std::string_view key, std::string_view data);

// Encrypts the strings and streams of indirect objects, each object under its
// own key (RC4: MD5 of the file key, the object number and generation 0) or
// with its own initialisation vector (AES-256: the file key is the cipher key).
class PdfCipher {
public:
    // Refuses an AES key shorter than 32 bytes.
    static Result<PdfCipher> create(const PdfEncryption& encryption);

    bool aes() const { return aes_; }

    // RC4: the first min(key length + 5, 16) bytes of MD5(key, the three low
    // bytes of `object` least significant first, two zero bytes).
    Result<std::string> rc4_object_key(std::uint64_t object) const;

    // The stream of object `object`. AES: the vector is the first 16 bytes of
    // SHA-256(key, object as 32-bit little-endian); the result is the vector
    // followed by the PKCS#7-padded ciphertext.
    Result<std::string> encrypt_stream(std::uint64_t object, std::string_view data) const;

    // String number `ordinal` (from 1) of object `object`. AES: as a stream,
    // but with the ordinal (32-bit little-endian) hashed after the object
    // number, so no two strings share a vector.
    Result<std::string> encrypt_string(std::uint64_t object, std::uint32_t ordinal,
                                       std::string_view data) const;

private:
    PdfCipher(std::string key, bool aes) : key_(std::move(key)), aes_(aes) {}
    Result<std::string> aes_encrypt(std::string_view iv_material, std::string_view data) const;

    std::string key_;
    bool aes_ = false;
};

}  // namespace korvo
