// Review comments and drafts live in memory only, so quitting throws away every comment not yet
// sent and every comment still being written. The guard asks first ("Quit and discard 3 unsent
// comments?", Cancel the default) whenever an act would quit with such work: the Quit command in
// any window, and closing the last window (the main window may already be closed, with Changes
// windows left). Only what the user could still send or copy counts: the work of a session that is
// gone and whose window was closed is out of reach already.
//
// Closing a window that is not the last loses nothing as long as its work stays reachable (a live
// session's comments and drafts are kept for its next window); a window that alone holds some
// (a gone session's) asks the same way ("Close and discard 2 unsent comments?"), and lets them go
// once the user agrees. Cancel keeps the app and every window as they were; without unsent work
// nothing is asked.
//
// It watches the application's quit and every window's close through one event filter on the
// application. GUI thread; the functions are asked at the moment of the question.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

class QuitGuard : public QObject {
    Q_OBJECT
  public:
    struct Work {
        // The comments and drafts quitting would throw away now.
        std::function<int()> unsent;
        // Those that closing `window` alone would throw away, and letting them go once the user
        // agreed to close it.
        std::function<int(QWidget* window)> lostByClosing;
        std::function<void(QWidget* window)> discard;
    };
    enum class Question { Quit, Close };

    explicit QuitGuard(Work work, QObject* parent = nullptr);
    ~QuitGuard() override;

    // The comments and drafts a quit would throw away now.
    int unsent() const;
    // "Quit and discard 3 unsent comments?", "Close and discard 3 unsent comments?"
    static QString question(Question question, int unsent);
    // Asks over `window` when there is unsent work; whether to go on and quit. Tests answer
    // instead of the user with `setAnswer`.
    bool mayQuit(QWidget* window);
    // Asks when closing `window` alone would throw work away; whether to go on and close it (the
    // work is then let go).
    bool mayClose(QWidget* window);
    void setAnswer(std::function<bool(Question, int unsent)> answer) {
        m_answer = std::move(answer);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Whether closing `window` leaves no other window that keeps the app running.
    static bool isLastWindow(const QWidget* window);
    bool ask(QWidget* window, Question question, int count);

    Work m_work;
    std::function<bool(Question, int)> m_answer;
    // The user agreed to quit: the windows that close on the way out ask nothing more.
    bool m_quitting = false;
};
