/*
 * Ties the file layer to the conversion sequences and turns their failures into host exceptions.
 * convert_file reads and checks the input, picks the output format from the output path's
 * extension, converts, and only then writes; each failure becomes one alternative of
 * FileConversionError, which to_pending_exception maps to an OSError, a RuntimeError or nothing
 * for a stopped call.
 */
#include "driver/driver.hpp"

#include <utility>

#include "core/memory/bulk_memory.hpp"
#include "driver/file_io.hpp"

namespace korvo {
namespace {

std::string failure_message(std::string_view what, std::string_view path, std::string_view cause) {
    std::string message;
    // The 16 spare bytes cover the 13 of "Failed to ", the space and ": ".
    message.reserve(what.size() + path.size() + cause.size() + 16);
    message += "Failed to ";
    message += what;
    message += ' ';
    message += path;
    message += ": ";
    message += cause;
    return message;
}

std::string os_error_path(const FileFailure& failure, std::string_view path) {
    // The path goes with the error only when the system reported it; a refusal such as invalid
    // UTF-8 leaves os_error 0 and the path empty.
    return failure.os_error != 0 ? std::string(path) : std::string();
}

}  // namespace

OutputFormat output_format_for_path(std::string_view path) {
    std::size_t end = path.size();
    while (end > 0 && path[end - 1] == '/') --end;
    if (end == 0) return OutputFormat::Pdf;  // empty, or only separators
    std::size_t slash = path.rfind('/', end - 1);
    std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    // Example "out/report.svg/": the trailing slash is dropped, the last component is "report.svg"
    // and the format is Svg.
    std::string_view name = path.substr(start, end - start);
    // ".." names a parent folder, not a file with an extension.
    if (name == "..") return OutputFormat::Pdf;
    std::size_t dot = name.rfind('.');
    // A name that begins with its only dot has no extension.
    if (dot == std::string_view::npos || dot == 0) return OutputFormat::Pdf;
    std::string_view extension = name.substr(dot + 1);
    if (extension == "svg") return OutputFormat::Svg;
    if (extension == "txt") return OutputFormat::Text;
    return OutputFormat::Pdf;
}

Result<std::string> convert_string(OutputFormat format, std::string_view fo_xml) {
    switch (format) {
        case OutputFormat::Svg: return fo_to_svg(fo_xml);
        case OutputFormat::Text: return fo_to_text(fo_xml);
        case OutputFormat::Pdf: break;
    }
    return fo_to_pdf(fo_xml);
}

void prepare_output_buffer(void* data, std::size_t bytes) { prepare_bulk(data, bytes); }

std::expected<void, FileConversionError> convert_file(std::string_view input_path,
                                                      std::string_view output_path,
                                                      const InterruptHandler& on_interrupt) {
    // The input is read and checked as UTF-8 whole before anything is converted.
    auto input = read_utf8_file(input_path, on_interrupt);
    if (!input) {
        const FileFailure& failure = input.error();
        if (failure.stopped) return std::unexpected(FileConversionError{file_error::Stopped{}});
        return std::unexpected(FileConversionError{file_error::Read{
            failure_message("read", input_path, failure.text), failure.os_error, os_error_path(failure, input_path)}});
    }
    // The format comes from the output path only; the input's name plays no part.
    auto output = convert_string(output_format_for_path(output_path), *input);
    if (!output) {
        return std::unexpected(FileConversionError{file_error::Convert{std::move(output.error())}});
    }
    // Writing starts only once the whole output exists, so a conversion failure leaves the output
    // file untouched.
    auto written = write_file(output_path, *output, on_interrupt);
    if (!written) {
        const FileFailure& failure = written.error();
        if (failure.stopped) return std::unexpected(FileConversionError{file_error::Stopped{}});
        return std::unexpected(FileConversionError{file_error::Write{
            failure_message("write", output_path, failure.text), failure.os_error, os_error_path(failure, output_path)}});
    }
    return {};
}

ValidationOutcome validate(std::string_view fo_xml) {
    auto nodes = read_node_count(fo_xml);
    // An unreadable document gives valid false, 0 nodes and the error's display text, never an
    // error result.
    if (!nodes) return {false, 0, fmt_conversion_error(nodes.error())};
    return {true, static_cast<std::uint64_t>(*nodes), std::nullopt};
}

PendingException to_runtime_error(ConversionError error) {
    return {PendingException::Kind::RuntimeError, fmt_conversion_error(error)};
}

std::optional<PendingException> to_pending_exception(FileConversionError error) {
    struct Visitor {
        std::optional<PendingException> operator()(file_error::Read& e) const {
            return PendingException{PendingException::Kind::OSError, std::move(e.message), e.os_error, std::move(e.path)};
        }
        std::optional<PendingException> operator()(file_error::Convert& e) const {
            return to_runtime_error(std::move(e.error));
        }
        std::optional<PendingException> operator()(file_error::Write& e) const {
            return PendingException{PendingException::Kind::OSError, std::move(e.message), e.os_error, std::move(e.path)};
        }
        std::optional<PendingException> operator()(file_error::Stopped&) const { return std::nullopt; }
    };
    // The visitor takes each alternative by reference, so message and path are moved out rather
    // than copied.
    return std::visit(Visitor{}, error.value);
}

}  // namespace korvo
