// A web answer's body as its Content-Encoding packed it (gzip or deflate), unpacked as it arrives,
// so that what counts against a limit is what the body decodes to: a small stream that unpacks
// without end is cut as soon as it passes the limit. Qt's own unpacking is not used: with a length
// announced it unpacked a gigabyte's stream ahead, for seconds, before it handed over a byte.
//
// One per body; any thread, one at a time.
#pragma once

#include <QByteArray>

#include <memory>

struct z_stream_s;

class ContentDecoder {
  public:
    enum class Encoding { Identity, Gzip, Deflate, Other };

    // The encoding a Content-Encoding header names ("gzip", "x-gzip", "deflate", empty or
    // "identity"); `Other` for any the app does not ask for.
    static Encoding encodingOf(const QByteArray& header);
    // What the app asks for: the encodings `decode` reads.
    static QByteArray acceptedEncodings() { return QByteArrayLiteral("gzip, deflate"); }

    explicit ContentDecoder(Encoding encoding);
    ~ContentDecoder();
    ContentDecoder(const ContentDecoder&) = delete;
    ContentDecoder& operator=(const ContentDecoder&) = delete;

    // Appends what `input` decodes to to `output`, and stops once `output` holds `most` bytes or
    // more (the rest of the input is dropped then). False when the input is no stream of the
    // encoding, or the encoding is `Other`.
    bool decode(const QByteArray& input, QByteArray& output, qint64 most);

  private:
    bool start(int windowBits);

    Encoding m_encoding;
    std::unique_ptr<z_stream_s> m_stream;
    bool m_started = false;
    bool m_produced = false;  // something came out: the stream is of the kind it was read as
    bool m_triedRaw = false;
    QByteArray m_head;  // a deflate body's input before its first output
};
