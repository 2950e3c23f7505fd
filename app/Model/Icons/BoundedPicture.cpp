#include "Model/Icons/BoundedPicture.hpp"

namespace BoundedPicture {

namespace {

bool isScalable(QImageReader& reader) {
    return reader.format() == "svg" || reader.format() == "svgz";
}

}  // namespace

bool fits(QImageReader& reader) {
    if (isScalable(reader))
        return true;
    const QSize size = reader.size();
    return !size.isValid() || qint64(size.width()) * size.height() <= kMostPixels;
}

QImage read(QImageReader& reader, int side) {
    if (!fits(reader))
        return QImage();
    const QSize size = reader.size();
    const bool scalable = isScalable(reader);
    if (scalable && (!size.isValid() || size.isEmpty()))
        reader.setScaledSize(QSize(side, side));
    else if (size.isValid() && !size.isEmpty() &&
             (scalable || size.width() > side || size.height() > side))
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio).expandedTo({1, 1}));
    return reader.read();
}

}  // namespace BoundedPicture
