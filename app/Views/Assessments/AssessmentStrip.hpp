// The assessment of one changed file, above its diff on a file page of the changes window: the
// card (AssessmentView) with "Assess This Change", 12 pixels from the sides and 8 from top and
// bottom, and a divider below. While the model is unavailable it shows nothing at all. A card
// taller than the strip may be (the page keeps most of itself for the diff) scrolls inside it.
//
// The page gives it the file's key (AssessmentStore::fileKey) and a function that builds the
// file's input; the input is built when the user asks, and the store keeps the outcome under the
// key, so it shows whenever a strip with that key is on screen. GUI thread; the model outlives it.
#pragma once

#include <functional>

#include "Model/Assessments/AssessmentInput.hpp"
#include "Views/Assessments/AssessmentSlot.hpp"

class QFrame;
class QScrollArea;

class AssessmentStrip : public AssessmentSlot {
    Q_OBJECT
  public:
    using Input = std::function<FileAssessmentInput()>;

    AssessmentStrip(AppModel& model, QString key, Input input, QWidget* parent = nullptr);

    // Shows the assessment of another key (the file changed, or another file is shown).
    void setKey(QString key, Input input);

  protected:
    AssessmentStore::Work work() const override;
    void stateShown(const AssessmentView::State& state) override;

  private:
    Input m_input;
    QScrollArea* m_scroll;
    QWidget* m_padded;
    QFrame* m_divider;
};
