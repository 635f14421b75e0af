// Reading an input file whole, as file conversion does: files of 20 MB and
// 200 MB of document text, the first read (every page of the buffer fresh)
// and the best of several.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "driver/file_io.hpp"

namespace {

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("korvo-bench-read-" + std::to_string(::getpid()) + ".fo");
    for (std::size_t megabytes : {20u, 200u}) {
        {
            const std::string block(1 << 20, 'a');
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            for (std::size_t i = 0; i < megabytes; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
        double first = 0;
        double best = 1e30;
        for (int i = 0; i < 5; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            auto data = korvo::read_utf8_file(file.string());
            const double seconds = seconds_since(t0);
            if (!data || data->size() != megabytes << 20) {
                std::fprintf(stderr, "reading failed\n");
                return 1;
            }
            if (i == 0) first = seconds;
            best = std::min(best, seconds);
        }
        std::printf("read %4zu MB: first %7.1f ms, best %7.1f ms\n", megabytes, first * 1e3, best * 1e3);
    }
    std::filesystem::remove(file);
    return 0;
}
