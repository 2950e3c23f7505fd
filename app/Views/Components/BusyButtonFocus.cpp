#include "Views/Components/BusyButtonFocus.hpp"

#include <QWidget>

BusyButtonFocus::BusyButtonFocus(QWidget* button) : QObject(button), m_button(button) {}

void BusyButtonFocus::setEnabled(bool enabled) {
    if (enabled == m_button->isEnabled())
        return;
    QWidget* window = m_button->window();
    if (!enabled) {
        // The window's focus child, whether or not the window is active now: Qt moves it on from a
        // disabled control either way.
        if (window->focusWidget() == m_button && m_button->parentWidget()) {
            m_parked = m_button->parentWidget();
            m_parked->setFocus(Qt::OtherFocusReason);
        }
        m_button->setEnabled(false);
        return;
    }
    m_button->setEnabled(true);
    QPointer<QWidget> parked = std::exchange(m_parked, nullptr);
    if (parked && window->focusWidget() == parked && m_button->isVisible())
        m_button->setFocus(Qt::OtherFocusReason);
}
