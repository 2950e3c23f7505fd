// The strip along the bottom of a Changes window that gathers the session's review comments:
// "3 comments on 2 files" (a link that lists them in a popover, where each one shows its file,
// can be removed, or all discarded at once), the error of the last failed send in red, and "Send
// to Agent", which types the comments into the agent's terminal as one prompt followed by Enter.
// After a send the bar says "Sent to <session>" for 4 seconds, and tells assistive tools so (or
// why the send failed); the keyboard, on Send, goes where the owner says (the diff under review),
// never to the window's first control. Without comments (and no confirmation showing) the bar
// takes no space. Once the session is gone (its daemon no longer lists it) nothing can be sent:
// "Copy Comments" takes the place of Send and puts the prompt the comments make on the clipboard,
// the session's drafts (comments not yet added, on any file) counted among them (it shows for
// drafts alone too).
//
// Sending is `FeedbackSender`'s; the bar is its face. GUI thread; the store and the clock must
// outlive the bar, the host connection is held weakly.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include "Connection/SessionRecords.hpp"
#include "Model/Review/FeedbackSender.hpp"

class BusyIndicator;
class HostConnection;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class RowButton;

class FeedbackBar : public QWidget {
    Q_OBJECT
  public:
    FeedbackBar(FeedbackStore& store, HostConnection* host, const SessionInfo& session, QString key,
                std::function<void(const QString& path)> open,
                SleepClock& clock = SleepClock::boot(), QWidget* parent = nullptr);
    ~FeedbackBar() override;

    void setSession(const SessionInfo& session);
    // Whether the session is gone; `copyText` puts a text on the clipboard.
    void setSessionGone(bool gone);
    void setCopyText(std::function<void(const QString&)> copyText) {
        m_copyText = std::move(copyText);
    }
    // Where the keyboard goes once a send took the comments and Send with them (the diff the user
    // reviews); none: the control before the bar.
    void setFocusAfterSend(std::function<QWidget*()> target) {
        m_focusAfterSend = std::move(target);
    }

    // "3 comments on 2 files".
    static QString summary(const QList<PatchComment>& comments);

    const FeedbackSender& sender() const { return m_sender; }
    RowButton* summaryButton() const { return m_summary; }
    QPushButton* sendButton() const { return m_send; }
    QPushButton* copyButton() const { return m_copy; }
    QLabel* errorLabel() const { return m_error; }
    QLabel* sentLabel() const { return m_sentLabel; }
    // The comment list while it is open, else none.
    QFrame* popover() const;
    void showList();

  private:
    void refresh();
    void send();
    void copy();
    // Once a send took the comments, the keyboard goes back to where it was before the bar.
    void handFocusBack();
    // Tells assistive tools that the comments were sent, or why not.
    void tellOutcome();
    void fillList(QVBoxLayout* column);
    // After the comment at `index` of the list was removed: the keyboard goes to the next
    // comment's Remove (the previous one's after the last), or once none is left to the summary
    // (or what the bar still offers, else back to the diff); a reader hears that it went.
    void focusAfterRemoval(int index);

    FeedbackStore& m_store;
    QPointer<HostConnection> m_host;
    SessionInfo m_session;
    QString m_key;
    std::function<void(const QString&)> m_open;
    FeedbackSender m_sender;

    QWidget* m_comments = nullptr;  // the bubble, the summary and the error
    RowButton* m_summary = nullptr;
    QLabel* m_summaryText = nullptr;
    QLabel* m_error = nullptr;
    QWidget* m_sent = nullptr;
    QLabel* m_sentLabel = nullptr;
    BusyIndicator* m_busy = nullptr;
    QPushButton* m_send = nullptr;
    QPushButton* m_copy = nullptr;
    bool m_gone = false;
    std::function<void(const QString&)> m_copyText;
    QPointer<QFrame> m_popover;
    QList<QPointer<QToolButton>> m_removeButtons;  // of the open list, in its order
    std::function<QWidget*()> m_focusAfterSend;
    bool m_toldSent = false;
    bool m_wasSending = false;
};
