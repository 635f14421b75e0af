// The driver's own rules: output format by extension, file reading and
// writing, validation verdicts and the exceptions failures become.
//
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <type_traits>
#include <unistd.h>

#include "driver/driver.hpp"
#include "driver/file_io.hpp"
#include "support/temp_folder.hpp"

namespace korvo {
namespace {

using namespace std::literals;

// A document that no reader accepts: an element of the XSL-FO namespace that
// is not a formatting object.
constexpr std::string_view kUnreadable =
    R"(<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format"><fo:bad/></fo:root>)";
// A document without any formatting object: empty text, no pages, no nodes.
constexpr std::string_view kNoFormattingObjects = "<doc/>";
// A minimal readable document: one A4 master with a body region and one page-sequence whose flow
// holds a single block with the text "Hello". The later tests rely on its single page, its text
// output "Hello\n" and its eight nodes.
constexpr std::string_view kDocument =
    R"(<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format">)"
    R"(<fo:layout-master-set><fo:simple-page-master master-name="A4">)"
    R"(<fo:region-body/></fo:simple-page-master></fo:layout-master-set>)"
    R"(<fo:page-sequence master-reference="A4"><fo:flow flow-name="xsl-region-body">)"
    R"(<fo:block>Hello</fo:block></fo:flow></fo:page-sequence></fo:root>)";

// The rule these cases pin down: only the last path component counts, and separators at the end
// are dropped. Its extension is the text after its last dot, unless that dot is the component's
// first character. "svg" selects Svg and "txt" selects Text, compared case-sensitively; every
// other extension, an empty one or none falls back to Pdf.
TEST(OutputFormatForPath, ExtensionOfTheLastComponent) {
    struct Case {
        std::string_view path;
        OutputFormat format;
    };
    // Worked cases: in "..svg" the last dot sits at index 1, so the extension is "svg". "x.svg/.."
    // ends in the component "..", which has no extension. "out.svg " keeps its trailing space in
    // the extension, so it gives Pdf. The sv literal keeps the NUL inside "out.s\0vg", which a
    // plain string literal would cut off at the NUL.
    const Case cases[] = {
        {"out.svg", OutputFormat::Svg},
        {"notes.txt", OutputFormat::Text},
        {"/tmp/dir/notes.txt", OutputFormat::Text},
        {"out.SVG", OutputFormat::Pdf},  // case-sensitive
        {"out.TXT", OutputFormat::Pdf},
        {"out.Svg", OutputFormat::Pdf},
        {"out", OutputFormat::Pdf},
        {"out.pdf", OutputFormat::Pdf},
        {"out.html", OutputFormat::Pdf},
        {"out.", OutputFormat::Pdf},  // empty extension
        {"dir/.svg", OutputFormat::Pdf},  // a leading dot starts no extension
        {".txt", OutputFormat::Pdf},
        {"..svg", OutputFormat::Svg},  // the last dot is not the first character
        {"archive.tar.svg", OutputFormat::Svg},  // the last dot counts
        {"out.svg.pdf", OutputFormat::Pdf},
        {"a.svg/b", OutputFormat::Pdf},  // only the last component
        {"dir.txt/out", OutputFormat::Pdf},
        {"out.svg/", OutputFormat::Svg},  // separators at the end are ignored
        {"out.txt///", OutputFormat::Text},
        {"", OutputFormat::Pdf},
        {"/", OutputFormat::Pdf},
        {"//", OutputFormat::Pdf},
        {"..", OutputFormat::Pdf},
        {"x.svg/..", OutputFormat::Pdf},
        {"x.svg/../", OutputFormat::Pdf},
        {"x.svg/.", OutputFormat::Pdf},
        {"out.svg ", OutputFormat::Pdf},
        {"out.s\0vg"sv, OutputFormat::Pdf},
    };
    // Streaming the path lets a failing case be identified in the test output.
    for (const Case& c : cases) {
        EXPECT_EQ(output_format_for_path(c.path), c.format) << "path \"" << c.path << '"';
    }
}

// Builds on the temporary-folder fixture, whose path, write and read calls the tests below use to
// place, fill and inspect files.
class FileConversion : public test::TempFolderTest {
protected:
    static bool exists(const std::string& file) { return std::filesystem::exists(file); }

    // A Read or Write failure; fails the test for anything else.
    template <class Variant>
    static Variant failure_of(const std::expected<void, FileConversionError>& result) {
        // On success or on a wrong variant, a non-fatal failure is recorded and a
        // default-constructed variant is returned. This lets the caller's remaining expectations
        // still run, against empty fields.
        if (result) {
            ADD_FAILURE() << "conversion succeeded";
            return {};
        }
        if (!std::holds_alternative<Variant>(result.error().value)) {
            ADD_FAILURE() << "another failure variant";
            return {};
        }
        return std::get<Variant>(result.error().value);
    }
    // Its message, error number and path: the path as passed where the
    // system reported the error.
    template <class Variant>
    static void expect_failure(const std::expected<void, FileConversionError>& result, const std::string& path,
                               const std::string& cause, int os_error) {
        const Variant failure = failure_of<Variant>(result);
        // The verb follows the variant: "read " for Read, "write " for anything else. For example,
        // a missing input expects "Failed to read <path>: No such file or directory (os error 2)".
        const std::string what = std::is_same_v<Variant, file_error::Read> ? "read " : "write ";
        EXPECT_EQ(failure.message, "Failed to " + what + path + ": " + cause);
        EXPECT_EQ(failure.os_error, os_error) << cause;
        // A failure with error number 0, such as invalid UTF-8 or a NUL in the name, must carry an
        // empty path. Only errors that the system reported keep the path.
        EXPECT_EQ(failure.path, os_error != 0 ? path : "") << cause;
    }
};

// Every output comes from the same input file, and its bytes must equal convert_string for the
// format that its name selects. The last check shows that the input is never changed.
TEST_F(FileConversion, WritesTheSequenceThatTheExtensionSelects) {
    struct Case {
        std::string_view name;
        OutputFormat format;
    };
    const Case cases[] = {
        {"out.pdf", OutputFormat::Pdf},
        {"out.SVG", OutputFormat::Pdf},
        {"out", OutputFormat::Pdf},
        {"out.svg", OutputFormat::Svg},
        {"archive.tar.svg", OutputFormat::Svg},
        {"notes.txt", OutputFormat::Text},
    };
    const std::string input = path("in.fo");
    write(input, kDocument);
    for (const Case& c : cases) {
        const std::string output = path(c.name);
        ASSERT_TRUE(convert_file(input, output)) << c.name;
        auto expected = convert_string(c.format, kDocument);
        ASSERT_TRUE(expected);
        EXPECT_EQ(read(output), *expected) << c.name;
    }
    EXPECT_EQ(read(input), kDocument);
}

TEST_F(FileConversion, ReplacesAnExistingOutput) {
    const std::string input = path("in.fo");
    const std::string output = path("out.pdf");
    write(input, kDocument);
    // The old content, 100000 bytes, is longer than the new PDF. Comparing the whole file shows
    // that it was truncated, not just overwritten at its start.
    write(output, std::string(100000, 'x'));
    ASSERT_TRUE(convert_file(input, output));
    EXPECT_EQ(read(output), *fo_to_pdf(kDocument));
}

TEST_F(FileConversion, EmptyOutputCreatesAndTruncatesToLengthZero) {
    const std::string input = path("in.fo");
    write(input, kNoFormattingObjects);
    // Precondition of this test: the text conversion of a document without formatting objects is
    // empty, so both outputs must end at length zero.
    ASSERT_EQ(*convert_string(OutputFormat::Text, kNoFormattingObjects), "");

    const std::string fresh = path("fresh.txt");
    ASSERT_TRUE(convert_file(input, fresh));
    EXPECT_TRUE(exists(fresh));
    EXPECT_EQ(std::filesystem::file_size(fresh), 0u);

    const std::string old = path("old.txt");
    write(old, "old content");
    ASSERT_TRUE(convert_file(input, old));
    EXPECT_EQ(std::filesystem::file_size(old), 0u);
}

TEST_F(FileConversion, NewOutputGetsMode0666UnderTheUmask) {
    const std::string input = path("in.fo");
    write(input, kDocument);
    for (mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
        const std::string output = path("out-" + std::to_string(mask) + ".pdf");
        // The previous umask is restored before any assertion, so a failing case cannot leave it
        // changed. Expected bits: mask 022 gives 0644, and 077 gives 0600.
        mode_t previous = ::umask(mask);
        auto result = convert_file(input, output);
        ::umask(previous);
        ASSERT_TRUE(result);
        struct stat info {};
        ASSERT_EQ(::stat(output.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << "umask " << mask;
    }
}

TEST_F(FileConversion, ReadsLargeInputsWhole) {
    // Larger than any read chunk, with a size the system reports.
    std::string big(kDocument);
    // The filler of 3 MiB plus 17 'a' goes just before "Hello", inside the block's text. The
    // document stays readable, and the text output grows by the same characters.
    big.insert(big.find("Hello"), std::string(3 * 1024 * 1024 + 17, 'a'));
    const std::string input = path("big.fo");
    const std::string output = path("big.txt");
    write(input, big);
    ASSERT_TRUE(convert_file(input, output));
    EXPECT_EQ(read(output), *convert_string(OutputFormat::Text, big));
}

TEST_F(FileConversion, ReadsInputsWithoutAReportedSize) {
    std::string big(kDocument);
    big.insert(big.find("Hello"), std::string(200 * 1024 + 3, 'b'));
    const std::string fifo = path("in.fifo");
    // A FIFO reports no size, so the input must be read until end of file. The writer runs in its
    // own thread because opening a FIFO for reading waits for a writer. It is joined before any
    // assertion.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] { write(fifo, big); });
    const std::string output = path("out.txt");
    auto result = convert_file(fifo, output);
    writer.join();
    ASSERT_TRUE(result);
    EXPECT_EQ(read(output), *convert_string(OutputFormat::Text, big));
}

TEST_F(FileConversion, MissingInput) {
    const std::string input = path("missing.fo");
    const std::string output = path("out.pdf");
    expect_failure<file_error::Read>(convert_file(input, output), input, "No such file or directory (os error 2)",
                                     ENOENT);
    // The read fails before any output is made, so no file appears.
    EXPECT_FALSE(exists(output));
}

TEST_F(FileConversion, ReadFailuresLeaveTheOutputUntouched) {
    const std::string latin1 = path("latin1.fo");
    // Three inputs that are not valid UTF-8, as their names describe: a Latin-1 byte, an encoded
    // surrogate, and a sequence cut short at the end of the file. None of them reports a system
    // error number.
    write(latin1, "<doc>caf\xe9</doc>");
    const std::string surrogate = path("surrogate.fo");
    write(surrogate, "<doc>\xed\xa0\x80</doc>");
    const std::string truncated = path("truncated.fo");
    write(truncated, "<doc>\xe2\x82");
    const std::string folder = path("folder");
    std::filesystem::create_directory(folder);
    struct Case {
        std::string input;
        std::string cause;
        int os_error;
    };
    // The s literal keeps the NUL inside the NUL-name case's path. Its error number 0 means that
    // its expected path field is empty.
    const Case cases[] = {
        {latin1, "stream did not contain valid UTF-8", 0},
        {surrogate, "stream did not contain valid UTF-8", 0},
        {truncated, "stream did not contain valid UTF-8", 0},
        {folder, "Is a directory (os error 21)", EISDIR},
        {path("in\0.fo"s), "file name contained an unexpected NUL byte", 0},
        {path("missing/in.fo"), "No such file or directory (os error 2)", ENOENT},
    };
    const std::string output = path("out.pdf");
    // The output holds known content before every case, so any truncation or write caused by a
    // failed read would show.
    write(output, "old output");
    for (const Case& c : cases) {
        // The path appears exactly as passed, NUL included.
        expect_failure<file_error::Read>(convert_file(c.input, output), c.input, c.cause, c.os_error);
        EXPECT_EQ(read(output), "old output");
    }
}

// kUnreadable fails to convert. Its Convert error must format like convert_string's error for the
// format that the output name selects. An existing output keeps its content, and no new output is
// created.
TEST_F(FileConversion, FailedConversionLeavesTheOutputUntouched) {
    const std::string input = path("in.fo");
    write(input, kUnreadable);
    const std::string existing = path("existing.svg");
    write(existing, "old output");
    for (const std::string& output : {existing, path("new.pdf"), path("new.txt")}) {
        auto result = convert_file(input, output);
        ASSERT_FALSE(result);
        ASSERT_TRUE(std::holds_alternative<file_error::Convert>(result.error().value));
        EXPECT_EQ(fmt_conversion_error(std::get<file_error::Convert>(result.error().value).error),
                  fmt_conversion_error(convert_string(output_format_for_path(output), kUnreadable).error()));
    }
    EXPECT_EQ(read(existing), "old output");
    EXPECT_FALSE(exists(path("new.pdf")));
    EXPECT_FALSE(exists(path("new.txt")));
    EXPECT_EQ(read(input), kUnreadable);
}

TEST_F(FileConversion, WriteFailures) {
    const std::string input = path("in.fo");
    write(input, kDocument);
    const std::string folder = path("folder.pdf");
    std::filesystem::create_directory(folder);
    write(path("file"), "a file");
    struct Case {
        std::string output;
        std::string cause;
        int os_error;
    };
    // Every case names the output as passed. /dev/full opens, but each write to it fails with
    // ENOSPC.
    const Case cases[] = {
        {folder, "Is a directory (os error 21)", EISDIR},
        {path("missing/out.pdf"), "No such file or directory (os error 2)", ENOENT},
        {path("file/out.pdf"), "Not a directory (os error 20)", ENOTDIR},
        {path("out\0.pdf"s), "file name contained an unexpected NUL byte", 0},
        // Opens, then every write fails.
        {"/dev/full", "No space left on device (os error 28)", ENOSPC},
    };
    for (const Case& c : cases) {
        expect_failure<file_error::Write>(convert_file(input, c.output), c.output, c.cause, c.os_error);
    }
    // The part of the NUL case's name before the NUL would be "out" in this folder. Its absence
    // shows that the name was refused whole, not cut at the NUL.
    EXPECT_FALSE(exists(path("out")));  // nothing made of the path before its NUL
    EXPECT_EQ(read(input), kDocument);
}

// The text is the system's description followed by "(os error N)". An unassigned number such as
// 9999 is described as "Unknown error 9999".
TEST(OsErrorText, DescriptionAndNumber) {
    EXPECT_EQ(os_error_text(ENOENT), "No such file or directory (os error 2)");
    EXPECT_EQ(os_error_text(EACCES), "Permission denied (os error 13)");
    EXPECT_EQ(os_error_text(9999), "Unknown error 9999 (os error 9999)");
}

// A document without formatting objects is valid with zero nodes. An unreadable one is invalid,
// counts zero nodes and carries the same formatted message as its PDF conversion's error.
TEST(Validate, Verdicts) {
    EXPECT_EQ(validate(kNoFormattingObjects), (ValidationOutcome{true, 0, std::nullopt}));

    auto failure = fo_to_pdf(kUnreadable);
    ASSERT_FALSE(failure);
    EXPECT_EQ(validate(kUnreadable), (ValidationOutcome{false, 0, fmt_conversion_error(failure.error())}));

    ValidationOutcome readable = validate(kDocument);
    EXPECT_TRUE(readable.valid);
    EXPECT_GT(readable.nodes, 0u);
    EXPECT_EQ(readable.error, std::nullopt);
}

// Conversion errors become RuntimeError with their formatted message. Read and Write failures
// become OSError and keep the error number and path when these are set. Stopped maps to no
// exception at all.
TEST(PendingExceptions, KindAndMessage) {
    using Kind = PendingException::Kind;
    EXPECT_EQ(to_runtime_error(ConversionError::other("Unknown image format")),
              (PendingException{Kind::RuntimeError, "Unknown image format"}));
    // A MissingAttribute formats as "Missing required attribute <attribute> on element <element>",
    // so the element given first appears last in the message.
    EXPECT_EQ(to_runtime_error({err::MissingAttribute{"conditional-page-master-reference", "master-reference"}}),
              (PendingException{Kind::RuntimeError,
                                "Missing required attribute master-reference on element "
                                "conditional-page-master-reference"}));
    EXPECT_EQ(to_pending_exception({file_error::Read{"Failed to read a: b"}}),
              (PendingException{Kind::OSError, "Failed to read a: b"}));
    EXPECT_EQ(to_pending_exception({file_error::Write{"Failed to write a: b"}}),
              (PendingException{Kind::OSError, "Failed to write a: b"}));
    // An error that the system reported keeps its number and path.
    EXPECT_EQ(to_pending_exception({file_error::Read{"Failed to read a: c", ENOENT, "a"}}),
              (PendingException{Kind::OSError, "Failed to read a: c", ENOENT, "a"}));
    EXPECT_EQ(to_pending_exception({file_error::Write{"Failed to write a: c", EACCES, "a"}}),
              (PendingException{Kind::OSError, "Failed to write a: c", EACCES, "a"}));
    EXPECT_EQ(to_pending_exception({file_error::Convert{ConversionError::other("Unknown image format")}}),
              (PendingException{Kind::RuntimeError, "Unknown image format"}));
    // The host raises its own signal handler's error.
    EXPECT_EQ(to_pending_exception({file_error::Stopped{}}), std::nullopt);
}

// The PDF sequence's output starts with the PDF header and is the same as convert_string's output
// for Pdf.
TEST(ConversionSequences, PdfIsAPdfFile) {
    auto pdf = fo_to_pdf(kDocument);
    ASSERT_TRUE(pdf);
    EXPECT_TRUE(pdf->starts_with("%PDF-"));
    EXPECT_EQ(*convert_string(OutputFormat::Pdf, kDocument), *pdf);
}

// Exact outputs of the real stages: a PDF 1.4 file with one page that draws "Hello". The text
// output is "Hello\n". An empty SVG root comes from a document without formatting objects, and the
// unknown element's error names it.
TEST(Sequences, RealStages) {
    Result<std::string> pdf = fo_to_pdf(kDocument);
    ASSERT_TRUE(pdf);
    EXPECT_TRUE(pdf->starts_with("%PDF-1.4\n"));
    EXPECT_NE(pdf->find("/Count 1\n"), std::string::npos);
    EXPECT_NE(pdf->find("(Hello) Tj"), std::string::npos);
    EXPECT_EQ(*convert_string(OutputFormat::Text, kDocument), "Hello\n");
    EXPECT_EQ(*convert_string(OutputFormat::Svg, kNoFormattingObjects),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    EXPECT_EQ(fmt_conversion_error(fo_to_pdf(kUnreadable).error()), "Invalid element: Unknown FO element: bad");
    // The count is eight: root, layout-master-set, simple-page-master, region-body, page-sequence,
    // flow, block, and the text node holding "Hello".
    EXPECT_EQ(validate(kDocument).nodes, 8u);  // root, masters, master, region, sequence, flow, block, text
}

}  // namespace
}  // namespace korvo
