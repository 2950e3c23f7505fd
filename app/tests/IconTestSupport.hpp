// Pictures for the tests of project icons and web logos. Test thread only.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

namespace icontest {

// A PNG of `width` by `height` pixels filled with `colour`.
inline QByteArray png(int width, int height, QColor colour = Qt::red) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace icontest

namespace icontest {

// The CRC-32 of PNG chunks and gzip members.
inline quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray bigEndian32(quint32 value) {
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (24 - 8 * i)) & 0xff);
    return bytes;
}

inline QByteArray littleEndian(quint32 value, int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xff);
    return bytes;
}

// A black greyscale PNG of `width` by `height` pixels, written without decoding anything: a few
// kilobytes that decode to a picture of width × height bytes and more.
inline QByteArray blackPng(int width, int height) {
    const auto chunk = [](const QByteArray& type, const QByteArray& data) {
        return bigEndian32(quint32(data.size())) + type + data + bigEndian32(crc32(type + data));
    };
    const QByteArray header = bigEndian32(quint32(width)) + bigEndian32(quint32(height)) +
                              QByteArray::fromHex("0800000000");  // 8 bits, grey, no interlace
    // Each row: filter byte 0, then its zeros.
    const QByteArray rows(qsizetype(width + 1) * height, '\0');
    const QByteArray zlib = qCompress(rows, 9).mid(4);  // without Qt's length in front
    return QByteArray::fromHex("89504e470d0a1a0a") + chunk("IHDR", header) + chunk("IDAT", zlib) +
           chunk("IEND", {});
}

// An .ico file whose entries are these PNGs (their sides written as 0, "256 or more").
inline QByteArray icoOf(const QList<QByteArray>& pngs) {
    QByteArray directory = littleEndian(0, 2) + littleEndian(1, 2) + littleEndian(pngs.size(), 2);
    QByteArray data;
    qsizetype offset = 6 + 16 * pngs.size();
    for (const QByteArray& png : pngs) {
        directory += QByteArray(4, '\0') + littleEndian(1, 2) + littleEndian(32, 2) +
                     littleEndian(quint32(png.size()), 4) + littleEndian(quint32(offset), 4);
        data += png;
        offset += png.size();
    }
    return directory + data;
}

}  // namespace icontest
