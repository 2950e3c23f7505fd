#include "Model/Icons/BoundedPicture.hpp"

#include <QBuffer>
#include <QImageReader>

#include <limits>

namespace BoundedPicture {

namespace {

const QByteArray kPngSignature = QByteArrayLiteral("\x89PNG\r\n\x1a\n");

quint64 unsignedAt(const QByteArray& bytes, qsizetype at, int size, bool bigEndian) {
    quint64 value = 0;
    for (int i = 0; i < size; ++i) {
        const quint64 byte = quint8(bytes[at + (bigEndian ? i : size - 1 - i)]);
        value = (value << 8) | byte;
    }
    return value;
}

bool holds(const QByteArray& bytes, qsizetype at, qsizetype length) {
    return at >= 0 && length >= 0 && at <= bytes.size() && length <= bytes.size() - at;
}

// A side read from a header: one beyond what QSize holds is as good as endless.
int side(quint64 value) {
    return int(std::min<quint64>(value, quint64(std::numeric_limits<int>::max())));
}

// The size in the header of the PNG that starts at `at`; invalid when it is cut short.
QSize pngSize(const QByteArray& bytes, qsizetype at) {
    if (!holds(bytes, at, 24) || bytes.mid(at + 12, 4) != "IHDR")
        return QSize();
    return QSize(side(unsignedAt(bytes, at + 16, 4, true)),
                 side(unsignedAt(bytes, at + 20, 4, true)));
}

// An icon entry's picture at `at`: a whole PNG, or a bitmap without its file header, whose
// height counts the colour and the mask rows together.
QSize iconEntrySize(const QByteArray& bytes, qsizetype at) {
    if (holds(bytes, at, kPngSignature.size()) &&
        bytes.mid(at, kPngSignature.size()) == kPngSignature)
        return pngSize(bytes, at);
    if (!holds(bytes, at, 12))
        return QSize();
    if (unsignedAt(bytes, at, 4, false) == 12)  // the old core header: 16-bit sides
        return QSize(side(unsignedAt(bytes, at + 4, 2, false)),
                     side(unsignedAt(bytes, at + 6, 2, false) / 2));
    if (!holds(bytes, at, 16))
        return QSize();
    const auto width = qint64(qint32(unsignedAt(bytes, at + 4, 4, false)));
    const auto height = qint64(qint32(unsignedAt(bytes, at + 8, 4, false)));
    return QSize(side(quint64(std::abs(width))), side(quint64(std::abs(height)) / 2));
}

// Every entry of an .ico or .cur file, in the order its reader numbers them.
QList<QSize> iconFileSizes(const QByteArray& bytes) {
    if (!holds(bytes, 0, 6))
        return {QSize()};
    const int count = int(unsignedAt(bytes, 4, 2, false));
    QList<QSize> sizes;
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 6 + 16 * qsizetype(i);
        sizes << (holds(bytes, entry, 16)
                      ? iconEntrySize(bytes, qsizetype(unsignedAt(bytes, entry + 12, 4, false)))
                      : QSize());
    }
    return sizes.isEmpty() ? QList<QSize>{QSize()} : sizes;
}

// The PNG and JPEG 2000 elements of an .icns file; its other elements are raw bitmaps of at most
// 128 pixels a side, fixed by their type.
QList<QSize> appleIconSizes(const QByteArray& bytes) {
    if (!holds(bytes, 0, 8) || !bytes.startsWith("icns"))
        return {QSize()};
    QList<QSize> sizes;
    for (qsizetype at = 8; holds(bytes, at, 8);) {
        const quint64 length = unsignedAt(bytes, at + 4, 4, true);
        if (length < 8)
            break;
        const qsizetype data = at + 8;
        if (bytes.mid(data, kPngSignature.size()) == kPngSignature)
            sizes << pngSize(bytes, data);
        else if (bytes.mid(data, 12) == QByteArrayLiteral("\0\0\0\x0CjP  \r\n\x87\n") ||
                 bytes.mid(data, 4) == QByteArrayLiteral("\xFF\x4F\xFF\x51"))
            sizes << QSize();
        if (length > quint64(bytes.size() - at))
            break;
        at += qsizetype(length);
    }
    return sizes;
}

bool isIconFile(const QByteArray& format) {
    return format == "ico" || format == "cur";
}

}  // namespace

QByteArray formatOf(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.canRead() ? reader.format().toLower() : QByteArray();
}

bool isScalable(const QByteArray& format) {
    return format == "svg" || format == "svgz";
}

QList<QSize> declaredSizes(const QByteArray& bytes, const QByteArray& format) {
    if (isScalable(format))
        return {};
    if (isIconFile(format))
        return iconFileSizes(bytes);
    if (format == "icns")
        return appleIconSizes(bytes);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    return {reader.size()};
}

qint64 declaredPixels(const QByteArray& bytes, const QByteArray& format) {
    qint64 pixels = 0;
    for (const QSize& size : declaredSizes(bytes, format)) {
        if (!size.isValid())
            return -1;
        pixels += qint64(size.width()) * size.height();
    }
    return pixels;
}

bool fits(const QByteArray& bytes, const QByteArray& format) {
    const qint64 pixels = declaredPixels(bytes, format);
    return pixels >= 0 && pixels <= kMostPixels;
}

QImage read(const QByteArray& bytes, int side, const QByteArray& format) {
    const QByteArray kind = format.isEmpty() ? formatOf(bytes) : format.toLower();
    if (kind.isEmpty() || !fits(bytes, kind))
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, kind);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (isIconFile(kind)) {
        // The largest entry, by what its own header says (the directory may say otherwise).
        const QList<QSize> sizes = declaredSizes(bytes, kind);
        int best = 0;
        for (int i = 1; i < sizes.size(); ++i)
            if (std::max(sizes[i].width(), sizes[i].height()) >
                std::max(sizes[best].width(), sizes[best].height()))
                best = i;
        if (best > 0 && !reader.jumpToImage(best))
            return QImage();
        size = sizes[best];
    }
    const bool scalable = isScalable(kind);
    if (scalable && (!size.isValid() || size.isEmpty()))
        reader.setScaledSize(QSize(side, side));
    else if (size.isValid() && !size.isEmpty() &&
             (scalable || size.width() > side || size.height() > side))
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio).expandedTo({1, 1}));
    return reader.read();
}

}  // namespace BoundedPicture
