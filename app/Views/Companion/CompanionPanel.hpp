// The place of the companion shell in a session detail view, below the agent's terminal: it shows
// a `CompanionTerminal` while its controller says the companion is shown (a new one for another
// companion session), and hides itself otherwise. A hidden panel keeps its terminal attached, so
// the shell's output is there at once when it shows again. It routes the panel's Hide button to the
// controller's toggle, its closing to the agent's focus, and its errors to `errorOccurred`.
//
// GUI thread; the controller must outlive it.
#pragma once

#include <QPointer>
#include <QWidget>

#include "Views/Companion/CompanionTerminal.hpp"

class AppModel;
class CompanionController;
class HostConnection;

class CompanionPanel : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMinimumHeight = 180;

    CompanionPanel(AppModel& model, HostConnection& host, CompanionController& controller,
                   QWidget* parent = nullptr);

    CompanionTerminal* terminal() const { return m_terminal; }

  signals:
    void errorOccurred(const QString& message);

  private:
    void sync();

    AppModel& m_model;
    QPointer<HostConnection> m_host;
    CompanionController& m_controller;
    QPointer<CompanionTerminal> m_terminal;
};
