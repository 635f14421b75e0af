/*
 * Checks SharedText, a text value whose copies can share one buffer. Equality compares content in
 * both directions, whatever buffers hold the text, and equal texts hash alike. The hash is the
 * keyed hash of the text's bytes. It also reads back as a std::string and a string_view and
 * compares against plain strings.
 */
#include "layout/traits/shared_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/keyed_hash.hpp"

namespace korvo {
namespace {

TEST(SharedText, ComparesByContentWhateverHoldsIt) {
    struct Case {
        const char* what;
        SharedText a;
        SharedText b;
        bool equal;
    };
    const SharedText held("Helvetica");
    const Case cases[] = {
        {"copies share one buffer", held, held, true},
        {"separate buffers, same text", SharedText("Helvetica"), SharedText(std::string("Helvetica")), true},
        {"different texts", SharedText("Helvetica"), SharedText("helvetica"), false},
        {"a prefix", SharedText("Helv"), SharedText("Helvetica"), false},
        {"empty and default", SharedText(""), SharedText(), true},
        {"empty and a text", SharedText(), SharedText("x"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both directions are checked for each pair; hashes are compared only for equal pairs,
        // since different texts may share a hash.
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
        if (c.equal) {
            EXPECT_EQ(c.a.hash(), c.b.hash());
        }
    }
}

TEST(SharedText, ReadsAsItsText) {
    const SharedText t("serif");
    EXPECT_EQ(t.str(), "serif");
    EXPECT_EQ(std::string_view(t), "serif");
    EXPECT_TRUE(t == "serif");
    EXPECT_TRUE(t == std::string("serif"));
    EXPECT_FALSE(t == "sans");
    EXPECT_EQ(t.size(), 5u);
    // A default SharedText reads as empty and equals an empty text, so no buffer is needed to
    // compare.
    EXPECT_TRUE(SharedText().empty());
    EXPECT_EQ(SharedText().str(), "");
    // The hash is the keyed hash of the text, as a std::string gets it.
    EXPECT_EQ(t.hash(), keyed_hash_bytes("serif", hash_key()));
    EXPECT_EQ(SharedText().hash(), keyed_hash_bytes("", hash_key()));
    // A copy holds the same buffer.
    const SharedText copy = t;
    // Equal data pointers show the copy refers to the same characters rather than a new string.
    EXPECT_EQ(copy.str().data(), t.str().data());
}

}  // namespace
}  // namespace korvo
