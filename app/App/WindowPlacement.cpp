/*
 * Restores a window's geometry from the defaults store and writes it back once the user has moved
 * or resized it. The event filter watches the window: the first show starts a one-second settle
 * timer, which each move or resize restarts, and when it fires the geometry then becomes the
 * baseline. Later visible moves restart a one-second save timer instead. `save` writes only a
 * geometry that differs from the baseline or last write, and also runs on close and on application
 * quit.
 */
#include "App/WindowPlacement.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "Platform/DefaultsStore.hpp"

WindowPlacement::WindowPlacement(QWidget& window, DefaultsStore& store, QString key)
    : QObject(&window), m_window(window), m_store(store), m_key(std::move(key)) {
    m_saveSoon.setSingleShot(true);
    m_saveSoon.setInterval(1000);
    connect(&m_saveSoon, &QTimer::timeout, this, &WindowPlacement::save);
    m_settle.setSingleShot(true);
    m_settle.setInterval(1000);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        m_settled = true;
        // The settled geometry counts as already written, so a window nobody touches never writes.
        m_written = m_window.saveGeometry();
    });
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            &WindowPlacement::save);
    m_window.installEventFilter(this);
}

bool WindowPlacement::restore() {
    const std::optional<QByteArray> stored = m_store.dataValue(m_key);
    // False both when no value is stored and when Qt rejects the stored bytes.
    return stored && m_window.restoreGeometry(*stored);
}

void WindowPlacement::save() {
    m_saveSoon.stop();
    // A window never shown has no place of its own yet: keep the stored one.
    if (!m_window.testAttribute(Qt::WA_WState_Created) || !m_settled)
        return;
    const QByteArray place = m_window.saveGeometry();
    if (place == m_written)
        return;
    m_store.setData(m_key, place);
    m_written = place;
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window) {
        switch (event->type()) {
            case QEvent::Show:
                if (!m_settled)
                    m_settle.start();
                break;
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::WindowStateChange:
                // Hidden windows get geometry events too, for example from `restore` before the
                // first show; these must not start either timer.
                if (!m_window.isVisible())
                    break;
                if (m_settled)
                    m_saveSoon.start();
                else
                    m_settle.start();
                break;
            case QEvent::Close:
                save();
                break;
            default:
                break;
        }
    }
    // The event always reaches the window; the filter only observes.
    return QObject::eventFilter(watched, event);
}
