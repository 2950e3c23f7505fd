// The card of an assessment: the offer to assess (a button and where the model runs), the
// progress, the failure with "Try Again", or the result (risk badge, summary, "Again", the lists
// and a caution). While the model is unavailable it shows only the reason. All texts from the
// model and the failure messages are plain text. It starts nothing itself: its buttons ask for a
// start through `startRequested`. GUI thread.
#pragma once

#include <QWidget>

#include <optional>

#include "Model/Assessments/AssessmentStore.hpp"

class LanguageModel;
class QVBoxLayout;

class AssessmentView : public QWidget {
    Q_OBJECT
  public:
    struct State {
        std::optional<QString> unavailable;  // why the model cannot be used
        std::optional<AssessmentStore::Phase> phase;
        QString where;    // beside the offer: where the model runs
        QString caution;  // under a result
        friend bool operator==(const State&, const State&) = default;
    };

    // `ask` is the offer's button title ("Assess This Change").
    explicit AssessmentView(const QString& ask, QWidget* parent = nullptr);

    const State& state() const { return m_state; }
    void setState(const State& state);
    // The state of `phase` for `model`: its unavailability and its notes.
    static State stateFor(const LanguageModel& model, std::optional<AssessmentStore::Phase> phase);

  signals:
    void startRequested();

  private:
    void rebuild();
    QWidget* offer();
    QWidget* progress();
    QWidget* failure(const QString& message);
    QWidget* result(const ChangeAssessment& assessment);
    QWidget* section(const QString& title, const QString& symbol, const QStringList& entries);

    QString m_ask;
    State m_state;
    bool m_built = false;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
};
