/*
 * Keeps one window per session selection in a hash of guarded pointers, filled by `open` and
 * answered through `window` and `windows`. Each window removes its own entry when it is destroyed,
 * and the group deletes the windows still open when it goes.
 */
#include "Views/Review/ChangesWindowGroup.hpp"

#include "Model/AppModel.hpp"

ChangesWindowGroup::ChangesWindowGroup(AppModel& model, FocusedSessionActions* focused,
                                       ChangesBrowser::Services services,
                                       std::function<void(ChangesWindow&)> prepare, QObject* parent)
    : QObject(parent),
      m_model(model),
      m_focused(focused),
      m_services(services),
      m_prepare(std::move(prepare)) {
    // A request from the model either opens a new window or raises the existing one.
    connect(&m_model, &AppModel::changesWindowRequested, this,
            [this](const SessionSelection& selection) { open(selection); });
}

ChangesWindowGroup::~ChangesWindowGroup() {
    // The windows have no parent, so the group deletes those still alive; the pointer of a window
    // already deleted reads null, and deleting null does nothing.
    for (const QPointer<ChangesWindow>& window : m_windows)
        delete window.data();
}

ChangesWindow* ChangesWindowGroup::open(const SessionSelection& selection) {
    ChangesWindow* window = this->window(selection);
    if (!window) {
        window = new ChangesWindow(m_model, selection, m_focused, m_services);
        m_windows.insert(selection, window);
        // The entry is removed unless it already holds a different, live window for the same
        // selection.
        connect(window, &QObject::destroyed, this, [this, selection, window] {
            const QPointer<ChangesWindow> held = m_windows.value(selection);
            if (!held || held.data() == window)
                m_windows.remove(selection);
        });
        // `prepare` runs before the first `show`, so anything it adds is there when the window
        // appears.
        if (m_prepare)
            m_prepare(*window);
    }
    // A window that is already closing itself stays closed.
    if (window->content() == ChangesWindow::Content::Closing)
        return window;
    window->show();
    // Clearing only the minimized flag restores a minimized window and keeps any maximized or
    // full-screen state.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
    return window;
}

ChangesWindow* ChangesWindowGroup::window(const SessionSelection& selection) const {
    // A selection with no entry yields a null pointer.
    return m_windows.value(selection).data();
}

QList<ChangesWindow*> ChangesWindowGroup::windows() const {
    QList<ChangesWindow*> out;
    for (const QPointer<ChangesWindow>& window : m_windows) {
        if (window)
            out << window.data();
    }
    return out;
}
