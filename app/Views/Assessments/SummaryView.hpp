// The side panel with the summary of an agent's last answer for one session, beside its terminal
// in the session detail: a header ("Summary" and "Summarize Again"), and below it, scrolling, the
// summary (headline, points, the question the agent asks, who made it) or why there is none (the
// model unavailable, a shell, the agent still working, no answer yet, summarizing, a failure).
//
// It draws everything from the summary store's entry for the session, so a summary made for a
// notification shows here too, and asks the store for a summary by itself whenever it comes on
// screen for an agent session that is not working, and again when the session's answer changes,
// the agent stops working, or the model becomes available; the store makes each answer's summary
// once. Texts from the model and failure messages are plain text. GUI thread; the model outlives
// it.
#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

#include "Connection/SessionRecords.hpp"
#include "Model/Assessments/SummaryStore.hpp"

class AppModel;
class HostConnection;
class QToolButton;
class QVBoxLayout;
class SymbolLabel;

class SummaryView : public QWidget {
    Q_OBJECT
  public:
    SummaryView(AppModel& model, HostConnection& host, const SessionInfo& session,
                QWidget* parent = nullptr);

    const SessionInfo& session() const { return m_session; }
    // The session as last reported (its status and finish time).
    void setSession(const SessionInfo& session);
    QToolButton* againButton() const { return m_again; }
    // The scrolling body, a stop of its own named "Summary Text" whose description is what it
    // shows, so that taking the focus reads it.
    QWidget* body() const { return m_body; }
    // Gives the body the keyboard.
    void takeFocus();

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // What the content shows; it is built anew only when this changes.
    struct Shown {
        std::optional<QString> unavailable;
        bool agent = false;
        bool working = false;
        std::optional<SummaryStore::Entry> entry;
        QString madeBy;
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    Shown shown() const;
    void refresh();
    QWidget* content(const Shown& shown);
    QWidget* body(const SummaryStore::Phase& done, bool working, const QString& madeBy);
    void requestAutomatically();
    void summarizeAgain();
    bool working() const;
    void paintIcons();
    // The texts the content shows, in reading order.
    QString spokenText() const;

    AppModel& m_model;
    QPointer<HostConnection> m_host;
    QString m_hostID;
    SessionInfo m_session;
    SymbolLabel* m_title;
    QToolButton* m_again;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_contentLayout;
    QWidget* m_content = nullptr;
    std::optional<Shown> m_shown;
    // The session, answer and working state the last automatic request was made for.
    QString m_requested;
};
