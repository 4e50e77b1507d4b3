#include "engine/crypto/MD5.h"

#include <gtest/gtest.h>

#include <string>

TEST(MD5, DigestsMatchTheReferenceVectorsInLowercaseHex) {
    struct Row {
        std::string input;
        const char* digest;
    };
    const Row rows[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        EXPECT_EQ(engine::md5Hex(row.input), row.digest);
        EXPECT_EQ(engine::md5Hex(row.input.data(), row.input.size()), row.digest);
    }
}
