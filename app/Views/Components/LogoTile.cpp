/*
 * Paints a logo tile: the static paint draws it into any rectangle, so other painters can draw the
 * same tile, and the widget, a fixed square of the given size, paints itself with it.
 */
#include "Views/Components/LogoTile.hpp"

#include <QPainter>
#include <QPainterPath>

LogoTile::LogoTile(const std::optional<QImage>& image, int size, QWidget* parent)
    : QWidget(parent), m_image(image) {
    setFixedSize(size, size);
}

void LogoTile::paint(QPainter& painter, const QRectF& bounds, const std::optional<QImage>& image) {
    const qreal size = bounds.width();
    // Corner radius and inset scale with the width: a 40-pixel tile gets corners of 10.8 and a
    // 4.8-pixel margin around the image.
    const qreal radius = 0.27 * size;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath square;
    square.addRoundedRect(bounds, radius, radius);
    painter.fillPath(square, Qt::white);
    if (image && !image->isNull()) {
        const QRectF inset = bounds.adjusted(0.12 * size, 0.12 * size, -0.12 * size, -0.12 * size);
        // The image keeps its aspect ratio and is centred in the inset, so a wide logo leaves
        // bands above and below.
        const QSizeF fitted = QSizeF(image->size()).scaled(inset.size(), Qt::KeepAspectRatio);
        const QRectF target(inset.center() - QPointF(fitted.width() / 2, fitted.height() / 2),
                            fitted);
        painter.drawImage(target, *image);
    }
    // The border lies inside the edge.
    QPainterPath edge;
    edge.addRoundedRect(bounds.adjusted(0.25, 0.25, -0.25, -0.25), radius, radius);
    // Black at 10% opacity (alpha 26), half a pixel wide; the quarter-pixel inset is half the pen,
    // so the border is not clipped.
    painter.setPen(QPen(QColor(0, 0, 0, qRound(0.1 * 255)), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(edge);
    painter.restore();
}

void LogoTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), m_image);
}
