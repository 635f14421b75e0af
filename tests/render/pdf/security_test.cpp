/*
 * Tests the standard-security side of the PDF writer: the RC4 routine, the encryption dictionary
 * in its AES and RC4 forms, and the encryption of each stream and string in indirect objects. Each
 * test fills a PdfEncryption by hand through aes_model or rc4_model, writes the document and finds
 * objects through object_text. AES checks rebuild the expected vector and decrypt with aes_open.
 * RC4 checks derive the object key again through PdfCipher::rc4_object_key and run rc4_crypt a
 * second time. Object numbers in the assertions follow the writer's numbering order, which the
 * comments beside each test spell out.
 */
#include "render/pdf/encryption_dictionary.hpp"

#include <gtest/gtest.h>

#include <string>

#include "pdf_test_support.hpp"
#include "render/pdf/cipher.hpp"
#include "render/pdf/crypto.hpp"
#include "render/pdf/syntax.hpp"
#include "render/pdf/writer.hpp"
#include "types/error.hpp"

namespace korvo {
namespace {

using pdftest::must_write;
using pdftest::object_text;

// Gives n bytes counting up from `first`, e.g. bytes_of(0x41, 3) is "ABC".
std::string bytes_of(int first, std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(first + static_cast<int>(i));
    return s;
}

std::string hex_decode(std::string_view hex) {
    // Reads only digits and upper-case letters, which is the form the writer's hex strings take in
    // these tests.
    auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
    std::string out;
    // The loop needs both digits of a pair, so an odd trailing digit is dropped.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(nibble(hex[i]) * 16 + nibble(hex[i + 1]));
    return out;
}

// Spelled out rather than taken from types/byte_order.hpp: it computes the
// expected IV material, which the cipher builds with that helper.
std::string le32(std::uint32_t v) {
    std::string s;
    // Least significant byte first, so 6 becomes the bytes 06 00 00 00.
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// The data of the stream of `object` as written.
std::string stream_data(const std::string& pdf, std::uint64_t object) {
    const std::string text = object_text(pdf, object);
    // Adding 8 skips the "\nstream\n" marker itself, and rfind takes the last "\nendstream\n", so
    // stream bytes that happen to contain that text stay in the data.
    const auto begin = text.find("\nstream\n") + 8;
    const auto end = text.rfind("\nendstream\n");
    return text.substr(begin, end - begin);
}

// The bytes of the hexadecimal string after `key` in `object`.
std::string hex_string_after(const std::string& pdf, std::uint64_t object, const std::string& key) {
    const std::string text = object_text(pdf, object);
    const auto at = text.find(key + " <");
    // A sentinel string turns a missing key into a readable mismatch in the EXPECT_EQ message
    // rather than a bad substr.
    if (at == std::string::npos) return "(missing)";
    // Steps past the key, the space and the '<'.
    const auto begin = at + key.size() + 2;
    return hex_decode(text.substr(begin, text.find('>', begin) - begin));
}

std::string aes_open(const std::string& key, const std::string& blob) {
    // The blob holds a 16-byte vector followed by the ciphertext, and only the first 32 key bytes
    // are used. A failed decryption yields the "(bad padding)" sentinel, so the EXPECT_EQ that
    // follows fails with a clear message.
    auto plain = crypto::aes_cbc_decrypt(key.substr(0, 32), blob.substr(0, 16), blob.substr(16), true);
    return plain ? *plain : "(bad padding)";
}

PdfEncryption aes_model() {
    PdfEncryption e;
    e.aes = true;
    e.key = bytes_of(1, 40);  // bytes past 32 are ignored
    e.o = "O";
    // Holds a zero byte and 0xFF, so the test shows that binary values come out as hex, here
    // <00FF>.
    e.u = std::string("\x00\xFF", 2);
    e.oe = "oe";
    e.ue = "ue";
    e.perms = "pm";
    e.p = -4;
    e.v = 9;  // not written in this variant
    // In AesVariant, /R and /Length come out as 6 and 256 whatever these fields hold.
    e.r = 9;
    e.length = 9;
    return e;
}

PdfEncryption rc4_model(std::size_t key_size) {
    PdfEncryption e;
    e.key = bytes_of(0x41, key_size);
    e.o = "o";
    e.u = "u";
    // Rc4Variant shows no /OE, so the RC4 form leaves this field out.
    e.oe = "never";
    e.p = -3904;
    e.v = 2;
    e.r = 3;
    e.length = 128;
    return e;
}

TEST(Rc4, PublishedTestVectors) {
    EXPECT_EQ(hex_encode_upper(rc4_crypt("Key", "Plaintext")), "BBF316E8D940AF0AD3");
    EXPECT_EQ(hex_encode_upper(rc4_crypt("Wiki", "pedia")), "1021BF0420");
    EXPECT_EQ(hex_encode_upper(rc4_crypt("Secret", "Attack at dawn")), "459448701A190F4FA514250A38D4");
    EXPECT_EQ(rc4_crypt("Key", rc4_crypt("Key", "round trip")), "round trip");
}

TEST(EncryptionDictionary, AesVariant) {
    PdfDocument doc;
    doc.encryption = aes_model();
    const std::string pdf = must_write(doc);
    // With no pages or outlines, the encryption dictionary is object 4. Each byte-string field is
    // written in hex, and the crypt filter is fixed as AESV3 with a length of 32.
    EXPECT_EQ(object_text(pdf, 4),
              "4 0 obj\n<<\n/Filter /Standard\n/V 5\n/R 6\n/Length 256\n/P -4\n/O <4F>\n/U <00FF>\n"
              "/OE <6F65>\n/UE <7565>\n/Perms <706D>\n"
              "/CF <<\n  /StdCF <<\n    /AuthEvent /DocOpen\n    /CFM /AESV3\n    /Length 32\n  >>\n>>\n"
              "/StmF /StdCF\n/StrF /StdCF\n>>\nendobj\n");
    // The trailer places /Encrypt between /Root and /Info.
    EXPECT_NE(pdf.find("/Root 1 0 R\n/Encrypt 4 0 R\n/Info <<"), std::string::npos);
}

TEST(EncryptionDictionary, AesVariantWithoutKeyEntries) {
    PdfDocument doc;
    doc.encryption = aes_model();
    doc.encryption->oe.reset();
    doc.encryption->ue.reset();
    doc.encryption->perms.reset();
    auto pdf = write_pdf(doc);
    ASSERT_TRUE(pdf);
    // With oe, ue and perms reset, /U is followed directly by /CF, so the optional entries are
    // omitted rather than written empty.
    EXPECT_NE(object_text(*pdf, 4).find("/U <00FF>\n/CF <<\n"), std::string::npos);
}

TEST(EncryptionDictionary, Rc4Variant) {
    PdfDocument doc;
    // The empty outline root takes object 4, which pushes the encryption dictionary to 5.
    doc.outlines.emplace();
    doc.encryption = rc4_model(16);
    const std::string pdf = must_write(doc);
    // After the outline root (4).
    EXPECT_EQ(object_text(pdf, 5),
              "5 0 obj\n<<\n/Filter /Standard\n/V 2\n/R 3\n/Length 128\n/P -3904\n/O <6F>\n/U <75>\n"
              ">>\nendobj\n");
    EXPECT_NE(pdf.find("/Encrypt 5 0 R\n"), std::string::npos);
}

TEST(AesEncryption, ShortKeyIsRefused) {
    PdfDocument doc;
    doc.encryption = aes_model();
    // One byte short of the 32 that AES-256 needs.
    doc.encryption->key = bytes_of(1, 31);
    auto pdf = write_pdf(doc);
    ASSERT_FALSE(pdf);
    EXPECT_TRUE(pdf.error().is<err::Other>());
    EXPECT_EQ(fmt_conversion_error(pdf.error()),
              "AES-256 encryption needs a key of at least 32 bytes");
}

TEST(AesEncryption, StreamLengthsAndVectors) {
    struct Case {
        std::size_t plain;
        std::size_t written;
    };
    // The written size is a 16-byte vector plus the padded ciphertext. Plain 0 gives 16 + 16 = 32,
    // and 16 gives 16 + 32 = 48 because a full block still gains a block of padding. Plain 100
    // gives 16 + 112 = 128.
    const Case cases[] = {{0, 32}, {1, 32}, {15, 32}, {16, 48}, {17, 48}, {100, 128}};
    for (const auto& c : cases) {
        PdfDocument doc;
        doc.encryption = aes_model();
        PdfPage page;
        page.content = std::string(c.plain, 'q');
        doc.pages.push_back(page);
        const std::string pdf = must_write(doc);
        // Encryption 4, page 5, content 6.
        const std::string data = stream_data(pdf, 6);
        EXPECT_EQ(data.size(), c.written) << c.plain;
        // /Length counts the encrypted bytes, not the plain content.
        EXPECT_NE(object_text(pdf, 6).find("/Length " + std::to_string(c.written) + "\n"), std::string::npos);
        const std::string key = doc.encryption->key.substr(0, 32);
        // The expected vector is the first 16 bytes of SHA-256 over the 32-byte key followed by
        // object number 6 in little-endian order.
        auto iv = crypto::digest(crypto::Digest::Sha256, key + le32(6));
        ASSERT_TRUE(iv);
        EXPECT_EQ(data.substr(0, 16), iv->substr(0, 16));
        EXPECT_EQ(aes_open(key, data), page.content);
    }
}

TEST(AesEncryption, ReproducibleWithDistinctVectorsPerObject) {
    PdfDocument doc;
    doc.encryption = aes_model();
    PdfPage page;
    page.content = "same";
    doc.pages = {page, page};
    auto first = write_pdf(doc);
    auto second = write_pdf(doc);
    ASSERT_TRUE(first && second);
    // Two writes must match byte for byte, so no random vectors are used. The differing vectors
    // for contents 6 and 8 (pages 5, 7) show that the vector depends on the object.
    EXPECT_EQ(*first, *second);
    EXPECT_NE(stream_data(*first, 6).substr(0, 16), stream_data(*first, 8).substr(0, 16));
}

TEST(AesEncryption, StringsOfOneObjectGetDistinctVectors) {
    PdfDocument doc;
    doc.encryption = aes_model();
    // PdfA1B adds metadata (5) and an output intent (6) carrying two strings.
    doc.conformance = PdfConformance::PdfA1B;  // output intent: two strings in one object
    auto pdf = write_pdf(doc);
    ASSERT_TRUE(pdf);
    // Encryption 4, metadata 5, output intent 6.
    const std::string id = hex_string_after(*pdf, 6, "/OutputConditionIdentifier");
    const std::string registry = hex_string_after(*pdf, 6, "/RegistryName");
    const std::string key = doc.encryption->key.substr(0, 32);
    EXPECT_EQ(aes_open(key, id), "sRGB");
    EXPECT_EQ(aes_open(key, registry), "http://www.color.org");
    // Both strings sit in object 6, yet their vectors differ, so a string's vector depends on more
    // than its object number.
    EXPECT_NE(id.substr(0, 16), registry.substr(0, 16));
}

TEST(Rc4Encryption, ObjectKeyLength) {
    struct Case {
        std::size_t key;
        std::size_t object_key;
    };
    // Object key length is the key size plus 5, capped at 16: 5→10, 10→15, while 11, 16 and 32 all
    // give 16.
    const Case cases[] = {{5, 10}, {10, 15}, {11, 16}, {16, 16}, {32, 16}};
    for (const auto& c : cases) {
        auto cipher = PdfCipher::create(rc4_model(c.key));
        ASSERT_TRUE(cipher);
        auto k = cipher->rc4_object_key(7);
        ASSERT_TRUE(k);
        EXPECT_EQ(k->size(), c.object_key) << c.key;
    }
}

TEST(Rc4Encryption, ObjectKeyTakesThreeLowBytesLeastSignificantFirst) {
    const PdfEncryption e = rc4_model(5);
    auto cipher = PdfCipher::create(e);
    ASSERT_TRUE(cipher);
    auto k = cipher->rc4_object_key(0x7A123456);
    // For 0x7A123456, only the three low bytes 56 34 12 are used, followed by two zero bytes. The
    // MD5 over key plus these is cut to 5 + 5 = 10 bytes.
    auto md5 = crypto::digest(crypto::Digest::Md5, e.key + std::string("\x56\x34\x12\x00\x00", 5));
    ASSERT_TRUE(k && md5);
    EXPECT_EQ(*k, md5->substr(0, 10));
}

TEST(Rc4Encryption, StreamsKeepTheirLength) {
    PdfDocument doc;
    doc.encryption = rc4_model(5);
    PdfPage empty;
    PdfPage text;
    text.content = "BT (secret) Tj ET";
    doc.pages = {empty, text};
    const std::string pdf = must_write(doc);
    // Encryption 4; pages 5, 7; contents 6, 8.
    EXPECT_NE(object_text(pdf, 6).find("/Length 0\n>>\nstream\n\nendstream\n"), std::string::npos);
    const std::string data = stream_data(pdf, 8);
    ASSERT_EQ(data.size(), text.content.size());
    auto cipher = PdfCipher::create(*doc.encryption);
    auto key = cipher->rc4_object_key(8);
    ASSERT_TRUE(key);
    // RC4 decryption repeats the encryption with object 8's key.
    EXPECT_EQ(rc4_crypt(*key, data), text.content);
}

// Every string and stream of every indirect object is encrypted, each with
// its own object's key; the encryption dictionary, /ID and the trailer's
// information entries stay readable.
TEST(Encryption, CoversEveryStringAndStream) {
    // The whole check runs once for AES and once for RC4.
    for (bool aes : {true, false}) {
        PdfDocument doc;
        doc.encryption = aes ? aes_model() : rc4_model(16);
        doc.file_id = "FILEID";
        doc.language = "xx-LANGMARK";
        // This conformance brings in metadata and output-intent data, whose text markers are also
        // on the hidden list below.
        doc.conformance = PdfConformance::PdfA1BUa1;
        doc.title = "TITLEMARK";
        doc.outlines = std::vector<PdfOutlineItem>{PdfOutlineItem{0, "OUTLINEMARK"}};
        doc.images.push_back(ImageXObject{"DeviceGray", "FlateDecode", "IMAGEMARK", 1, 1, 8});
        PdfPage page;
        page.content = "CONTENTMARK";
        page.links = {PdfLink{LinkTarget{LinkTarget::External{"https://URIMARK"}}, {0, 0, 1, 1}},
                      PdfLink{LinkTarget{LinkTarget::Internal{"DESTMARK"}}, {0, 0, 1, 1}}};
        doc.pages.push_back(page);
        const std::string pdf = must_write(doc);
        for (const char* hidden : {"LANGMARK", "OUTLINEMARK", "IMAGEMARK", "CONTENTMARK", "URIMARK",
                                   "DESTMARK", "sRGB", "color.org", "xpacket", "acsp"})
            EXPECT_EQ(pdf.find(hidden), std::string::npos) << hidden << (aes ? " aes" : " rc4");
        // /ID stays plain hex of "FILEID".
        EXPECT_NE(pdf.find("/ID [<46494C454944> <46494C454944>]\n"), std::string::npos);
        // The trailer's information title stays a readable literal string.
        EXPECT_NE(pdf.find("  /Title (TITLEMARK)\n"), std::string::npos);

        // Outline item 5 (root 4), catalog 1: each under its own object's key.
        const std::string title = hex_string_after(pdf, 5, "/Title");
        const std::string lang = hex_string_after(pdf, 1, "/Lang");
        if (aes) {
            // The full 40-byte key is passed, and aes_open trims it to 32.
            EXPECT_EQ(aes_open(doc.encryption->key, title), "OUTLINEMARK");
            EXPECT_EQ(aes_open(doc.encryption->key, lang), "xx-LANGMARK");
        } else {
            auto cipher = PdfCipher::create(*doc.encryption);
            EXPECT_EQ(rc4_crypt(*cipher->rc4_object_key(5), title), "OUTLINEMARK");
            EXPECT_EQ(rc4_crypt(*cipher->rc4_object_key(1), lang), "xx-LANGMARK");
        }
    }
}

}  // namespace
}  // namespace korvo
