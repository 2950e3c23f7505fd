// Standard base64 with required, canonical padding.
//
// Decoding judges faults in one fixed order, so that a client always sees the same text for the
// same bad payload: a stray last byte of a text one past a whole quad is named first, then bytes
// in order ("=" counts as a bad byte before the last quad), then a length that leaves a single
// symbol, then padding, then a last symbol that carries bits beyond the decoded bytes.
#include "wire/base64.hpp"

#include <array>
#include <cstdint>

namespace pivrad::base64 {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kInvalid = 0xFF;
constexpr char kPad = '=';

constexpr std::array<uint8_t, 256> make_decode_table() {
    std::array<uint8_t, 256> t{};
    for (auto& v : t)
        v = kInvalid;
    for (uint8_t i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = i;
    return t;
}
constexpr std::array<uint8_t, 256> kDecode = make_decode_table();

uint8_t byte_at(std::string_view s, size_t i) {
    return static_cast<uint8_t>(s[i]);
}

Error invalid_symbol(size_t offset, uint8_t b) {
    return Error("Invalid symbol " + std::to_string(b) + ", offset " + std::to_string(offset) +
                 ".");
}

Error invalid_last_symbol(size_t offset, uint8_t b) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string bits;
    for (int i = 5; i >= 0; --i)
        bits += ((kDecode[b] >> i) & 1) ? '1' : '0';
    std::string text = "Invalid last symbol 0x";
    text += kHex[b >> 4];
    text += kHex[b & 0xF];
    text += " ('";
    text += static_cast<char>(b);
    text += "'), offset " + std::to_string(offset) + ", decoded bits " + bits + ".";
    return Error(std::move(text));
}

// The last one to four bytes, which may hold padding; their bytes are written at `out`. Answers
// how many.
Result<size_t> decode_suffix(std::string_view text, size_t start, char* out) {
    uint8_t morsels[4] = {0, 0, 0, 0};
    size_t count = 0;
    size_t pads = 0;
    size_t first_pad = 0;
    uint8_t last_symbol = 0;
    for (size_t i = start; i < text.size(); ++i) {
        uint8_t b = byte_at(text, i);
        if (b == kPad) {
            if (i - start < 2)
                return invalid_symbol(i, b);  // padding after 0 or 1 symbols
            if (pads++ == 0)
                first_pad = i;
            continue;
        }
        if (pads > 0)
            return invalid_symbol(first_pad, kPad);  // a symbol after padding
        if (kDecode[b] == kInvalid)
            return invalid_symbol(i, b);
        last_symbol = b;
        morsels[count++] = kDecode[b];
    }
    if (!text.empty() && count < 2)
        return Error("Invalid input length: " + std::to_string(start + count));
    if ((pads + count) % 4 != 0)
        return Error("Invalid padding");
    uint32_t bits = (uint32_t{morsels[0]} << 26) | (uint32_t{morsels[1]} << 20) |
                    (uint32_t{morsels[2]} << 14) | (uint32_t{morsels[3]} << 8);
    size_t bytes = count * 6 / 8;
    uint32_t unused = ~uint32_t{0} >> (bytes * 8);
    if ((bits & unused) != 0)
        return invalid_last_symbol(start + count - 1, last_symbol);
    for (size_t i = 0; i < bytes; ++i)
        out[i] = static_cast<char>(bits >> (24 - 8 * i));
    return bytes;
}

// Decodes `text` into `out`, which has room for its bytes and may be `text` itself: each quad
// is read before its three bytes are written, and they go no further than the quad's start.
// Answers the count of bytes.
Result<size_t> decode_to(std::string_view text, char* out) {
    const size_t n = text.size();
    const size_t rem = n % 4;
    // A stray byte such as a line feed after whole quads is named before anything else.
    if (rem == 1) {
        uint8_t last = byte_at(text, n - 1);
        if (last != kPad && kDecode[last] == kInvalid)
            return invalid_symbol(n - 1, last);
    }
    // Every quad but the last is free of padding; the last one to four bytes are the suffix.
    const size_t body = rem == 0 ? (n >= 4 ? n - 4 : 0) : n - rem;
    char* p = out;
    for (size_t i = 0; i < body; i += 4) {
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            uint8_t m = kDecode[byte_at(text, i + k)];
            if (m == kInvalid)
                return invalid_symbol(i + k, byte_at(text, i + k));
            v = (v << 6) | m;
        }
        *p++ = static_cast<char>(v >> 16);
        *p++ = static_cast<char>(v >> 8);
        *p++ = static_cast<char>(v);
    }
    auto last = decode_suffix(text, body, p);
    if (!last)
        return std::move(last).error();
    return static_cast<size_t>(p - out) + *last;
}

}  // namespace

std::string encode(std::string_view bytes) {
    std::string out;
    encode_to(out, bytes);
    return out;
}

void encode_to(std::string& out, std::string_view bytes) {
    const size_t n = bytes.size();
    const size_t start = out.size();
    out.resize(start + (n + 2) / 3 * 4);
    char* p = out.data() + start;
    const auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
    size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        uint32_t v = (uint32_t{in[i]} << 16) | (uint32_t{in[i + 1]} << 8) | in[i + 2];
        *p++ = kAlphabet[v >> 18];
        *p++ = kAlphabet[(v >> 12) & 0x3F];
        *p++ = kAlphabet[(v >> 6) & 0x3F];
        *p++ = kAlphabet[v & 0x3F];
    }
    if (size_t rest = n - i; rest > 0) {
        uint32_t v = uint32_t{in[i]} << 16;
        if (rest == 2)
            v |= uint32_t{in[i + 1]} << 8;
        *p++ = kAlphabet[v >> 18];
        *p++ = kAlphabet[(v >> 12) & 0x3F];
        *p++ = rest == 2 ? kAlphabet[(v >> 6) & 0x3F] : kPad;
        *p++ = kPad;
    }
}

Result<std::string> decode(std::string_view text) {
    std::string out(text.size() / 4 * 3 + 3, '\0');
    auto size = decode_to(text, out.data());
    if (!size)
        return std::move(size).error();
    out.resize(*size);
    return out;
}

Status decode_in_place(std::string& text) {
    auto size = decode_to(text, text.data());
    if (!size)
        return std::move(size).error();
    text.resize(*size);
    return {};
}

}  // namespace pivrad::base64
