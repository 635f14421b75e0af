/*
 * Accumulates the whole PDF file in one buffer and records each object's offset for the
 * cross-reference table. Strings and streams are encrypted with the borrowed cipher, keyed to the
 * current object number. begin_object sets that current object and resets its string counter, so
 * strings and streams belong to the last object begun. Errors never stop the writing: only the
 * first one is kept, for the caller to check once the file is built.
 */
#include "render/pdf/output.hpp"

#include <string>

#include "render/pdf/syntax.hpp"
#include "types/number_format.hpp"

namespace korvo {

// Seeding entry 0 makes the vector's size the next expected object number, so object 1 is the
// first one accepted.
PdfOutput::PdfOutput(const PdfCipher* cipher) : xref_offsets_{0}, cipher_(cipher) {}

void PdfOutput::begin_object(std::uint64_t number, bool in_clear) {
    // The offset is still recorded after an ordering error, so writing carries on.
    if (number != xref_offsets_.size() && !error_) {
        std::string msg = "PDF object ";
        append_uint(msg, number);
        msg += " written out of order";
        error_ = ConversionError::other(std::move(msg));
    }
    xref_offsets_.push_back(buffer_.size());
    object_ = number;
    strings_in_object_ = 0;
    in_clear_ = in_clear;
    put_uint(number).put(" 0 obj\n");
}

void PdfOutput::end_object() { buffer_ += "endobj\n"; }

PdfOutput& PdfOutput::put(std::string_view text) {
    buffer_ += text;
    return *this;
}

PdfOutput& PdfOutput::put_uint(std::uint64_t v) {
    append_uint(buffer_, v);
    return *this;
}

PdfOutput& PdfOutput::put_int(std::int64_t v) {
    append_int(buffer_, v);
    return *this;
}

PdfOutput& PdfOutput::put_ref(std::uint64_t number) {
    append_uint(buffer_, number);
    buffer_ += " 0 R";
    return *this;
}

PdfOutput& PdfOutput::put_fixed(double v, int decimals) {
    append_pdf_fixed(buffer_, v, decimals);
    return *this;
}

PdfOutput& PdfOutput::put_float(double v) {
    append_pdf_float(buffer_, v);
    return *this;
}

PdfOutput& PdfOutput::put_name(std::string_view name) {
    append_pdf_name(buffer_, name);
    return *this;
}

PdfOutput& PdfOutput::put_text_string(std::string_view value) {
    if (!encrypting()) return put_clear_string(value);
    // Strings are counted from 1 within each object, and that count goes to the cipher along with
    // the object number.
    ++strings_in_object_;
    auto encrypted = cipher_->encrypt_string(object_, strings_in_object_, value);
    if (!encrypted) {
        record_error(encrypted.error());
        // An empty hex string keeps the dictionary well-formed after a cipher failure.
        buffer_ += "<>";
        return *this;
    }
    buffer_ += '<';
    append_hex_upper(buffer_, *encrypted);
    buffer_ += '>';
    return *this;
}

PdfOutput& PdfOutput::put_clear_string(std::string_view value) {
    buffer_ += '(';
    append_escaped_pdf_string(buffer_, value);
    buffer_ += ')';
    return *this;
}

PdfOutput& PdfOutput::line(std::string_view text) {
    buffer_ += text;
    buffer_ += '\n';
    return *this;
}

std::string_view PdfOutput::stream_bytes(std::string_view data) {
    if (!encrypting()) return data;
    auto encrypted = cipher_->encrypt_stream(object_, data);
    if (!encrypted) {
        record_error(encrypted.error());
        // On a cipher failure the stream is written empty, with /Length 0.
        scratch_.clear();
    } else {
        scratch_ = std::move(*encrypted);
    }
    return scratch_;
}

void PdfOutput::put_stream(std::string_view data) {
    std::string_view bytes = stream_bytes(data);
    // /Length is the size of the bytes actually written, which for an encrypted stream is the size
    // of the encrypted data.
    put("/Length ").put_uint(bytes.size()).put("\n>>\nstream\n");
    buffer_ += bytes;
    buffer_ += "\nendstream\n";
}

void PdfOutput::record_error(ConversionError e) {
    if (!error_) error_ = std::move(e);
}

}  // namespace korvo
