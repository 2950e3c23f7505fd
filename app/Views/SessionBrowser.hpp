// A stand-in for the main window's content until the sidebar and the session detail exist: the
// plain list of a host's sessions beside the live terminal of the selected one (the first one
// when nothing was picked yet). GUI thread.
#pragma once

#include <QPointer>
#include <QSplitter>

#include "Views/TerminalPane.hpp"

class HostConnection;
class QLabel;
class QListWidget;
class QMainWindow;
class QVBoxLayout;

class SessionBrowser : public QSplitter {
    Q_OBJECT

  public:
    // Takes `list` (the window's session list) into itself.
    SessionBrowser(HostConnection& host, QListWidget* list, QWidget* parent = nullptr);

    // Puts a browser around the window's session list as the window's central widget.
    static SessionBrowser* install(QMainWindow& window, QListWidget* list, HostConnection& host);

    TerminalPane* pane() const { return m_pane; }

  private:
    void refresh();
    void show(const QString& sessionId);

    HostConnection& m_host;
    QListWidget* m_list;
    QLabel* m_placeholder;
    QVBoxLayout* m_detail;
    QPointer<TerminalPane> m_pane;
};
