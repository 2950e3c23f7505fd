#include "Model/Icons/IconNormalizer.hpp"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include "Model/Icons/BoundedPicture.hpp"
#include "Model/Icons/SafeSvg.hpp"

namespace IconNormalizer {
namespace {

int longest(const QImage& image) {
    return std::max(image.width(), image.height());
}

// The largest image of the file: icon formats hold one per size, other formats the first frame.
// Every picture it holds has been measured against the app's limit before (BoundedPicture::fits),
// so decoding them one after the other holds at most two.
QImage largestBitmap(QImageReader& reader, const QByteArray& format) {
    if (format != "ico" && format != "cur" && format != "icns")
        return reader.read();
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

}  // namespace

std::optional<QByteArray> normalized(const QByteArray& raw, double maxAspect) {
    if (raw.size() >= kMostBytes)
        return std::nullopt;
    QByteArray body = raw;
    const QByteArray found = BoundedPicture::formatOf(body);
    if (found == "svgz")
        return std::nullopt;
    if (found == "svg") {
        auto clean = SafeSvg::cleaned(body);
        if (!clean)
            return std::nullopt;
        body = std::move(*clean);
    } else if (!BoundedPicture::fits(body, found)) {
        return std::nullopt;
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
