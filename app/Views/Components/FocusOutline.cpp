/*
 * Draws a focus ring over its target from a transparent child covering the target's whole rect; an
 * event filter on the target keeps the child sized to it, stacked above the target's other
 * children, and repainted as the focus comes and goes.
 */
#include "Views/Components/FocusOutline.hpp"

#include <QEvent>
#include <QPainter>

#include "Design/Theme.hpp"

FocusOutline::FocusOutline(QWidget* target) : QWidget(target), m_target(target) {
    // Clicks pass through to the target and no background is filled, so the ring is the only thing
    // drawn over it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(target->rect());
    raise();
    target->installEventFilter(this);
}

bool FocusOutline::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_target) {
        switch (event->type()) {
            case QEvent::Resize:
                setGeometry(m_target->rect());
                break;
            case QEvent::FocusIn:
            case QEvent::FocusOut:
            // A child added later would stack above the outline, so it is raised again.
            case QEvent::ChildAdded:
                raise();
                update();
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusOutline::paintEvent(QPaintEvent*) {
    if (!m_target->hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::focusRing(Theme::isDark(m_target->palette())), 2));
    painter.setBrush(Qt::NoBrush);
    // The 2-pixel pen is centred on the path, so insetting by 1 keeps the ring wholly inside the
    // widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
}
