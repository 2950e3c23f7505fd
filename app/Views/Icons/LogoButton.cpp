#include "Views/Icons/LogoButton.hpp"

#include <QPainter>
#include <QPainterPath>

#include "Views/Components/LogoTile.hpp"

namespace {

constexpr qreal kRingCorner = 12;

}  // namespace

LogoButton::LogoButton(const WebIconFinder::WebIcon& logo, QWidget* parent)
    : QAbstractButton(parent), m_logo(logo) {
    const QImage image = QImage::fromData(logo.png, "PNG");
    if (!image.isNull())
        m_image = image;
    setCheckable(true);
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setToolTip(tr("%1 · %2").arg(logo.name, logo.source.host(QUrl::FullyEncoded)));
    setAccessibleName(tr("%1 logo").arg(logo.name));
}

QSize LogoButton::sizeHint() const {
    return {kTile + 2 * kPadding, kTile + 2 * kPadding};
}

void LogoButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    LogoTile::paint(painter, QRectF(kPadding, kPadding, kTile, kTile), m_image);
    if (isChecked() || hasFocus()) {
        QPainterPath ring;
        ring.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kRingCorner, kRingCorner);
        QColor colour = palette().color(QPalette::Highlight);
        if (!isChecked())
            colour.setAlphaF(0.5);
        painter.setPen(QPen(colour, 2));
        painter.drawPath(ring);
    }
}
