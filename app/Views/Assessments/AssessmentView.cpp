/*
 * Builds the card's content anew for each distinct state. setState ignores a state equal to the
 * current one. rebuild deletes the old content widget and makes one of five kinds, in order of
 * precedence: the unavailability reason, the offer, the progress, the failure or the result. Every
 * start button only emits startRequested, so what runs is up to the owner. stateFor derives the
 * state from the language model and a phase, and fills in the notes on where the model runs and
 * the caution shown under a result.
 */
#include "Views/Assessments/AssessmentView.hpp"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Model/Assessments/Summarizer.hpp"
#include "Model/PrintableName.hpp"
#include "Views/Assessments/RiskBadge.hpp"
#include "Views/Assessments/SymbolLabel.hpp"
#include "Views/Components/BusyIndicator.hpp"
#include "Views/Components/Symbols.hpp"

namespace {

using Tone = ToneLabel::Tone;
using Selection = ToneLabel::Selection;

// No margins of its own, so a row lines up with the card's edges; `spacing` only separates its
// items.
QHBoxLayout* row(QWidget* parent, int spacing) {
    auto* layout = new QHBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// A button of the small control size.
QPushButton* smallButton(const QString& title, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setAccessibleName(title);
    button->setFont(Theme::metadataFont());
    // A fixed height and a fixed size policy keep the button from stretching with its row or the
    // label beside it.
    button->setFixedHeight(22);
    // Not auto-default, so inside a dialog it does not become the default button, taking Return,
    // when it gets focus.
    button->setAutoDefault(false);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

// A one-line text beside a button or an indicator, centred on it.
ToneLabel* besideControl(ToneLabel* label) {
    // AlignLeading follows the layout direction, so in right-to-left languages the text starts at
    // the right.
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    return label;
}

}  // namespace

AssessmentView::AssessmentView(const QString& ask, QWidget* parent) : QWidget(parent), m_ask(ask) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Built at once, so the card has content before any state is set. The default state has no
    // reason and no phase, so it shows the offer with an empty note.
    rebuild();
}

AssessmentView::State AssessmentView::stateFor(const LanguageModel& model,
                                               std::optional<AssessmentStore::Phase> phase) {
    State state;
    // A reason here outranks any phase when rebuild picks the content.
    state.unavailable = Summarizer::unavailableReason(model);
    state.phase = std::move(phase);
    const QString host = model.remoteHost();
    // An empty remote host means the model runs locally; otherwise the host's name fills %1.
    state.where = host.isEmpty() ? tr("On this computer; nothing leaves it.")
                                 : tr("Sent to the model server at %1.").arg(host);
    state.caution = tr("The local model can be wrong; the diff is what counts.");
    return state;
}

void AssessmentView::setState(const State& state) {
    // Equal states leave the widgets alone, so repeated refreshes from the store or the model keep
    // the card, its focus and any selected text.
    if (state == m_state)
        return;
    m_state = state;
    rebuild();
}

void AssessmentView::rebuild() {
    // Focus on a button that goes moves to the card's next button (or the card), so the keyboard
    // stays in it.
    const bool hadFocus = m_content && m_content->isAncestorOf(focusWidget());
    // Deleting the old content also takes it out of m_layout. On the first build m_content is null
    // and the delete does nothing.
    delete m_content;
    using Kind = AssessmentStore::Phase::Kind;
    // Unavailability hides any phase. No phase means nothing has been asked yet, so the offer
    // shows.
    if (m_state.unavailable)
        m_content = new SymbolLabel(QStringLiteral("apple.intelligence"), *m_state.unavailable,
                                    Tone::Secondary, Theme::metadataFont());
    else if (!m_state.phase)
        m_content = offer();
    else if (m_state.phase->kind == Kind::Loading)
        m_content = progress();
    else if (m_state.phase->kind == Kind::Failed)
        m_content = failure(m_state.phase->message);
    else
        m_content = result(m_state.phase->assessment);
    m_layout->addWidget(m_content);
    m_content->show();  // at once, not when the layout gets to it
    if (hadFocus) {
        // The search covers all of the content's descendants; the first match gets the focus.
        const auto buttons = m_content->findChildren<QAbstractButton*>();
        if (!buttons.isEmpty()) {
            buttons.front()->setFocus(Qt::OtherFocusReason);
        } else {
            // The progress and unavailable contents have no button, so the card takes focus
            // itself, and the Tab policy keeps it in the tab chain from then on.
            setFocusPolicy(Qt::TabFocus);
            setFocus(Qt::OtherFocusReason);
        }
    }
}

QWidget* AssessmentView::offer() {
    auto* content = new QWidget(this);
    auto* layout = row(content, 8);
    auto* button = smallButton(m_ask, content);
    button->setIcon(Symbols::icon(QStringLiteral("apple.intelligence"), QPalette::ButtonText));
    connect(button, &QPushButton::clicked, this, &AssessmentView::startRequested);
    layout->addWidget(button);
    // The note takes stretch 1, so the button keeps its width and the note fills the rest of the
    // row.
    layout->addWidget(besideControl(new ToneLabel(m_state.where, Tone::Secondary,
                                                  Theme::metadataFont(), Selection::None, content)),
                      1);
    return content;
}

QWidget* AssessmentView::progress() {
    auto* content = new QWidget(this);
    auto* layout = row(content, 8);
    layout->addWidget(new BusyIndicator(14, content));
    layout->addWidget(besideControl(new ToneLabel(tr("Assessing\u2026"), Tone::Secondary,
                                                  Theme::metadataFont(), Selection::None, content)),
                      1);
    return content;
}

QWidget* AssessmentView::failure(const QString& message) {
    auto* content = new QWidget(this);
    auto* layout = row(content, 8);
    // The message is selectable so it can be copied, and it takes the row's stretch. The button is
    // pinned to the top so it stays beside the first line when the message wraps.
    layout->addWidget(
        new SymbolLabel(QStringLiteral("exclamationmark.triangle"), message, Tone::Secondary,
                        Theme::metadataFont(), Selection::Selectable, content),
        1);
    auto* again = smallButton(tr("Try Again"), content);
    connect(again, &QPushButton::clicked, this, &AssessmentView::startRequested);
    layout->addWidget(again, 0, Qt::AlignTop);
    return content;
}

QWidget* AssessmentView::result(const ChangeAssessment& assessment) {
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // The header becomes a child of the column when it is added below.
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    // The badge and the Again button align to the top, so they stay beside the summary's first
    // line when it wraps.
    header->addWidget(new RiskBadge(assessment.risk, content), 0, Qt::AlignTop);
    auto* summary = new ToneLabel(assessment.summary, Tone::Primary, Theme::bodyFont(),
                                  Selection::Selectable, content);
    summary->setObjectName(QStringLiteral("Assessment Summary"));
    header->addWidget(summary, 1);
    // Extra space keeps the Again button apart from the end of the summary text.
    header->addSpacing(8);
    auto* again = new QToolButton(content);
    again->setAutoRaise(true);
    again->setAccessibleName(tr("Again"));
    again->setToolTip(tr("Assess again"));
    again->setIcon(Symbols::icon(QStringLiteral("arrow.clockwise"), QPalette::ButtonText));
    again->setIconSize(QSize(14, 14));
    connect(again, &QToolButton::clicked, this, &AssessmentView::startRequested);
    header->addWidget(again, 0, Qt::AlignTop);
    column->addLayout(header);

    // Each list appears only when it is non-empty, always in this order: risks, checks, then paths
    // to start with.
    if (!assessment.risks.isEmpty())
        column->addWidget(section(tr("Could go wrong"), QStringLiteral("exclamationmark.triangle"),
                                  assessment.risks));
    if (!assessment.checks.isEmpty())
        column->addWidget(
            section(tr("Check before keeping it"), QStringLiteral("checklist"), assessment.checks));
    if (!assessment.startWith.isEmpty()) {
        QStringList paths;
        // Each path is shown as PrintableName::of gives it, not as it was stored.
        for (const QString& path : assessment.startWith)
            paths << PrintableName::of(path);
        column->addWidget(section(tr("Start with"), QStringLiteral("arrow.right.circle"), paths));
    }
    // Every result ends with the caution, in the tertiary tone.
    column->addWidget(new ToneLabel(m_state.caution, Tone::Tertiary, Theme::metadataFont(),
                                    Selection::None, content));
    return content;
}

QWidget* AssessmentView::section(const QString& title, const QString& symbol,
                                 const QStringList& entries) {
    auto* content = new QWidget(this);
    // The section's title doubles as its accessible name, so assistive tools announce the group by
    // it.
    content->setAccessibleName(title);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    // Two pixels keep a section's entries close under its title, against the 8 pixels between
    // sections.
    column->setSpacing(2);
    column->addWidget(
        new ToneLabel(title, Tone::Secondary, Theme::sectionFont(), Selection::None, content));
    for (const QString& entry : entries)
        column->addWidget(new SymbolLabel(symbol, entry, Tone::Primary, Theme::bodyFont(),
                                          Selection::Selectable, content));
    return content;
}
