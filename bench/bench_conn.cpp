/*
 * Speaks newline-delimited JSON to the daemon through LineConn and converts base64 in both
 * directions. send stamps each request with an increasing id; call then reads lines through
 * next_line until the reply with that id arrives, skipping events and other replies. next_line
 * hands out views into one buffer that fill tops up from a fixed read chunk, so a view lasts only
 * until the next read. decode_output_event takes the payload of session.output lines without a
 * JSON parse, and seen_across finds a marker split between two reads.
 */
#include "bench_conn.hpp"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace pivra_bench {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Builds at compile time a 256-entry map from byte to its index in kAlphabet, with -1 for every
// other byte, so decoding is one lookup per character and a bad character shows up as negative.
constexpr std::array<int8_t, 256> decode_table() {
    std::array<int8_t, 256> t{};
    for (auto& v : t)
        v = -1;
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return t;
}
constexpr auto kDecode = decode_table();

// Appends to out, keeping what it already holds: each 4-character group yields 3 bytes, and up to
// two trailing '=' are counted and trimmed at the end, so "TWE=" writes 3 bytes and then drops 1,
// leaving 2.
void decode_base64(std::string_view text, std::string& out) {
    if (text.size() % 4 != 0)
        fail("session.output data has a length that is not a multiple of 4");
    std::size_t pad = 0;
    if (!text.empty() && text.back() == '=')
        ++pad;
    if (text.size() > 1 && text[text.size() - 2] == '=')
        ++pad;
    std::size_t base = out.size();
    out.resize(base + text.size() / 4 * 3);
    char* dst = out.data() + base;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        int32_t a = kDecode[static_cast<uint8_t>(text[i])];
        int32_t b = kDecode[static_cast<uint8_t>(text[i + 1])];
        int32_t c = text[i + 2] == '=' ? 0 : kDecode[static_cast<uint8_t>(text[i + 2])];
        int32_t d = text[i + 3] == '=' ? 0 : kDecode[static_cast<uint8_t>(text[i + 3])];
        // The OR is negative when any of the four lookups gave -1, so one test catches every
        // character outside the alphabet.
        if ((a | b | c | d) < 0)
            fail("session.output data is not base64");
        uint32_t v = (static_cast<uint32_t>(a) << 18) | (static_cast<uint32_t>(b) << 12) |
                     (static_cast<uint32_t>(c) << 6) | static_cast<uint32_t>(d);
        *dst++ = static_cast<char>(v >> 16);
        *dst++ = static_cast<char>(v >> 8);
        *dst++ = static_cast<char>(v);
    }
    out.resize(out.size() - pad);
}

}  // namespace

LineConn::LineConn(UniqueFd read_fd, UniqueFd write_fd)
    : read_(std::move(read_fd)), write_(std::move(write_fd)) {}

LineConn LineConn::connect_unix(const std::string& path) {
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        fail_errno("connect " + path);
    UniqueFd writer(::dup(fd.get()));
    return LineConn(std::move(fd), std::move(writer));
}

void LineConn::send_line(std::string_view line) {
    std::string data(line);
    data.push_back('\n');
    write_all(write_.get(), data);
}

uint64_t LineConn::send(const std::string& method, const Json& params) {
    uint64_t id = next_id_++;
    Json request = {{"id", id}, {"method", method}, {"params", params}};
    send_line(request.dump());
    return id;
}

Json LineConn::call(const std::string& method, const Json& params,
                    std::chrono::milliseconds limit) {
    uint64_t id = send(method, params);
    auto deadline = Clock::now() + limit;
    for (;;) {
        auto line = next_line(deadline);
        if (!line)
            fail(method + ": no reply");
        // Event lines are recognised by their prefix and skipped unparsed; replies carrying
        // another id, such as one left by an earlier send that was not waited for, are dropped as
        // well.
        if (line->rfind("{\"event\"", 0) == 0)
            continue;
        Json reply = Json::parse(*line);
        if (!reply.contains("id") || reply["id"] != id)
            continue;
        if (reply.contains("error"))
            fail(method + ": " + reply["error"].dump());
        return reply["result"];
    }
}

// Waits for data and appends one read of up to 256 KiB. Before reading it reclaims room: a fully
// consumed buffer is emptied, and once more than 1 MiB is consumed the rest is moved to the front,
// which is what ends the life of views from next_line. False on time-out, end of stream or read
// error.
bool LineConn::fill(Clock::time_point deadline) {
    if (!wait_readable(read_.get(), deadline))
        return false;
    if (start_ > 0 && start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    } else if (start_ > (1u << 20)) {
        buffer_.erase(0, start_);
        start_ = 0;
    }
    if (chunk_.empty())
        chunk_.resize(1u << 18);
    ssize_t n = ::read(read_.get(), chunk_.data(), chunk_.size());
    if (n > 0)
        buffer_.append(chunk_.data(), static_cast<std::size_t>(n));
    return n > 0;
}

// Resumes the newline search after bytes already scanned, so a long line arriving in many reads is
// not rescanned: with 10 unread bytes and no newline, the search after fill starts 10 bytes past
// the new start_.
std::optional<std::string_view> LineConn::next_line(Clock::time_point deadline) {
    std::size_t scanned = start_;
    for (;;) {
        auto nl = buffer_.find('\n', scanned);
        if (nl != std::string::npos) {
            std::string_view line(buffer_.data() + start_, nl - start_);
            start_ = nl + 1;
            return line;
        }
        std::size_t unread = buffer_.size() - start_;
        if (!fill(deadline))
            return std::nullopt;
        scanned = start_ + unread;  // fill may have moved the unread part to the front
    }
}

bool decode_output_event(std::string_view line, std::string& out) {
    constexpr std::string_view kHead = R"({"event":"session.output")";
    constexpr std::string_view kData = R"("data":")";
    if (line.substr(0, kHead.size()) != kHead)
        return false;
    auto at = line.find(kData);
    if (at == std::string_view::npos)
        fail("session.output without data");
    at += kData.size();
    auto end = line.find('"', at);
    if (end == std::string_view::npos)
        fail("session.output data is not closed");
    decode_base64(line.substr(at, end - at), out);
    return true;
}

// Each full 3-byte group becomes 4 characters; a 1- or 2-byte remainder is zero-filled and ends in
// "==" or "=", so "Ma" gives "TWE=".
std::string base64_encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t v = (static_cast<uint8_t>(bytes[i]) << 16) |
                     (static_cast<uint8_t>(bytes[i + 1]) << 8) | static_cast<uint8_t>(bytes[i + 2]);
        for (int shift : {18, 12, 6, 0})
            out.push_back(kAlphabet[(v >> shift) & 63]);
    }
    std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
        if (rest == 2)
            v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

// Searches fresh alone and the carried tail joined with at most the last 2 × needle.size() bytes
// of fresh, so a split needle is found without copying all of fresh. With needle "READY", tail
// "RE" and fresh "ADY\n", joined is "READY\n" and matches; the tail becomes "EADY\n".
bool seen_across(std::string& tail, std::string_view fresh, std::string_view needle) {
    std::string joined = tail;
    joined.append(
        fresh.substr(fresh.size() > needle.size() * 2 ? fresh.size() - needle.size() * 2 : 0));
    bool found =
        fresh.find(needle) != std::string_view::npos || joined.find(needle) != std::string::npos;
    tail = joined.size() > needle.size() ? joined.substr(joined.size() - needle.size()) : joined;
    return found;
}

}  // namespace pivra_bench
