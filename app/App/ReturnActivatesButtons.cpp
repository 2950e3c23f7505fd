/*
 * Turns an unmodified Return or Enter press on a focused, enabled push or tool button into a Space
 * press and release sent to that button, and consumes the original key. Every other event passes
 * on untouched.
 */
#include "App/ReturnActivatesButtons.hpp"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

bool ReturnActivatesButtons::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad modifier is masked out, so keypad Enter counts as plain Enter; auto-repeat is
    // skipped so holding the key presses once.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key->isAutoRepeat())
        return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !button->hasFocus() || !button->isEnabled())
        return false;
    // Auto-default and default push buttons keep Qt's own Return handling.
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        if (push->autoDefault() || push->isDefault())
            return false;
    } else if (!qobject_cast<QToolButton*>(button)) {
        return false;
    }
    // What Space does, menu buttons included.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(button, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(button, &release);
    return true;
}
