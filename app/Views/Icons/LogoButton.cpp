#include "Views/Icons/LogoButton.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>

#include "Model/PrintableName.hpp"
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
    // A web site names its product as it likes: a line break or a direction mark in the name is
    // shown as a mark, and a name that looks like markup is shown as the text it is.
    const QString name = PrintableName::of(logo.name);
    const QString tip = tr("%1 · %2").arg(name, logo.source.host(QUrl::FullyEncoded));
    setToolTip(tip);
    setAccessibleName(tr("%1 logo").arg(name));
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
