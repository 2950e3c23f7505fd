// The assessment of a whole change, on the Overview page of the changes window: the card
// (AssessmentView) with "Assess All Changes", 12 pixels inside a rounded surface a little apart
// from the page's background. Unlike a file's strip it stays while the model is unavailable and
// shows the reason in place of its button and any stored result.
//
// The page gives it the change's key (AssessmentStore::overviewKey) and a function that builds the
// input when the user asks. GUI thread; the model outlives it.
#pragma once

#include <functional>

#include "Model/Assessments/AssessmentInput.hpp"
#include "Views/Assessments/AssessmentSlot.hpp"

class OverviewAssessment : public AssessmentSlot {
    Q_OBJECT
  public:
    using Input = std::function<OverviewAssessmentInput()>;

    OverviewAssessment(AppModel& model, QString key, Input input, QWidget* parent = nullptr);

    void setKey(QString key, Input input);

  protected:
    AssessmentStore::Work work() const override;
    void paintEvent(QPaintEvent* event) override;

  private:
    Input m_input;
};
