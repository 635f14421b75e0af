#pragma once
// The file being written: one growing buffer, the offsets of the objects in
// it, and the encryption of the strings and streams of the current object.
// Every object writer (outlines, shadings, metadata, fonts, ...) appends
// through it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/pdf/cipher.hpp"
#include "types/error.hpp"

namespace korvo {

class PdfOutput {
public:
    // `cipher` (borrowed, may be null) encrypts every string and stream.
    explicit PdfOutput(const PdfCipher* cipher = nullptr);

    std::string& buffer() { return buffer_; }
    const std::string& buffer() const { return buffer_; }
    // Entry k is the offset of object k; entry 0 stands for the free entry.
    const std::vector<std::uint64_t>& xref_offsets() const { return xref_offsets_; }

    // Records the offset of object `number` and writes "{number} 0 obj\n".
    // Objects must come in rising order without gaps; a break of that order
    // is recorded as an error. Strings and streams up to the next object are
    // encrypted for this object unless `in_clear` (the encryption dictionary).
    void begin_object(std::uint64_t number, bool in_clear = false);
    // "endobj\n".
    void end_object();

    PdfOutput& put(std::string_view text);
    PdfOutput& put_uint(std::uint64_t v);
    PdfOutput& put_int(std::int64_t v);
    // "{number} 0 R".
    PdfOutput& put_ref(std::uint64_t number);
    PdfOutput& put_fixed(double v, int decimals);
    PdfOutput& put_float(double v);
    PdfOutput& put_name(std::string_view name);
    // A string value: "(escaped)" in a clear file, "<hex>" of the encrypted
    // bytes in an encrypted one.
    PdfOutput& put_text_string(std::string_view value);
    // "(escaped)" always: for strings outside every indirect object (the
    // trailer), which readers never decrypt.
    PdfOutput& put_clear_string(std::string_view value);
    // text and a line feed.
    PdfOutput& line(std::string_view text);

    // The bytes to write for a stream of the current object: `data` itself,
    // or its encryption (valid until the next call).
    std::string_view stream_bytes(std::string_view data);
    // Finishes an open stream dictionary: "/Length {}\n>>\nstream\n", the
    // bytes as written, "\nendstream\n".
    void put_stream(std::string_view data);

    // The first failure met while writing, if any.
    const std::optional<ConversionError>& error() const { return error_; }
    void record_error(ConversionError e);

private:
    bool encrypting() const { return cipher_ != nullptr && !in_clear_; }

    std::string buffer_;
    std::vector<std::uint64_t> xref_offsets_;
    const PdfCipher* cipher_ = nullptr;
    std::uint64_t object_ = 0;
    std::uint32_t strings_in_object_ = 0;
    bool in_clear_ = false;
    std::string scratch_;
    std::optional<ConversionError> error_;
};

}  // namespace korvo
