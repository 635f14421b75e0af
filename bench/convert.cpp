// One conversion of an XSL-FO file through the driver, as the Python module
// runs it but without Python: the baseline that bench/python_layer.py sets the
// module's calls against. Usage: bench_convert FILE pdf|svg|text [OUT]
// Prints "seconds cpu-seconds output-bytes peak-bytes" for the conversion
// call (the peak being the process's largest resident set by its end); OUT
// receives the output, so that it can be compared with the module's.
#include <time.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "driver/driver.hpp"
#include "types/number_format.hpp"

namespace {

double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// "VmHWM" of this process in bytes.
std::uint64_t peak_bytes() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with("VmHWM:")) continue;
        std::uint64_t kb = 0;
        for (char c : line) {
            if (c >= '0' && c <= '9') kb = kb * 10 + static_cast<std::uint64_t>(c - '0');
        }
        return kb * 1024;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace korvo;
    if (argc < 3) {
        std::fputs("usage: bench_convert FILE pdf|svg|text [OUT]\n", stderr);
        return 2;
    }
    const std::string_view name = argv[2];
    const OutputFormat format = name == "svg" ? OutputFormat::Svg : name == "text" ? OutputFormat::Text
                                                                                   : OutputFormat::Pdf;
    // The input is held as the interpreter holds it: read whole into a buffer
    // of its size, copied once (into the str), the read buffer released. The
    // allocator's state (its threshold for fresh mappings follows the
    // largest block released) then matches the module's, and so does the
    // conversion's own speed.
    std::ifstream in(argv[1], std::ios::binary | std::ios::ate);
    std::string read(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(read.data(), static_cast<std::streamsize>(read.size()));
    const std::string text = read;
    read = std::string();

    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = cpu_seconds();
    const Result<std::string> output = convert_string(format, text);
    const double cpu = cpu_seconds() - cpu_start;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::uint64_t peak = peak_bytes();
    if (!output) {
        std::fputs((fmt_conversion_error(output.error()) + "\n").c_str(), stderr);
        return 1;
    }
    if (argc > 3) {
        std::ofstream out(argv[3], std::ios::binary);
        out.write(output->data(), static_cast<std::streamsize>(output->size()));
        if (!out) return 1;
    }
    std::string line;
    append_fixed(line, seconds, 6);
    line += ' ';
    append_fixed(line, cpu, 6);
    line += ' ';
    append_uint(line, output->size());
    line += ' ';
    append_uint(line, peak);
    line += '\n';
    std::fputs(line.c_str(), stdout);
    return 0;
}
