/*
 * Binds an AssessmentView card to the store's phase under one key. The card's start requests go to
 * start, and store or model changes go to refresh, which recomputes the state, sets it on the card
 * and passes it to the subclass through stateShown.
 */
#include "Views/Assessments/AssessmentSlot.hpp"

#include "Model/AppModel.hpp"

AssessmentSlot::AssessmentSlot(AppModel& model, QString key, const QString& ask, QWidget* parent)
    : QWidget(parent), m_model(model), m_key(std::move(key)) {
    m_card = new AssessmentView(ask, this);
    connect(m_card, &AssessmentView::startRequested, this, &AssessmentSlot::start);
    connect(&m_model.assessments(), &AssessmentStore::phaseChanged, this,
            [this](const QString& changed) {
                // The store signals phase changes for any key; changes under other keys are
                // ignored.
                if (changed == m_key)
                    refresh();
            });
    connect(&m_model.languageModel(), &LanguageModel::availabilityChanged, this,
            &AssessmentSlot::refresh);
}

LanguageModel& AssessmentSlot::languageModel() const {
    return m_model.languageModel();
}

void AssessmentSlot::setSlotKey(QString key) {
    m_key = std::move(key);
    refresh();
}

void AssessmentSlot::start() {
    // Empty work, when the subclass has no input, starts nothing.
    if (AssessmentStore::Work assessment = work())
        m_model.assessments().assess(m_key, std::move(assessment));
}

void AssessmentSlot::refresh() {
    const auto state =
        AssessmentView::stateFor(m_model.languageModel(), m_model.assessments().phase(m_key));
    m_card->setState(state);
    stateShown(state);
}
