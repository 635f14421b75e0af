#pragma once
// The host-independent conversion surface: the conversion sequences (from
// pipeline.hpp), file conversion by extension, validation, and the exceptions
// their failures become. Every function keeps nothing between calls.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "driver/file_io.hpp"
#include "driver/pipeline.hpp"
#include "types/error.hpp"

namespace korvo {

enum class OutputFormat { Pdf, Svg, Text };

// The extension rule of file conversion: "svg" and "txt" after the last dot of
// the path's last component (case-sensitive); everything else is PDF.
OutputFormat output_format_for_path(std::string_view path);

// The sequence that `format` selects: PDF bytes, SVG or plain text.
Result<std::string> convert_string(OutputFormat format, std::string_view fo_xml);

// For the host's own object that an output is about to be copied into
// whole: asks for huge pages and makes the pages present, as the writers do
// for their buffers, when the buffer is large enough to gain by it.
void prepare_output_buffer(void* data, std::size_t bytes);

namespace file_error {
// The whole message, "Failed to read {}: {}"; for an error that the system
// reported, its number and the path as passed (else 0 and empty).
struct Read {
    std::string message;
    int os_error = 0;
    std::string path = {};
};
struct Convert { ConversionError error; };
// The whole message, "Failed to write {}: {}", and as for Read.
struct Write {
    std::string message;
    int os_error = 0;
    std::string path = {};
};
// The interrupt handler stopped a blocking open, read or write; the host
// holds its own error.
struct Stopped {};
}  // namespace file_error

struct FileConversionError {
    std::variant<file_error::Read, file_error::Convert, file_error::Write, file_error::Stopped> value;
};

// Reads `input_path` whole (UTF-8, at most kMaxInputFileBytes), converts it to
// the format that `output_path` names and writes the output with write_file:
// nothing is opened for writing before the whole output exists, and a regular
// output file is replaced whole or not at all, so any failure or stop leaves
// it as it was. `on_interrupt` decides whether an open, read or write that a
// signal interrupted goes on, and has the last word before the output is
// replaced.
std::expected<void, FileConversionError> convert_file(std::string_view input_path,
                                                      std::string_view output_path,
                                                      const InterruptHandler& on_interrupt = {});

struct ValidationOutcome {
    bool valid = false;
    std::uint64_t nodes = 0;
    std::optional<std::string> error;
    friend bool operator==(const ValidationOutcome&, const ValidationOutcome&) = default;
};

// Reads the document only; never fails.
ValidationOutcome validate(std::string_view fo_xml);

// An exception for the host to raise: its kind and its only argument. An
// OSError that the system reported also carries the error number and the path
// the message names (else 0 and empty), for the host's own kinds of OSError.
struct PendingException {
    enum class Kind { RuntimeError, OSError };
    Kind kind;
    std::string message;
    int os_error = 0;
    std::string filename = {};
    friend bool operator==(const PendingException&, const PendingException&) = default;
};

// The only way a conversion failure reaches the host: RuntimeError with the
// error's display text.
PendingException to_runtime_error(ConversionError error);
// Read and Write failures become OSError, a Convert failure its RuntimeError;
// a stopped call none, the host raising its own error.
std::optional<PendingException> to_pending_exception(FileConversionError error);

}  // namespace korvo
