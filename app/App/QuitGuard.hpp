// Review comments live in memory only, so quitting throws away every comment not yet sent and
// every comment still being written in a Changes window. The guard asks first ("Quit and discard
// 3 unsent comments?", Cancel the default) whenever an act would quit with such work: the Quit
// command in any window, and closing the last window (the main window may already be closed, with
// Changes windows left). Cancel keeps the app and every window as they were; nothing else about
// quitting changes, and without unsent work nothing is asked.
//
// It watches the application's quit and every window's close through one event filter on the
// application. GUI thread; the store must outlive the guard, and `drafts` is asked at the moment
// of the question.
#pragma once

#include <QObject>

#include <functional>

class FeedbackStore;
class QWidget;

class QuitGuard : public QObject {
    Q_OBJECT
  public:
    // `drafts` counts the comments being written and not yet added, in every open window.
    QuitGuard(FeedbackStore& store, std::function<int()> drafts, QObject* parent = nullptr);
    ~QuitGuard() override;

    // The comments and drafts a quit would throw away now.
    int unsent() const;
    // "Quit and discard 3 unsent comments?"
    static QString question(int unsent);
    // Asks over `window` when there is unsent work; whether to go on and quit. Tests answer
    // instead of the user with `setAnswer`.
    bool mayQuit(QWidget* window);
    void setAnswer(std::function<bool(int unsent)> answer) { m_answer = std::move(answer); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Whether closing `window` leaves no other window that keeps the app running.
    static bool isLastWindow(const QWidget* window);

    FeedbackStore& m_store;
    std::function<int()> m_drafts;
    std::function<bool(int)> m_answer;
    // The user agreed to quit: the windows that close on the way out ask nothing more.
    bool m_quitting = false;
};
