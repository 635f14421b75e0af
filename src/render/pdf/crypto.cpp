/*
 * Wraps OpenSSL's EVP interface for message digests and AES in CBC mode, returning the results as
 * byte strings inside Result. digest maps the enumerator to an EVP message digest and hashes in a
 * single call. The two AES entry points share aes_cbc, which picks the AES variant from the key
 * length, checks the vector length and the input size, then runs init, update and final. Its
 * context is held by a unique_ptr, so it is freed on every return path. Each failure returns an
 * error with a short message and no partial output.
 */
#include "render/pdf/crypto.hpp"

#include <openssl/evp.h>

#include <limits>
#include <memory>

namespace korvo::crypto {
namespace {

// Lets a unique_ptr free the context however aes_cbc returns.
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// Any other key length returns null, which aes_cbc reports as an error before calling into
// OpenSSL.
const EVP_CIPHER* aes_cbc_cipher(std::size_t key_size) {
    switch (key_size) {
        case 16: return EVP_aes_128_cbc();
        case 24: return EVP_aes_192_cbc();
        case 32: return EVP_aes_256_cbc();
        default: return nullptr;
    }
}

const unsigned char* bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

Result<std::string> aes_cbc(std::string_view key, std::string_view iv, std::string_view data,
                            bool pad, bool encrypt) {
    const EVP_CIPHER* cipher = aes_cbc_cipher(key.size());
    if (cipher == nullptr || iv.size() != 16) return fail_other("AES: bad key or vector length");
    // EVP counts in int; one block of slack for the padding.
    if (data.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) - 32)
        return fail_other("AES: input too large");
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return fail_other("AES: cannot create a cipher context");
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, bytes(key), bytes(iv), encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), pad ? 1 : 0) != 1)
        return fail_other("AES: cannot set up the cipher");
    // Encryption adds at most one block: padding adds 1 to 16 bytes, so a 32-byte input becomes 48
    // bytes.
    std::string out(data.size() + 16, '\0');
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    int n = 0;
    if (EVP_CipherUpdate(ctx.get(), dst, &n, bytes(data), static_cast<int>(data.size())) != 1)
        return fail_other("AES: cipher failed");
    int tail = 0;
    if (EVP_CipherFinal_ex(ctx.get(), dst + n, &tail) != 1) return fail_other("AES: cipher failed");
    // Shrinks the buffer to the bytes actually written; with padding on, decryption strips the
    // pad, so the result is shorter than the buffer.
    out.resize(static_cast<std::size_t>(n) + static_cast<std::size_t>(tail));
    return out;
}

}  // namespace

Result<std::string> digest(Digest kind, std::string_view data) {
    const EVP_MD* md = nullptr;
    switch (kind) {
        case Digest::Md5: md = EVP_md5(); break;
        case Digest::Sha256: md = EVP_sha256(); break;
        case Digest::Sha384: md = EVP_sha384(); break;
        case Digest::Sha512: md = EVP_sha512(); break;
    }
    // EVP_MAX_MD_SIZE fits every digest offered here; size reports the length actually written, 16
    // for MD5 and 32 for SHA-256.
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (md == nullptr || EVP_Digest(data.data(), data.size(), out, &size, md, nullptr) != 1)
        return fail_other("Digest failed");
    return std::string(reinterpret_cast<const char*>(out), size);
}

Result<std::string> aes_cbc_encrypt(std::string_view key, std::string_view iv,
                                    std::string_view data, bool pad) {
    return aes_cbc(key, iv, data, pad, true);
}

Result<std::string> aes_cbc_decrypt(std::string_view key, std::string_view iv,
                                    std::string_view data, bool pad) {
    return aes_cbc(key, iv, data, pad, false);
}

}  // namespace korvo::crypto
