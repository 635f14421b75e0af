#pragma once
// No conversion reaches this: only the ciphers of encryption (cipher.*) use it, and no conversion encrypts.
// The one door to OpenSSL's libcrypto (EVP only): digests and AES-CBC.
#include <string>
#include <string_view>

#include "types/error.hpp"

namespace korvo::crypto {

enum class Digest { Md5, Sha256, Sha384, Sha512 };

Result<std::string> digest(Digest kind, std::string_view data);

// AES in CBC mode; the key length (16, 24 or 32 bytes) picks the variant, the
// vector is 16 bytes. With `pad` the input is padded as in PKCS#7; without it
// the input must be a whole number of blocks.
Result<std::string> aes_cbc_encrypt(std::string_view key, std::string_view iv,
                                    std::string_view data, bool pad);
Result<std::string> aes_cbc_decrypt(std::string_view key, std::string_view iv,
                                    std::string_view data, bool pad);

}  // namespace korvo::crypto
