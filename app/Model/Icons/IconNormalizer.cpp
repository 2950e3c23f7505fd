#include "Model/Icons/IconNormalizer.hpp"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "Model/Icons/BoundedPicture.hpp"

namespace IconNormalizer {
namespace {

int longest(const QImage& image) {
    return std::max(image.width(), image.height());
}

// The largest image of the file: icon formats hold one per size, other formats the first frame,
// which is null when it declares more pixels than a logo could need (checked before it is decoded;
// an icon format's images are small by their format, and asking one its size moves its reader).
QImage largestBitmap(QImageReader& reader, const QByteArray& format) {
    if (format != "ico" && format != "cur" && format != "icns")
        return BoundedPicture::fits(reader) ? reader.read() : QImage();
    QImage best = reader.read();
    for (int i = 1; i < reader.imageCount(); ++i) {
        if (!reader.jumpToImage(i))
            break;
        const QImage next = reader.read();
        if (longest(next) > longest(best))
            best = next;
    }
    return best;
}

// The format an image reader finds in `bytes`; empty when none can read them.
QByteArray formatOf(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.canRead() ? reader.format() : QByteArray();
}

// Whether the bitmap in `bytes` declares no more pixels than a logo could need: the SVG renderer
// would decode an embedded one whole.
bool isSmallBitmap(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return BoundedPicture::fits(reader);
}

// A `data:` address holding a bitmap (never another SVG, which could hold references of its own).
bool isBitmapData(QStringView address) {
    if (!address.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return false;
    const qsizetype comma = address.indexOf(QLatin1Char(','));
    if (comma < 0)
        return false;
    const QByteArray payload = address.mid(comma + 1).toLatin1();
    const bool base64 = address.left(comma).endsWith(QLatin1String(";base64"), Qt::CaseInsensitive);
    const QByteArray bytes =
        base64 ? QByteArray::fromBase64(payload) : QByteArray::fromPercentEncoding(payload);
    const QByteArray format = formatOf(bytes);
    return !format.isEmpty() && format != "svg" && format != "svgz" && isSmallBitmap(bytes);
}

bool isKept(const QXmlStreamAttribute& attribute) {
    if (attribute.name() != QLatin1String("href"))
        return true;
    const QStringView value = attribute.value().trimmed();
    return value.startsWith(QLatin1Char('#')) || isBitmapData(value);
}

}  // namespace

std::optional<QByteArray> withoutReferences(const QByteArray& svg) {
    QXmlStreamReader reader(svg);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    // Names are written as they stand, prefixes and namespace declarations included, so the
    // document means what it meant.
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::DTD:
            case QXmlStreamReader::EntityReference:
            case QXmlStreamReader::Invalid:
                return std::nullopt;
            case QXmlStreamReader::ProcessingInstruction:
                break;
            case QXmlStreamReader::StartElement:
                writer.writeStartElement(reader.qualifiedName().toString());
                for (const QXmlStreamNamespaceDeclaration& space : reader.namespaceDeclarations())
                    writer.writeAttribute(space.prefix().isEmpty() ? QStringLiteral("xmlns")
                                                                   : QStringLiteral("xmlns:") +
                                                                         space.prefix().toString(),
                                          space.namespaceUri().toString());
                for (const QXmlStreamAttribute& attribute : reader.attributes())
                    if (isKept(attribute))
                        writer.writeAttribute(attribute.qualifiedName().toString(),
                                              attribute.value().toString());
                break;
            default:
                writer.writeCurrentToken(reader);
        }
    }
    if (reader.hasError())
        return std::nullopt;
    return out;
}

std::optional<QByteArray> normalized(const QByteArray& raw, double maxAspect) {
    if (raw.size() >= kMostBytes)
        return std::nullopt;
    QByteArray body = raw;
    const QByteArray found = formatOf(body);
    if (found == "svgz")
        return std::nullopt;
    if (found == "svg") {
        auto clean = withoutReferences(body);
        if (!clean)
            return std::nullopt;
        body = std::move(*clean);
    }
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return std::nullopt;
    const QByteArray format = reader.format();
    if (format != found)
        return std::nullopt;
    const bool scalable = format == "svg";

    QImage picture;
    QSizeF size;
    if (scalable) {
        size = reader.size();
    } else {
        picture = largestBitmap(reader, format);
        if (picture.isNull() || longest(picture) < kLeastPixels)
            return std::nullopt;
        size = picture.size();
    }
    // A picture without a size of its own fills the canvas.
    if (!(size.width() > 0 && size.height() > 0))
        size = QSizeF(kSide, kSide);
    const double longer = std::max(size.width(), size.height());
    const double shorter = std::min(size.width(), size.height());
    if (longer / shorter > maxAspect)
        return std::nullopt;
    const QSizeF drawn = size * (kSide / longer);
    const QRectF target(QPointF((kSide - drawn.width()) / 2, (kSide - drawn.height()) / 2), drawn);

    // Vector pictures are drawn at their final size; bitmaps are resampled to it smoothly.
    const QSize pixels = drawn.toSize().expandedTo(QSize(1, 1));
    if (scalable) {
        reader.setScaledSize(pixels);
        picture = reader.read();
    } else {
        picture = picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (picture.isNull())
        return std::nullopt;

    QImage canvas(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    painter.end();
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    if (!canvas.save(&out, "PNG"))
        return std::nullopt;
    return png;
}

}  // namespace IconNormalizer
