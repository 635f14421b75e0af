// Throughput of write_pdf: many pages with sizeable content streams, in the
// clear and with AES-256 and RC4 encryption.
#include <chrono>
#include <cstdio>
#include <string>

#include "render/pdf/writer.hpp"

using namespace korvo;

namespace {

PdfDocument make_document(int pages, std::size_t content_size) {
    PdfDocument doc;
    std::string content;
    while (content.size() < content_size) content += "BT\n/F1 12 Tf\n72 720 Td\n(Some text on the page) Tj\nET\n";
    for (int i = 0; i < pages; ++i) {
        PdfPage page;
        page.width = 595276;
        page.height = 841890;
        // Every page carries a copy of the same content and one external link.
        page.content = content;
        page.links.push_back(PdfLink{LinkTarget{LinkTarget::External{"https://example.org/"}}, {1, 2, 3, 4}});
        doc.pages.push_back(std::move(page));
    }
    return doc;
}

void run(const char* label, const PdfDocument& doc) {
    const int rounds = 5;
    std::size_t bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        auto pdf = write_pdf(doc);
        if (!pdf) {
            std::printf("%s: failed\n", label);
            return;
        }
        bytes = pdf->size();
    }
    // Seconds per write are the wall time of the five rounds divided by five. MB/s is the last
    // output size over that time.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
    std::printf("%-6s %zu bytes in %.2f ms (%.0f MB/s)\n", label, bytes, seconds * 1e3, bytes / seconds / 1e6);
}

}  // namespace

int main() {
    PdfDocument doc = make_document(2000, 16384);
    run("clear", doc);
    PdfEncryption aes;
    aes.aes = true;
    aes.key = std::string(32, 'k');
    // The same pages are written again under each encryption, so the three lines differ only in
    // their encryption settings.
    doc.encryption = aes;
    run("aes", doc);
    PdfEncryption rc4;
    rc4.key = std::string(16, 'k');
    rc4.v = 2;
    rc4.r = 3;
    rc4.length = 128;
    doc.encryption = rc4;
    run("rc4", doc);
    return 0;
}
