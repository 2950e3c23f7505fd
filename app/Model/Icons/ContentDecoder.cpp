#include "Model/Icons/ContentDecoder.hpp"

#include <zlib.h>

#include <utility>

namespace {

constexpr qsizetype kOutputPiece = 64 * 1024;
// A deflate body's first bytes kept to be read again as raw data: zlib knows within a few.
constexpr qsizetype kKeptHead = 64 * 1024;
// zlib's window bits: a zlib or gzip header found by itself, gzip alone, or raw deflate data.
constexpr int kZlibOrGzip = MAX_WBITS + 32;
constexpr int kGzip = MAX_WBITS + 16;
constexpr int kRaw = -MAX_WBITS;

}  // namespace

ContentDecoder::Encoding ContentDecoder::encodingOf(const QByteArray& header) {
    const QByteArray name = header.trimmed().toLower();
    if (name.isEmpty() || name == "identity")
        return Encoding::Identity;
    if (name == "gzip" || name == "x-gzip")
        return Encoding::Gzip;
    if (name == "deflate")
        return Encoding::Deflate;
    return Encoding::Other;
}

ContentDecoder::ContentDecoder(Encoding encoding)
    : m_encoding(encoding), m_stream(std::make_unique<z_stream_s>()) {}

ContentDecoder::~ContentDecoder() {
    if (m_started)
        inflateEnd(m_stream.get());
}

bool ContentDecoder::start(int windowBits) {
    if (m_started)
        inflateEnd(m_stream.get());
    *m_stream = z_stream_s{};
    m_started = inflateInit2(m_stream.get(), windowBits) == Z_OK;
    return m_started;
}

bool ContentDecoder::decode(const QByteArray& input, QByteArray& output, qint64 most) {
    switch (m_encoding) {
        case Encoding::Identity:
            output += input;
            return true;
        case Encoding::Other:
            return false;
        case Encoding::Gzip:
        case Encoding::Deflate:
            break;
    }
    // "deflate" is a zlib stream by the standard and raw deflate data from many servers: what came
    // before the first output is kept, to be read again as raw data.
    const bool mayBeRaw = m_encoding == Encoding::Deflate && !m_triedRaw && !m_produced &&
                          m_head.size() + input.size() <= kKeptHead;
    if (mayBeRaw)
        m_head += input;
    else
        m_head.clear();
    if (!m_started && !start(m_encoding == Encoding::Gzip ? kGzip : kZlibOrGzip))
        return false;
    z_stream_s& stream = *m_stream;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    stream.avail_in = static_cast<uInt>(input.size());
    while (stream.avail_in > 0 && output.size() < most) {
        const qsizetype before = output.size();
        output.resize(before + kOutputPiece);
        stream.next_out = reinterpret_cast<Bytef*>(output.data() + before);
        stream.avail_out = static_cast<uInt>(kOutputPiece);
        const int status = inflate(&stream, Z_NO_FLUSH);
        output.resize(before + (kOutputPiece - qsizetype(stream.avail_out)));
        if (output.size() > before) {
            m_produced = true;
            m_head.clear();
        }
        if (status == Z_DATA_ERROR && mayBeRaw && !m_produced) {
            m_triedRaw = true;
            if (!start(kRaw))
                return false;
            return decode(std::exchange(m_head, {}), output, most);
        }
        if (status == Z_STREAM_END) {
            // A gzip body may hold several members one after the other.
            if (stream.avail_in == 0 || inflateReset(&stream) != Z_OK)
                return true;
            continue;
        }
        if (status == Z_BUF_ERROR)
            break;  // all of the input is in, none of it decodes yet
        if (status != Z_OK)
            return false;
    }
    return true;
}
