/*
 * Computes git's blob id by hashing a "blob <size>" header, a NUL and the content with a local
 * SHA-1 that takes its input in pieces. `add` fills a 64-byte block and compresses each full block
 * into the five-word state. `finish` pads the message, appends its bit length and reads the state
 * out big-endian, and `git_blob_id` turns the 20 bytes into hex.
 */
#include "repo/blob_id.hpp"

#include <array>
#include <cstdint>

namespace pivrad {

namespace {

// SHA-1 (FIPS 180-4) over data given in pieces.
class Sha1 {
  public:
    void add(std::string_view data) {
        for (char c : data) {
            block_[used_++] = static_cast<uint8_t>(c);
            if (used_ == block_.size())
                compress();
        }
        length_ += data.size();
    }

    std::array<uint8_t, 20> finish() {
        // The message length in bits, which the padding ends with; `length_` has counted bytes
        // over every `add`.
        const uint64_t bits = length_ * 8;
        block_[used_++] = 0x80;
        // Once byte 56 is passed, no room is left for the 8-byte length. For example, 60 bytes
        // plus the 0x80 make 61, so this block is zero-filled and compressed, and the length goes
        // into a fresh block.
        if (used_ > 56) {
            while (used_ < 64)
                block_[used_++] = 0;
            compress();
        }
        while (used_ < 56)
            block_[used_++] = 0;
        // The big-endian length fills bytes 56 to 63, which completes the block.
        for (int i = 7; i >= 0; --i)
            block_[used_++] = static_cast<uint8_t>(bits >> (i * 8));
        compress();
        std::array<uint8_t, 20> out{};
        for (size_t i = 0; i < 5; ++i)
            for (size_t b = 0; b < 4; ++b)
                out[i * 4 + b] = static_cast<uint8_t>(h_[i] >> (24 - 8 * b));
        return out;
    }

  private:
    // Only called with n of 1, 5 and 30, so neither shift reaches 32.
    static uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

    void compress() {
        std::array<uint32_t, 80> w{};
        for (size_t i = 0; i < 16; ++i)
            w[i] = uint32_t(block_[i * 4]) << 24 | uint32_t(block_[i * 4 + 1]) << 16 |
                   uint32_t(block_[i * 4 + 2]) << 8 | uint32_t(block_[i * 4 + 3]);
        for (size_t i = 16; i < 80; ++i)
            w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4];
        for (size_t i = 0; i < 80; ++i) {
            uint32_t f, k;
            if (i < 20) {
                f = (b & c) | (~b & d);
                k = 0x5A827999;
            } else if (i < 40) {
                f = b ^ c ^ d;
                k = 0x6ED9EBA1;
            } else if (i < 60) {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8F1BBCDC;
            } else {
                f = b ^ c ^ d;
                k = 0xCA62C1D6;
            }
            const uint32_t t = rotl(a, 5) + f + e + k + w[i];
            e = d;
            d = c;
            c = rotl(b, 30);
            b = a;
            a = t;
        }
        h_[0] += a;
        h_[1] += b;
        h_[2] += c;
        h_[3] += d;
        h_[4] += e;
        // Resetting `used_` lets `add` and `finish` refill the block from byte 0.
        used_ = 0;
    }

    std::array<uint32_t, 5> h_{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::array<uint8_t, 64> block_{};
    size_t used_ = 0;
    uint64_t length_ = 0;
};

}  // namespace

std::string git_blob_id(std::string_view content) {
    Sha1 sha;
    sha.add("blob ");
    sha.add(std::to_string(content.size()));
    // The NUL between header and content is passed with an explicit length of 1, since the bare
    // literal would be read as empty. For "hi" the hashed bytes are "blob 2", NUL, "hi".
    sha.add(std::string_view("\0", 1));
    sha.add(content);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t byte : sha.finish()) {
        // The high nibble comes first, so byte 0x3a becomes "3a".
        hex += kHex[byte >> 4];
        hex += kHex[byte & 0xF];
    }
    return hex;
}

}  // namespace pivrad
