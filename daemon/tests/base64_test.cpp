/*
 * Tests the base64 codec: the usual short vectors, round trips over every length and byte value,
 * the exact error texts, and canonical decoding. Both `decode` and `decode_in_place` are checked
 * against the same expectations, so the two must agree byte for byte and message for message.
 */
#include <gtest/gtest.h>

#include <random>

#include "wire/base64.hpp"

namespace pivrad {
namespace {

TEST(Base64, EncodesTheStandardTestVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, coded] : vectors) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(base64::encode(plain), coded);
        auto back = base64::decode(coded);
        ASSERT_TRUE(back.ok()) << back.error().message();
        EXPECT_EQ(*back, plain);
    }
    // These bytes encode to the last two symbols of the alphabet, `+` and `/`.
    EXPECT_EQ(base64::encode(std::string("\xFB\xFF\xBF", 3)), "+/+/");
}

TEST(Base64, EveryLengthAndEveryByteValueRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    // Fixed seed, so a failing length can be reproduced.
    std::mt19937 rng(7);
    for (size_t len = 0; len < 300; ++len) {
        // A prefix of `len % 257` bytes covers each byte value in order up to length 256; random
        // bytes fill the rest. For example, length 270 gets 13 ordered bytes and 257 random ones.
        std::string bytes = all.substr(0, len % 257);
        for (size_t i = bytes.size(); i < len; ++i)
            bytes += static_cast<char>(rng());
        std::string coded = base64::encode(bytes);
        // Padded output: 4 symbols per started group of 3 bytes; for example, 4 bytes give 8.
        ASSERT_EQ(coded.size(), (len + 2) / 3 * 4);
        auto back = base64::decode(coded);
        ASSERT_TRUE(back.ok()) << len << ": " << back.error().message();
        ASSERT_EQ(*back, bytes) << len;
        // In place, each quad's bytes overwrite the quad itself and those before it.
        ASSERT_TRUE(base64::decode_in_place(coded).ok()) << len;
        ASSERT_EQ(coded, bytes) << len;
    }
}

TEST(Base64, FaultsAreNamedWithTheProtocolsTexts) {
    struct Row {
        const char* name;
        std::string input;
        const char* expected;
    };
    // Offsets count from the start of the input, and symbols are given in decimal. A bad symbol
    // comes before a bad length: "!m9v\n" reports the line feed at offset 4, not the `!` or the
    // length 5. A misplaced `=` is reported as symbol 61. Whole symbols with a missing or short
    // `=` give "Invalid padding".
    const Row rows[] = {
        {"symbol outside the alphabet", "Zm9v!m9v", "Invalid symbol 33, offset 4."},
        {"bad symbol in the last quad", "!m9v", "Invalid symbol 33, offset 0."},
        {"non-ascii byte in decimal", "\xC3\xA9m9v", "Invalid symbol 195, offset 0."},
        {"trailing line feed", "Zm9vYmFy\n", "Invalid symbol 10, offset 8."},
        {"stray last byte wins over an earlier fault", "!m9v\n", "Invalid symbol 10, offset 4."},
        {"blank inside", "Zm9v Zm9v", "Invalid symbol 32, offset 4."},
        {"padding before the last quad", "Zg==Zm9v", "Invalid symbol 61, offset 2."},
        {"padding one past a whole text", "Zg===", "Invalid symbol 61, offset 2."},
        {"padding alone", "=", "Invalid symbol 61, offset 0."},
        {"a quad of padding", "Zm9v====", "Invalid symbol 61, offset 4."},
        {"padding after one symbol", "Z===", "Invalid symbol 61, offset 1."},
        {"symbol after padding", "Zm=v", "Invalid symbol 61, offset 2."},
        {"single symbol", "Z", "Invalid input length: 1"},
        {"single symbol after quads", "Zm9vY", "Invalid input length: 5"},
        {"missing padding of two", "Zg", "Invalid padding"},
        {"short padding", "Zg=", "Invalid padding"},
        {"missing padding of one", "Zm8", "Invalid padding"},
        {"missing padding after quads", "Zm9vZm8", "Invalid padding"},
        {"needless padding", "Zm9vZm9v=", "Invalid symbol 61, offset 8."},
        {"last of two symbols carries bits",
         "Zh==", "Invalid last symbol 0x68 ('h'), offset 1, decoded bits 100001."},
        {"last of three symbols carries bits",
         "Zm9=", "Invalid last symbol 0x39 ('9'), offset 2, decoded bits 111101."},
        {"after whole quads",
         "Zm9vZh==", "Invalid last symbol 0x68 ('h'), offset 5, decoded bits 100001."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto decoded = base64::decode(r.input);
        ASSERT_FALSE(decoded.ok()) << r.input;
        EXPECT_EQ(decoded.error().message(), r.expected);
        std::string in_place = r.input;
        Status status = base64::decode_in_place(in_place);
        ASSERT_FALSE(status.ok()) << r.input;
        EXPECT_EQ(status.error().message(), r.expected) << "in place";
    }
}

TEST(Base64, CanonicalLastSymbolsAndTheEmptyTextDecode) {
    // `g` (100000) leaves no stray low bits, so "Zg==" decodes.
    EXPECT_EQ(*base64::decode(""), "");
    EXPECT_EQ(*base64::decode("Zg=="), "f");
    EXPECT_EQ(*base64::decode("Zm8="), "fo");
    EXPECT_EQ(*base64::decode("////"), std::string(3, '\xFF'));
}

}  // namespace
}  // namespace pivrad
