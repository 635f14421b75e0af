// The golden-output check: every output of every fixture is hashed and
// compared with digests.txt, so that a change meant to leave the outputs
// alone shows any byte it changes.
//
//   test_golden              check (what CTest runs)
//   test_golden --update     rewrite digests.txt (only for an intended change)
//   test_golden --write DIR  write every output into DIR, e.g. to diff two builds
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/tree/reader.hpp"
#include "driver/driver.hpp"
#include "golden/area_dump.hpp"
#include "golden/image_trees.hpp"
#include "layout/dispatch/layout.hpp"
#include "layout/engine/layout_engine.hpp"
#include "render/pdf/builder.hpp"
#include "render/pdf/writer.hpp"
#include "render/svg/svg_writer.hpp"
#include "render/text/text_writer.hpp"
#include "support/temp_folder.hpp"

namespace korvo::golden {
namespace {

namespace fs = std::filesystem;

// Both folders come from macros that must be defined when this file is compiled.
const fs::path kGoldenDir = KORVO_GOLDEN_DIR;
const fs::path kDigestFile = kGoldenDir / "digests.txt";
// Where the outputs of a fixture whose digest differs are written.
const fs::path kMismatchDir = KORVO_GOLDEN_OUT;

// The four outputs of a fixture, in this order; the names are the second
// column of digests.txt and the file extensions of written outputs.
struct Output {
    std::string name;
    // The raw output, or "error: " plus the message when the output failed.
    std::string bytes;
};

struct Fixture {
    std::string name;
    std::vector<Output> outputs;
};

// A failed output is hashed as its message, so that the failure is golden too.
std::string or_error(const Result<std::string>& r) {
    return r ? *r : "error: " + fmt_conversion_error(r.error());
}

// Parses and lays out the document once more for the areas output; a failure in either step
// becomes its error text, so it is hashed like any other output.
std::string area_dump_of(const std::string& fo) {
    auto tree = parse_fo_document(fo);
    if (!tree) return "error: " + fmt_conversion_error(tree.error());
    auto areas = layout(new_layout_engine(), *tree);
    if (!areas) return "error: " + fmt_conversion_error(areas.error());
    return dump_area_tree(*areas);
}

std::vector<Fixture> document_fixtures() {
    std::vector<fs::path> files;
    // Only .fo files directly in documents are taken, and each fixture is named after the file's
    // stem.
    for (const auto& entry : fs::directory_iterator(kGoldenDir / "documents")) {
        if (entry.path().extension() == ".fo") files.push_back(entry.path());
    }
    // The directory order is unspecified, so the paths are sorted; this keeps the fixture order,
    // and the line order of an updated digests.txt, the same on every run.
    std::sort(files.begin(), files.end());
    std::vector<Fixture> fixtures;
    for (const fs::path& file : files) {
        const std::string fo = test::read_file(file);
        fixtures.push_back({file.stem().string(),
                            {{"pdf", or_error(convert_string(OutputFormat::Pdf, fo))},
                             {"svg", or_error(convert_string(OutputFormat::Svg, fo))},
                             {"txt", or_error(convert_string(OutputFormat::Text, fo))},
                             {"areas", area_dump_of(fo)}}});
    }
    return fixtures;
}

// The PDF builder with the conversion's configuration, then the writer.
Result<std::string> build_and_write_pdf(const AreaTree& tree) {
    // The default PdfRenderConfig, with build and write kept as two steps because they work on a
    // tree here rather than on FO text.
    Result<PdfDocument> doc = build_pdf_document(tree, PdfRenderConfig{});
    if (!doc) return fail(std::move(doc.error()));
    return write_pdf(*doc);
}

// On failure it sets error and returns no fixtures. The folder sits in an optional so that an
// exception from its constructor can be caught and reported, and it lives until this function
// returns, after every tree has been rendered.
std::vector<Fixture> tree_fixtures(std::string& error) {
    // A folder of its own for the image files, removed when done.
    std::optional<test::TempFolder> dir;
    try {
        dir.emplace();
    } catch (const std::exception& e) {
        error = e.what();
        return {};
    }
    auto trees = image_trees(dir->dir().string());
    if (!trees) {
        error = trees.error();
        return {};
    }
    std::vector<Fixture> fixtures;
    for (const NamedTree& t : *trees) {
        fixtures.push_back({t.name,
                            {{"pdf", or_error(build_and_write_pdf(t.tree))},
                             {"svg", or_error(render_svg(t.tree))},
                             {"txt", render_text(t.tree)},
                             {"areas", dump_area_tree(t.tree)}}});
    }
    return fixtures;
}

// Only tree_fixtures sets error, so the document fixtures are returned even when the image trees
// fail.
std::vector<Fixture> all_fixtures(std::string& error) {
    std::vector<Fixture> fixtures = document_fixtures();
    for (Fixture& f : tree_fixtures(error)) fixtures.push_back(std::move(f));
    return fixtures;
}

using Digests = std::map<std::pair<std::string, std::string>, std::string>;

// Lines are keyed by (fixture, output) and split on whitespace; blank lines and lines starting
// with '#' are skipped. A later duplicate key overwrites an earlier one, and a line with fewer
// than three fields stores empty strings.
Digests read_digests() {
    Digests digests;
    std::istringstream in(test::read_file(kDigestFile));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string fixture, output, digest;
        fields >> fixture >> output >> digest;
        digests[{fixture, output}] = digest;
    }
    return digests;
}

// Written at the top of digests.txt by --update; read_digests skips these lines as comments.
constexpr std::string_view kDigestHeader =
    "# Golden outputs: \"<fixture> <output> <sha256>\" for every output of every fixture.\n"
    "# documents/<fixture>.fo are converted through the driver (pdf, svg, txt) and laid\n"
    "# out (areas: the canonical area-tree dump of area_dump.cpp); the tree-* fixtures\n"
    "# are area trees with images, built in image_trees.cpp. An output that fails is\n"
    "# hashed as \"error: \" followed by the message.\n"
    "# Checked by test_golden in both build configurations and by\n"
    "# tests/python/test_golden.py. After an INTENDED output change only, rewrite with\n"
    "#   build/tests/test_golden --update\n"
    "# and to see what changed, write the outputs of two builds and diff them:\n"
    "#   build/tests/test_golden --write DIR\n";

// "areas" is written as "<fixture>.areas.txt" and the others as "<fixture>.<name>", for example
// "intro.pdf".
std::string file_name(const Fixture& f, const Output& o) {
    return f.name + "." + (o.name == "areas" ? std::string("areas.txt") : o.name);
}

// A failure to create the folder is ignored here and shows up as a failed write. The first failed
// write stops the loop and returns false, so later outputs are not written.
bool write_outputs(const std::vector<Fixture>& fixtures, const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    for (const Fixture& f : fixtures) {
        for (const Output& o : f.outputs) {
            if (!test::write_file(dir / file_name(f, o), o.bytes)) return false;
        }
    }
    return true;
}

// Nothing is written when the image trees fail, so the file never loses their lines. Lines follow
// fixture order, then output order.
int update_digests() {
    std::string error;
    const std::vector<Fixture> fixtures = all_fixtures(error);
    if (!error.empty()) {
        std::cerr << "cannot build the image trees: " << error << "\n";
        return 1;
    }
    std::string text(kDigestHeader);
    for (const Fixture& f : fixtures) {
        for (const Output& o : f.outputs) text += f.name + " " + o.name + " " + sha256_hex(o.bytes) + "\n";
    }
    if (!test::write_file(kDigestFile, text)) {
        std::cerr << "cannot write " << kDigestFile.string() << "\n";
        return 1;
    }
    std::cout << "wrote " << kDigestFile.string() << "\n";
    return 0;
}

// Every output against its digest; the outputs of a fixture with a changed
// output are written out for a diff against another build.
void expect_golden(const std::vector<Fixture>& fixtures, const Digests& digests) {
    for (const Fixture& f : fixtures) {
        std::vector<std::string> changed;
        for (const Output& o : f.outputs) {
            auto it = digests.find({f.name, o.name});
            // A missing digest is reported on its own and does not count as a changed output.
            if (it == digests.end()) {
                ADD_FAILURE() << f.name << " " << o.name << ": no digest in " << kDigestFile.string()
                              << " (a new fixture? run test_golden --update)";
            } else if (it->second != sha256_hex(o.bytes)) {
                changed.push_back(o.name);
            }
        }
        if (changed.empty()) continue;
        std::string list;
        for (const std::string& c : changed) list += " " + c;
        // All four outputs of the fixture are written, not only the changed ones.
        const bool written = write_outputs({f}, kMismatchDir);
        std::string paths;
        for (const Output& o : f.outputs) paths += "\n  " + (kMismatchDir / file_name(f, o)).string();
        ADD_FAILURE() << "fixture " << f.name << ": output changed:" << list << "\nnew outputs"
                      << (written ? "" : " (could not all be written)") << ":" << paths
                      << "\ncompare with the same outputs of a build of main: test_golden --write DIR";
    }
}

// Computed once for the whole run.
const std::vector<Fixture>& fixtures_of_run(std::string& error) {
    static std::string build_error;
    static const std::vector<Fixture> fixtures = all_fixtures(build_error);
    error = build_error;
    return fixtures;
}

TEST(Golden, Outputs) {
    std::string error;
    const std::vector<Fixture>& fixtures = fixtures_of_run(error);
    // EXPECT rather than ASSERT, so the document fixtures are still checked when the image trees
    // fail.
    EXPECT_EQ(error, "") << "the image trees could not be built";
    expect_golden(fixtures, read_digests());
}

// A digest whose fixture is gone would guard nothing.
TEST(Golden, EveryDigestHasAFixture) {
    std::string error;
    const std::vector<Fixture>& fixtures = fixtures_of_run(error);
    // Without the tree fixtures, every tree line in digests.txt would be reported as stale.
    ASSERT_EQ(error, "");
    for (const auto& [key, digest] : read_digests()) {
        const bool known = std::any_of(fixtures.begin(), fixtures.end(), [&](const Fixture& f) {
            return f.name == key.first && std::any_of(f.outputs.begin(), f.outputs.end(),
                                                       [&](const Output& o) { return o.name == key.second; });
        });
        EXPECT_TRUE(known) << "stale line in " << kDigestFile.string() << ": " << key.first << " " << key.second;
    }
}

}  // namespace
}  // namespace korvo::golden

// --update and --write are handled before gtest sees the arguments, so those modes run no tests;
// any other first argument goes to gtest.
int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "--update") return korvo::golden::update_digests();
    if (mode == "--write") {
        if (argc < 3) {
            std::cerr << "usage: test_golden --write DIR\n";
            return 2;
        }
        std::string error;
        const auto fixtures = korvo::golden::all_fixtures(error);
        if (!error.empty()) {
            std::cerr << "cannot build the image trees: " << error << "\n";
            return 1;
        }
        // Writes every output of every fixture into argv[2] and exits with 0 on success or 1 if
        // any write fails.
        return korvo::golden::write_outputs(fixtures, argv[2]) ? 0 : 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    // The digest file is checked only in test mode, where read_digests needs it.
    if (!std::filesystem::exists(korvo::golden::kDigestFile)) {
        std::cerr << "missing " << korvo::golden::kDigestFile.string() << "\n";
        return 1;
    }
    return RUN_ALL_TESTS();
}
