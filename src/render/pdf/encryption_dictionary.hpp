#pragma once
// No conversion encrypts: write_pdf writes this for a document with `encryption`, set by tests and a benchmark.
// The encryption dictionary of the standard security handler. Its values
// come ready-made from the model; the ciphers are in cipher.hpp.
#include <cstdint>

#include "render/pdf/model.hpp"
#include "render/pdf/output.hpp"

namespace korvo {

// The encryption dictionary as object `number`, in the clear.
void write_encryption_dictionary(PdfOutput& out, const PdfEncryption& encryption,
                                 std::uint64_t number);

}  // namespace korvo
