// Page-master names crafted against the unkeyed std::hash set beside
// ordinary names: two generated documents, each with 32,768 simple-page-
// masters whose names have the same length (240 letters and digits) and a
// few page-sequences that refer to them, validated and converted to text
// alternately. The crafted names share one std::hash value; a table keyed by
// it would turn every insertion and lookup into a walk of all the others.
// Usage: bench_page_masters [--stages K] [--runs N] [--write DIR]
// (2^K names of 16 * K bytes, 15 by default; DIR receives both documents).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/driver.hpp"
#include "support/colliding_names.hpp"
#include "types/number_format.hpp"

namespace {

using namespace korvo;

std::string document(const std::vector<std::string>& names) {
    std::string d = R"(<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format"><fo:layout-master-set>)";
    d += '\n';
    for (const std::string& name : names) {
        d += R"(<fo:simple-page-master master-name=")";
        d += name;
        d += R"(" page-width="300pt"/>)";
        d += '\n';
    }
    d += "</fo:layout-master-set>\n";
    constexpr std::size_t kSequences = 16;
    for (std::size_t s = 0; s < kSequences; ++s) {
        d += R"(<fo:page-sequence master-reference=")";
        d += names[(s * 7919) % names.size()];
        d += R"("><fo:flow flow-name="xsl-region-body"><fo:block>Page )";
        append_uint(d, s + 1);
        d += "</fo:block></fo:flow></fo:page-sequence>\n";
    }
    d += "</fo:root>\n";
    return d;
}

// Names as long as the crafted ones, told apart by their number.
std::vector<std::string> ordinary_names(std::size_t count, std::size_t length) {
    std::vector<std::string> names;
    names.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string name = "master";
        append_uint(name, i);
        name.resize(length, 'x');
        names.push_back(std::move(name));
    }
    return names;
}

double seconds_of(auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string seconds_text(double s) {
    std::string out;
    append_fixed(out, s, 3);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned stages = 15;
    int runs = 3;
    std::string write_dir;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        if (option == "--stages") stages = static_cast<unsigned>(std::atoi(argv[i + 1]));
        else if (option == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--write") write_dir = argv[i + 1];
    }
    if (stages < 1 || stages > 20) {
        std::fputs("usage: bench_page_masters [--stages 1..20] [--runs N] [--write DIR]\n", stderr);
        return 2;
    }

    const std::vector<std::string> crafted = test::names_sharing_one_std_hash(stages);
    struct Case {
        const char* label;
        std::string doc;
        std::vector<double> validate;
        std::vector<double> text;
    };
    Case cases[] = {
        {"ordinary names", document(ordinary_names(crafted.size(), crafted[0].size())), {}, {}},
        {"crafted names", document(crafted), {}, {}},
    };
    if (!write_dir.empty()) {
        for (const Case& c : cases) {
            std::ofstream out(write_dir + (c.label[0] == 'o' ? "/ordinary.fo" : "/crafted.fo"), std::ios::binary);
            out << c.doc;
        }
    }

    for (int r = 0; r < runs; ++r) {
        for (Case& c : cases) {
            ValidationOutcome outcome;
            c.validate.push_back(seconds_of([&] { outcome = validate(c.doc); }));
            Result<std::string> text;
            c.text.push_back(seconds_of([&] { text = convert_string(OutputFormat::Text, c.doc); }));
            if (!outcome.valid || !text) {
                std::fputs("the document did not convert\n", stderr);
                return 1;
            }
        }
    }

    std::string out = "masters ";
    append_uint(out, crafted.size());
    out += ", median of ";
    append_uint(out, static_cast<std::uint64_t>(runs));
    out += " runs\n";
    for (const Case& c : cases) {
        std::string line = c.label;
        line.resize(16, ' ');
        line += " document ";
        append_fixed(line, static_cast<double>(c.doc.size()) / 1e6, 1);
        line += " MB  validate " + seconds_text(median(c.validate)) + " s  text " + seconds_text(median(c.text)) +
                " s\n";
        out += line;
    }
    std::fputs(out.c_str(), stdout);
    return 0;
}
