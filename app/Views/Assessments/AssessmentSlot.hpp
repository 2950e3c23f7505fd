// What a file's strip and the overview's card share: an AssessmentView that shows the assessment
// store's phase for a key, follows the store and the model's availability, and on a start builds
// the input (at that moment) and has the store assess it under the key. GUI thread; the model
// outlives it.
#pragma once

#include <QWidget>

#include <functional>

#include "Model/Assessments/AssessmentStore.hpp"
#include "Views/Assessments/AssessmentView.hpp"

class AppModel;

class AssessmentSlot : public QWidget {
    Q_OBJECT
  public:
    const QString& key() const { return m_key; }
    AssessmentView* card() const { return m_card; }
    // Asks for an assessment, as the card's buttons do.
    void start();

  protected:
    // `ask` is the card's button title. Subclasses place the card and then call `refresh`.
    AssessmentSlot(AppModel& model, QString key, const QString& ask, QWidget* parent);
    void setSlotKey(QString key);
    void refresh();
    // The work of an assessment of the input as it is now; none when there is no input.
    virtual AssessmentStore::Work work() const = 0;
    virtual void stateShown(const AssessmentView::State&) {}
    // The assessment of what `input` builds now, by the model of `m_model`.
    template <class Input>
    AssessmentStore::Work assessmentOf(const std::function<Input()>& input) const {
        if (!input)
            return {};
        return [&model = languageModel(), built = input()](ChangeAssessor::Done done) {
            ChangeAssessor::assess(model, built, std::move(done));
        };
    }

    AppModel& m_model;

  private:
    LanguageModel& languageModel() const;

    QString m_key;
    AssessmentView* m_card;
};
