// The main window's first-run view, shown while no host lists any session: a terminal symbol, the
// title "Your agents, one workspace", a line about what the app does, and the buttons
// "Add Server…" and "New Session…" (the default button: Return presses it). Centred in the
// detail column; the texts wrap at any width. GUI thread.
#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

class WelcomeView : public QWidget {
    Q_OBJECT

  public:
    WelcomeView(std::function<void()> onNewSession, std::function<void()> onAddServer,
                QWidget* parent = nullptr);

    QPushButton* newSessionButton() const { return m_newSession; }
    QPushButton* addServerButton() const { return m_addServer; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    std::function<void()> m_onNewSession;
    QWidget* m_symbol;
    QPushButton* m_addServer;
    QPushButton* m_newSession;
};
