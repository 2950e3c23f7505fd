/*
 * Paints one finish-task option as a rounded box: a title line over word-wrapped detail text,
 * sized through height-for-width so the detail wraps to the button's width. setOption stores the
 * texts and flags, then asks for new geometry and a repaint. setWorking shows a busy indicator
 * pinned top-right, and the text width always leaves room for it. Hover and press shading follow
 * the enabled state the caller sets, while m_available alone fades the box and greys the title.
 */
#include "Views/Tasks/FinishOptionButton.hpp"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "Design/Theme.hpp"
#include "Views/Components/BusyIndicator.hpp"
#include "Views/Components/SheetLook.hpp"

namespace {

constexpr int kPadding = 12;
// Width kept free on the right of the text for the busy indicator.
constexpr int kBusyRoom = 24;
constexpr int kLineGap = 2;

}  // namespace

FinishOptionButton::FinishOptionButton(QWidget* parent)
    : QAbstractButton(parent), m_busy(new BusyIndicator(14, this)) {
    m_busy->hide();
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void FinishOptionButton::keyPressEvent(QKeyEvent* event) {
    // The keypad modifier is ignored, so the keypad Enter counts as plain; any other modifier
    // leaves the key to the base class.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // A disabled option still accepts the key, so Return does not travel on to the dialog's
        // default button.
        if (isEnabled())
            animateClick();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void FinishOptionButton::setOption(const QString& title, const QString& detail, bool destructive,
                                   bool available) {
    setText(title);
    setAccessibleName(title);
    setAccessibleDescription(detail);
    setToolTip(detail);
    m_detail = detail;
    m_destructive = destructive;
    m_available = available;
    // Height depends on the detail text, so the layout must ask again after it changes.
    updateGeometry();
    update();
}

void FinishOptionButton::setWorking(bool working) {
    m_busy->setVisible(working);
}

int FinishOptionButton::titleHeight() const {
    return QFontMetrics(SheetLook::headlineFont()).height();
}

QRect FinishOptionButton::textRect(int width) const {
    // Text width is the button width less padding on both sides and the busy room, never below 10.
    // For example, 472 gives 472 - 24 - 24 = 424. The 10000 height only leaves wrapping unbounded
    // while measuring.
    return QRect(kPadding, kPadding, qMax(10, width - 2 * kPadding - kBusyRoom), 10000);
}

int FinishOptionButton::heightForWidth(int width) const {
    const QFontMetrics detail(Theme::metadataFont());
    const QRect room = textRect(width);
    // Measures the detail wrapped at the text width; the title is always one line.
    const int detailHeight =
        detail.boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, m_detail).height();
    // Height is padding, title line, gap, wrapped detail and padding; for example, a 15-pixel
    // title and a 32-pixel detail give 12 + 15 + 2 + 32 + 12 = 73.
    return kPadding + titleHeight() + kLineGap + detailHeight + kPadding;
}

QSize FinishOptionButton::sizeHint() const {
    // Prefers 472 pixels wide and accepts as little as 200; each hint reports the height the
    // detail needs at that width.
    return {472, heightForWidth(472)};
}

QSize FinishOptionButton::minimumSizeHint() const {
    return {200, heightForWidth(200)};
}

void FinishOptionButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    // Keeps the indicator in the top-right corner, inside the padding, as the button resizes.
    m_busy->move(width() - kPadding - m_busy->width(), kPadding);
}

void FinishOptionButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // An option that cannot be taken says why: its box fades, its texts stay readable (the
    // disabled colours, faded again, all but vanish against the sheet).
    QPalette colours = palette();
    colours.setCurrentColorGroup(QPalette::Active);
    const bool dark = Theme::isDark(colours);
    // Only the box is faded; opacity returns to full below, so the focus ring and texts stay at
    // full strength.
    p.setOpacity(m_available ? 1.0 : 0.6);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = colours.color(QPalette::Base);
    // Pressed darkens the fill. Hover lightens it on a dark palette and darkens it slightly on a
    // light one. Both need the button enabled.
    if (isDown() && isEnabled())
        fill = fill.darker(108);
    else if (underMouse() && isEnabled())
        fill = dark ? fill.lighter(125) : fill.darker(103);
    p.setPen(QPen(SheetLook::separator(this), 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, 12, 12);
    p.setOpacity(1.0);
    if (hasFocus()) {
        p.setPen(QPen(SheetLook::accent(this), 1.5));
        p.setBrush(Qt::NoBrush);
        // The focus ring sits 1 pixel inside the border, with radius 11 to follow the outer 12.
        p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 11, 11);
    }
    const QRect room = textRect(width());
    p.setFont(SheetLook::headlineFont());
    // Unavailable wins over destructive: an unavailable destructive option has a grey title, not a
    // red one.
    p.setPen(!m_available    ? Theme::secondaryTextColor(dark)
             : m_destructive ? Theme::red(dark)
                             : colours.color(QPalette::WindowText));
    p.drawText(QRect(room.left(), room.top(), room.width(), titleHeight()),
               Qt::AlignLeft | Qt::AlignVCenter, text());
    p.setFont(Theme::metadataFont());
    p.setPen(Theme::secondaryTextColor(dark));
    // The detail starts below the title and gap, and may wrap down to the bottom edge.
    p.drawText(QRect(room.left(), room.top() + titleHeight() + kLineGap, room.width(),
                     height() - room.top() - titleHeight()),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_detail);
}
