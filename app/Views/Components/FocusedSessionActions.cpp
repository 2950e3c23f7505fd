/*
 * Keeps the last actions each publishing widget announced, keyed by the widget, and answers for a
 * window by scanning for an entry whose publisher now sits in that window. Publishing, withdrawing
 * and a publisher's destruction emit changed, as does a change of the focus window, so readers ask
 * current() again.
 */
#include "Views/Components/FocusedSessionActions.hpp"

#include <QApplication>
#include <QGuiApplication>
#include <QWindow>

FocusedSessionActions::FocusedSessionActions(QObject* parent,
                                             std::function<QWidget*()> activeWindow)
    : QObject(parent), m_activeWindow(std::move(activeWindow)) {
    // Without a lookup of the caller's, the application's active window is used.
    if (!m_activeWindow)
        m_activeWindow = [] { return QApplication::activeWindow(); };
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::focusWindowChanged, this, &FocusedSessionActions::changed);
}

void FocusedSessionActions::publish(QWidget* publisher,
                                    const std::optional<SessionActions>& actions) {
    if (!publisher)
        return;
    if (!actions) {
        if (m_entries.remove(publisher))
            emit changed();
        return;
    }
    if (!m_entries.contains(publisher))
        connect(publisher, &QObject::destroyed, this, [this, publisher] {
            if (m_entries.remove(publisher))
                emit changed();
        });
    m_entries.insert(publisher, Entry{publisher, *actions});
    emit changed();
}

std::optional<SessionActions> FocusedSessionActions::current() const {
    QWidget* active = m_activeWindow();
    return active ? publishedFor(active) : std::nullopt;
}

std::optional<SessionActions> FocusedSessionActions::publishedFor(const QWidget* widget) const {
    const QWidget* window = widget->window();
    // The first match wins; with several publishers in one window, the hash's order decides which,
    // and a destroyed publisher is skipped.
    for (const Entry& entry : m_entries)
        if (entry.publisher && entry.publisher->window() == window)
            return entry.actions;
    return std::nullopt;
}
