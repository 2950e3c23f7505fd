#include "Views/Assessments/AssessmentStrip.hpp"

#include <QFrame>
#include <QVBoxLayout>

AssessmentStrip::AssessmentStrip(AppModel& model, QString key, Input input, QWidget* parent)
    : AssessmentSlot(model, std::move(key), tr("Assess This Change"), parent),
      m_input(std::move(input)) {
    setAccessibleName(tr("File Assessment"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_padded = new QWidget(this);
    auto* padding = new QVBoxLayout(m_padded);
    padding->setContentsMargins(12, 8, 12, 8);
    card()->setParent(m_padded);
    padding->addWidget(card());
    m_divider = new QFrame(this);
    m_divider->setFrameShape(QFrame::HLine);
    m_divider->setFrameShadow(QFrame::Plain);
    m_divider->setForegroundRole(QPalette::Mid);
    layout->addWidget(m_padded);
    layout->addWidget(m_divider);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    refresh();
}

void AssessmentStrip::setKey(QString key, Input input) {
    m_input = std::move(input);
    setSlotKey(std::move(key));
}

AssessmentStore::Work AssessmentStrip::work() const {
    return assessmentOf(m_input);
}

void AssessmentStrip::stateShown(const AssessmentView::State& state) {
    // Nothing at all while the model cannot be used: no card, no divider, no height.
    m_padded->setVisible(!state.unavailable);
    m_divider->setVisible(!state.unavailable);
}
