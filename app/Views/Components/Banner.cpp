/*
 * Lays out one row of symbol, wrapping message and action buttons, inset so the row sits inside
 * the tinted rounded strip that paintEvent draws within the outer margins. The symbol pixmap and
 * the red of destructive buttons come from the tint and the palette, so setSymbol and a palette
 * change redo them.
 */
#include "Views/Components/Banner.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "Design/Theme.hpp"
#include "Views/Components/Symbols.hpp"

namespace {

constexpr int kOuterSide = 12;
constexpr int kOuterTop = 8;
constexpr int kInnerSide = 16;
constexpr int kInnerVertical = 8;
constexpr int kSymbolSize = 16;
constexpr qreal kRadius = 14;
constexpr qreal kTintOpacity = 0.18;

}  // namespace

Banner::Banner(const QString& symbolName, const QColor& tint, const QString& message,
               QWidget* parent)
    : QWidget(parent), m_symbolName(symbolName), m_tint(tint) {
    auto* row = new QHBoxLayout(this);
    // Left and right margins add the outer and inner insets (12+16=28). The top adds 8+8=16, while
    // the bottom is only the inner 8, since the strip has no outer gap below.
    row->setContentsMargins(kOuterSide + kInnerSide, kOuterTop + kInnerVertical,
                            kOuterSide + kInnerSide, kInnerVertical);
    row->setSpacing(8);
    m_symbol = new QLabel(this);
    m_symbol->setFixedSize(kSymbolSize, kSymbolSize);
    m_message = new QLabel(message, this);
    m_message->setFont(Theme::bodyFont());
    // The policy before the wrapping, which adds height-for-width to it: a long message wraps to
    // the banner's width, and the banner is as tall as that.
    m_message->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_actionRow = new QHBoxLayout;
    m_actionRow->setSpacing(6);
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    row->addWidget(m_message, 1, Qt::AlignVCenter);
    row->addSpacing(8);
    row->addLayout(m_actionRow);
    setAccessibleName(message);
    // With a fixed vertical policy the banner is as tall as its contents need, not as tall as the
    // space on offer.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    updateSymbol();
}

QPushButton* Banner::addAction(const QString& title, const QString& toolTip, bool destructive) {
    auto* button = new QPushButton(title, this);
    button->setAccessibleName(title);
    button->setToolTip(toolTip);
    // The destructive flag is stored on the button so changeEvent can restyle it after a palette
    // change.
    button->setProperty("destructive", destructive);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    styleAction(button, destructive);
    m_actionRow->addWidget(button, 0, Qt::AlignVCenter);
    m_actions << button;
    return button;
}

QString Banner::message() const {
    return m_message->text();
}

void Banner::setSymbol(const QString& symbolName, const QColor& tint) {
    if (symbolName == m_symbolName && tint == m_tint)
        return;
    m_symbolName = symbolName;
    m_tint = tint;
    updateSymbol();
    update();
}

void Banner::setMessage(const QString& message) {
    m_message->setText(message);
    setAccessibleName(message);
}

void Banner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel insets centre the 1-pixel edge on pixel rows. The strip starts 12 in from the
    // sides and 8 from the top, and reaches the bottom.
    const QRectF strip =
        QRectF(rect()).adjusted(kOuterSide + 0.5, kOuterTop + 0.5, -kOuterSide - 0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(strip, kRadius, kRadius);
    QColor fill = m_tint;
    fill.setAlphaF(kTintOpacity);
    painter.fillPath(path, fill);
    QColor edge = m_tint;
    edge.setAlphaF(0.3);
    painter.setPen(QPen(edge, 1));
    painter.drawPath(path);
}

void Banner::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        updateSymbol();
        // The red of a destructive button comes from the palette, so each button is restyled when
        // the palette changes.
        for (QPushButton* button : std::as_const(m_actions))
            styleAction(button, button->property("destructive").toBool());
    }
}

void Banner::updateSymbol() {
    // The 16-pixel symbol is drawn in the full tint, not the faint fill, at the widget's device
    // pixel ratio.
    m_symbol->setPixmap(Symbols::pixmap(m_symbolName, m_tint, kSymbolSize, devicePixelRatioF()));
}

void Banner::styleAction(QPushButton* button, bool destructive) {
    // Small controls: the metadata font, a compact height.
    button->setFont(Theme::metadataFont());
    button->setFixedHeight(22);
    if (destructive) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, Theme::redText(this->palette()));
        button->setPalette(palette);
    }
}
