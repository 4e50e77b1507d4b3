/*
 * Checks engine::md5Hex called with a string, with a pointer and a length, and with two parts. The
 * first test compares the one-part calls with known digests; the second then takes the one-part
 * result as the reference for the two-part call.
 */
#include "engine/crypto/MD5.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

TEST(MD5, DigestsMatchTheReferenceVectorsInLowercaseHex) {
    struct Row {
        std::string input;
        const char* digest;
    };
    // MD5 pads with one marker byte and an 8-byte length: 55 + 1 + 8 = 64 fills one block exactly,
    // while 56 spills into a second. The input with a zero byte is built with its length, or the
    // string would end at "a".
    const Row rows[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
        // lengths about the padding's edges: the length still fits the last block, or needs one more
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        EXPECT_EQ(engine::md5Hex(row.input), row.digest);
        EXPECT_EQ(engine::md5Hex(row.input.data(), row.input.size()), row.digest);
    }
}

TEST(MD5, TwoPartsDigestAsTheirJoinedBytes) {
    // Splits on each side of the block (64 bytes) and the padding's edge (56), and empty parts.
    std::string bytes;
    // As 37 is odd, 256 steps in a row give each byte value once, zero and those above 127
    // included.
    for (int i = 0; i < 300; ++i) {
        bytes += static_cast<char>((i * 37 + 11) % 256);
    }
    // 119 and 120 are 64 + 55 and 64 + 56, the same padding edge one block later.
    const size_t totals[] = {0, 1, 55, 56, 64, 119, 120, 128, 300};
    const size_t firsts[] = {0, 1, 55, 56, 63, 64, 65, 128, 300};
    for (size_t total : totals) {
        for (size_t first : firsts) {
            // A split past the end is no split, and substr(first) would throw out_of_range for it.
            if (first > total) {
                continue;
            }
            SCOPED_TRACE("total " + std::to_string(total) + ", first " + std::to_string(first));
            const std::string_view whole(bytes.data(), total);
            EXPECT_EQ(engine::md5Hex(whole.substr(0, first), whole.substr(first)), engine::md5Hex(whole));
        }
    }
    EXPECT_EQ(engine::md5Hex("message ", "digest"), "f96b697d7cb7938d525a2f31aaf161d0");
}
