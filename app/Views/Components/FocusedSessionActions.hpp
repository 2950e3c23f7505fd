// The session actions of the frontmost window: every window that shows a session (or, for the
// changes window, that the Close command closes) publishes its `SessionActions` here for its
// top-level window, and the menu bar's session commands read those of the active window. A window
// that publishes nothing (the settings window, a sheet in front) has none.
//
// A publication lasts until it is replaced, withdrawn, or the publishing widget is destroyed.
// Owned by whoever builds the windows and handed to each; GUI thread.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include "Views/Components/SessionActions.hpp"

class FocusedSessionActions : public QObject {
    Q_OBJECT

  public:
    // `activeWindow` tells which top-level window is in front (QApplication's active window
    // unless a test says otherwise).
    explicit FocusedSessionActions(QObject* parent = nullptr,
                                   std::function<QWidget*()> activeWindow = {});

    // Publishes `actions` for the top-level window of `publisher`, replacing its earlier ones;
    // none withdraws them.
    void publish(QWidget* publisher, const std::optional<SessionActions>& actions);
    // The actions of the active window, or none.
    std::optional<SessionActions> current() const;
    // The actions published for the top-level window of `widget`, or none.
    std::optional<SessionActions> publishedFor(const QWidget* widget) const;

  signals:
    // The active window changed, or a window published or withdrew its actions.
    void changed();

  private:
    struct Entry {
        QPointer<QWidget> publisher;
        SessionActions actions;
    };

    std::function<QWidget*()> m_activeWindow;
    // By publisher, so a widget that moves to another window keeps one entry.
    QHash<const QWidget*, Entry> m_entries;
};
