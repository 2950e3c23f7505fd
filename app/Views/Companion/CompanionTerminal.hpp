// The panel of a companion shell: a header row (terminal symbol, "Terminal", the shell's folder
// and a Hide button) over the shell's live terminal. It watches the shell's status in its host's
// list: once the shell has exited it asks the daemon to remove the session (ignoring any failure)
// and reports `closed` at once, without waiting for the answer.
//
// Its owner makes one panel per companion session and removes it when the companion is gone.
// Holds the host weakly. GUI thread.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "Connection/SessionRecords.hpp"

class AppModel;
class ElidedLabel;
class HostConnection;
class QLabel;
class QToolButton;
class TerminalPane;

class CompanionTerminal : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeaderHeight = 28;

    // `takesFocus`: the shell's terminal takes the keyboard focus when it attaches.
    CompanionTerminal(AppModel& model, HostConnection& host, const SessionInfo& session,
                      bool takesFocus, QWidget* parent = nullptr);

    const SessionInfo& session() const { return m_session; }
    TerminalPane* pane() const { return m_pane; }
    QToolButton* hideButton() const { return m_hide; }

  signals:
    // The Hide button was pressed.
    void hideRequested();
    // The shell ended; the panel is about to go.
    void closed();
    // The terminal could not attach or a dropped file could not be sent.
    void errorOccurred(const QString& message);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    QWidget* buildHeader();
    void styleHeader();
    void followHostList();
    void watchExit();

    AppModel& m_model;
    QPointer<HostConnection> m_host;
    SessionInfo m_session;
    bool m_closed = false;
    QWidget* m_header = nullptr;
    QLabel* m_symbol = nullptr;
    QLabel* m_title = nullptr;
    ElidedLabel* m_folder = nullptr;
    QToolButton* m_hide = nullptr;
    TerminalPane* m_pane = nullptr;
};
