/*
 * Writes the standard security handler's encryption dictionary as one PDF object, taking its
 * values from PdfEncryption. put_hex_entry writes each binary key entry as a hex string, so every
 * byte value survives.
 */
#include "render/pdf/encryption_dictionary.hpp"

#include <string_view>

#include "render/pdf/output.hpp"
#include "render/pdf/syntax.hpp"

namespace korvo {
namespace {

void put_hex_entry(PdfOutput& out, std::string_view key, std::string_view bytes) {
    out.put(key).put(" <");
    append_hex_upper(out.buffer(), bytes);
    out.put(">\n");
}

}  // namespace

void write_encryption_dictionary(PdfOutput& out, const PdfEncryption& e, std::uint64_t number) {
    out.begin_object(number, true);
    out.put("<<\n/Filter /Standard\n");
    // The AES form is fixed at version 5, revision 6, and leaves e.v, e.r and e.length unused.
    if (e.aes) {
        out.put("/V 5\n/R 6\n/Length 256\n");
    } else {
        out.put("/V ").put_uint(e.v).put("\n/R ").put_uint(e.r).put("\n/Length ").put_uint(e.length).put("\n");
    }
    out.put("/P ").put_int(e.p).put("\n");
    put_hex_entry(out, "/O", e.o);
    put_hex_entry(out, "/U", e.u);
    if (e.aes) {
        if (e.oe) put_hex_entry(out, "/OE", *e.oe);
        if (e.ue) put_hex_entry(out, "/UE", *e.ue);
        if (e.perms) put_hex_entry(out, "/Perms", *e.perms);
        // The crypt filter's /Length counts bytes, so 32 here matches the 256 bits above.
        out.put("/CF <<\n  /StdCF <<\n    /AuthEvent /DocOpen\n    /CFM /AESV3\n    /Length 32\n  >>\n>>\n");
        out.put("/StmF /StdCF\n/StrF /StdCF\n");
    }
    out.put(">>\n");
    out.end_object();
}

}  // namespace korvo
