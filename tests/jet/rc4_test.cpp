// RC4 with Jet's 32-bit keys: the published key stream, and two streams run at once giving what
// each gives alone.

#include "jet/rc4.h"
#include "tests/support/bytes.h"

#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace {

using ename::test::Bytes;

TEST(Rc4, GivesThePublishedKeyStream) {
    // Key "Wiki", plaintext "pedia" (the example in the cipher's common descriptions); the key's
    // four bytes as one little-endian word.
    Bytes data{'p', 'e', 'd', 'i', 'a'};
    jet::rc4Apply(0x696B6957u, data);
    EXPECT_EQ(data, (Bytes{0x10, 0x21, 0xBF, 0x04, 0x20}));
    jet::rc4Apply(0x696B6957u, data);
    EXPECT_EQ(data, (Bytes{'p', 'e', 'd', 'i', 'a'})) << "applied twice, it gives the input back";
}

TEST(Rc4, TwoStreamsAtOnceAreEachStreamAlone) {
    // Lengths of a page, of none, past the 256 steps after which the index wraps, and two
    // different lengths, which cannot run interleaved.
    const std::pair<std::size_t, std::size_t> lengths[] = {
        {4096, 4096}, {0, 0}, {1, 1}, {300, 300}, {4096, 17}};
    for (const auto& [lengthA, lengthB] : lengths) {
        Bytes a(lengthA), b(lengthB);
        std::iota(a.begin(), a.end(), std::uint8_t{7});
        std::iota(b.begin(), b.end(), std::uint8_t{91});
        Bytes aloneA = a, aloneB = b;
        jet::rc4Apply(0x12345678u, aloneA);
        jet::rc4Apply(0x12345679u, aloneB);
        jet::rc4ApplyTwo(0x12345678u, a, 0x12345679u, b);
        EXPECT_EQ(a, aloneA) << lengthA << " and " << lengthB;
        EXPECT_EQ(b, aloneB) << lengthA << " and " << lengthB;
    }
}

} // namespace
