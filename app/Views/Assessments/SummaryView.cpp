/*
 * Builds the summary panel: a fixed header with a title and a "Summarize Again" button, a divider,
 * and a scroll area whose page holds one content widget above a stretch. `refresh` gathers
 * everything the content depends on into a `Shown` value and rebuilds the content widget only when
 * that value differs from the last one. It then copies the new labels' texts into the body's
 * accessible description. Requests to the summary store go through `requestAutomatically`, which
 * skips any session/answer/working state it has already requested for, or through
 * `summarizeAgain`, which always asks. Store entry changes for this session, model availability
 * changes, `setSession` and showing the widget all lead into these paths.
 */
#include "Views/Assessments/SummaryView.hpp"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Model/AppModel.hpp"
#include "Views/Assessments/SymbolLabel.hpp"
#include "Views/Assessments/ToneLabel.hpp"
#include "Views/Components/BusyIndicator.hpp"
#include "Views/Components/FocusOutline.hpp"
#include "Views/Components/Symbols.hpp"

namespace {

using Tone = ToneLabel::Tone;
using Selection = ToneLabel::Selection;
using Kind = SummaryStore::Phase::Kind;

// Fixed pixel height of the header row; the scroll area below takes all the remaining height.
constexpr int kHeaderHeight = 44;
constexpr int kPadding = 16;
// Corner radius of the question card and the alpha given to the highlight colour, so the accent
// shows only as a faint tint behind the text.
constexpr qreal kQuestionRadius = 12;
constexpr qreal kQuestionTint = 0.15;

// The headline uses the body font's size at demi-bold weight, which sets it apart from the points.
QFont headlineFont() {
    QFont font = Theme::bodyFont();
    font.setWeight(QFont::DemiBold);
    return font;
}

// The question the agent asks, on a surface tinted with the accent colour.
class QuestionCard : public QWidget {
  public:
    // The 12-pixel margins keep the label inside the rounded tinted area painted below.
    QuestionCard(const QString& question, QWidget* parent) : QWidget(parent) {
        setAccessibleName(SummaryView::tr("Your Turn"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(12, 12, 12, 12);
        auto* label =
            new SymbolLabel(QStringLiteral("person.fill.questionmark"), question, Tone::Primary,
                            Theme::bodyFont(), Selection::Selectable, this);
        // The object name lets this inner label be looked up with findChild.
        label->label()->setObjectName(QStringLiteral("Question"));
        layout->addWidget(label);
    }

  protected:
    // Paints only the rounded tinted background over the whole rect; the child label draws itself
    // on top afterwards.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor tint = palette().color(QPalette::Highlight);
        tint.setAlphaF(kQuestionTint);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kQuestionRadius, kQuestionRadius);
        painter.fillPath(path, tint);
    }
};

}  // namespace

// The host id is copied here, so entries can still be looked up by id after the weakly held host
// is gone.
SummaryView::SummaryView(AppModel& model, HostConnection& host, const SessionInfo& session,
                         QWidget* parent)
    : QWidget(parent), m_model(model), m_host(&host), m_hostID(host.host().id), m_session(session) {
    setAccessibleName(tr("Summary"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(this);
    header->setFixedHeight(kHeaderHeight);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    m_title = new SymbolLabel(QStringLiteral("apple.intelligence"), tr("Summary"), Tone::Primary,
                              Theme::sectionFont(), Selection::None, header);
    // The button's icon is set in paintIcons so that it can be redrawn when the palette changes.
    m_again = new QToolButton(header);
    m_again->setAutoRaise(true);
    m_again->setAccessibleName(tr("Summarize Again"));
    m_again->setToolTip(tr("Summarize Again"));
    m_again->setIconSize(QSize(16, 16));
    row->addWidget(m_title, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_again, 0, Qt::AlignVCenter);
    layout->addWidget(header);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    layout->addWidget(divider);

    // m_body is the scroll area itself: takeFocus focuses it, and refresh puts the spoken text in
    // its description.
    auto* scroll = new QScrollArea(this);
    m_body = scroll;
    scroll->setAccessibleName(tr("Summary Text"));
    scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget makes the page follow the viewport's width, and with no horizontal scroll
    // bar, long lines have to wrap.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(scroll);
    m_contentLayout = new QVBoxLayout(page);
    m_contentLayout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    // The stretch starts at index 0; refresh inserts the content at index 0, which keeps the
    // content above the stretch and pinned to the top.
    m_contentLayout->addStretch(1);
    scroll->setWidget(page);
    new FocusOutline(scroll);
    layout->addWidget(scroll, 1);

    connect(m_again, &QToolButton::clicked, this, &SummaryView::summarizeAgain);
    // Entries for other hosts or sessions are ignored; only this session's key triggers a refresh.
    connect(&m_model.summaries(), &SummaryStore::entryChanged, this, [this](const QString& key) {
        if (key == SummaryStore::key(m_hostID, m_session.id))
            refresh();
    });
    // Refresh runs first so the view shows the new availability. m_requested is then cleared, so
    // the following request is not skipped as a duplicate.
    connect(&m_model.languageModel(), &LanguageModel::availabilityChanged, this, [this] {
        refresh();
        // A model that just came may make the summary that could not be made before.
        m_requested.clear();
        requestAutomatically();
    });
    paintIcons();
    // m_shown starts empty, so this first refresh always builds content. No request is made here;
    // showEvent and setSession make them.
    refresh();
}

// A new status or finish time changes the request identity, so a session that stops working is
// requested after the refresh.
void SummaryView::setSession(const SessionInfo& session) {
    m_session = session;
    refresh();
    requestAutomatically();
}

// The base class runs first, so isVisible is true by the time requestAutomatically checks it.
void SummaryView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    requestAutomatically();
}

void SummaryView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The icon's colour is baked in from the palette, so it has to be rebuilt when the palette
    // changes.
    if (event->type() == QEvent::PaletteChange)
        paintIcons();
}

void SummaryView::paintIcons() {
    m_again->setIcon(
        Symbols::icon(QStringLiteral("arrow.clockwise"), palette().color(QPalette::ButtonText)));
}

bool SummaryView::working() const {
    return m_session.status == SessionStatus::Working;
}

// Collects every input the content depends on; madeBy also depends on whether the stored entry's
// phase came from the screen.
SummaryView::Shown SummaryView::shown() const {
    Shown shown;
    shown.unavailable = Summarizer::unavailableReason(m_model.languageModel());
    shown.agent = m_session.agent.has_value();
    shown.working = working();
    shown.entry = m_model.summaries().entry(m_hostID, m_session.id);
    shown.madeBy =
        Summarizer::madeBy(m_model.languageModel(), shown.entry && shown.entry->phase.fromScreen);
    return shown;
}

// The button stays disabled while the model is unavailable, for a shell session, or while a
// summary is loading.
void SummaryView::refresh() {
    const Shown now = shown();
    const bool loading = now.entry && now.entry->phase.kind == Kind::Loading;
    m_again->setEnabled(!now.unavailable && now.agent && !loading);
    // Uses the defaulted equality of Shown. Because m_shown is optional, the first call never
    // matches and always builds.
    if (m_shown == now)
        return;
    m_shown = now;
    // On the first call m_content is null, and deleting null does nothing. Deleting a widget also
    // takes it out of the layout.
    delete m_content;
    m_content = content(now);
    m_contentLayout->insertWidget(0, m_content);
    m_content->show();  // at once, not when the layout gets to it
    // Has to run after the new content exists, because spokenText reads its labels.
    m_body->setAccessibleDescription(spokenText());
}

// Walks every QLabel under the content. Empty texts, such as a SymbolLabel's icon label, and
// bullet labels are skipped. For example, headline "Build fixed" with points "A" and "B" and a
// made-by line gives four lines joined by newlines.
QString SummaryView::spokenText() const {
    QStringList texts;
    for (const QLabel* label : m_content->findChildren<QLabel*>()) {
        const QString text = label->text().trimmed();
        // The points' bullets are drawn, not read.
        if (!text.isEmpty() && text != QStringLiteral("\u2022"))
            texts << text;
    }
    return texts.join(u'\n');
}

void SummaryView::takeFocus() {
    m_body->setFocus(Qt::OtherFocusReason);
}

// The cases are checked in a fixed priority: unavailable model, shell session, no entry, failed,
// done, and otherwise loading. For example, an unavailable model shows its reason even when an
// entry exists.
QWidget* SummaryView::content(const Shown& shown) {
    // Every note is a secondary-tone, selectable SymbolLabel parented to the view; refresh then
    // places it in the scrolling page.
    const auto note = [this](const QString& symbol, const QString& text) {
        return new SymbolLabel(symbol, text, Tone::Secondary, Theme::bodyFont(),
                               Selection::Selectable, this);
    };
    if (shown.unavailable)
        return note(QStringLiteral("exclamationmark.circle"), *shown.unavailable);
    if (!shown.agent)
        return note(QStringLiteral("terminal"),
                    tr("Summaries are for agent sessions. A shell has no answer to summarize."));
    if (!shown.entry)
        return note(QStringLiteral("hourglass"),
                    shown.working ? tr("The agent is still working. Its answer is summarized "
                                       "when it finishes.")
                                  : tr("No answer yet."));
    const SummaryStore::Phase& phase = shown.entry->phase;
    if (phase.kind == Kind::Failed)
        return note(QStringLiteral("exclamationmark.triangle"), phase.message);
    if (phase.kind == Kind::Done)
        return body(phase, shown.working, shown.madeBy);
    // Any phase that is neither Failed nor Done shows the busy row.
    auto* loading = new QWidget(this);
    loading->setAccessibleName(tr("Summarizing\u2026"));
    auto* row = new QHBoxLayout(loading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new BusyIndicator(14, loading));
    auto* text = new ToneLabel(tr("Summarizing\u2026"), Tone::Secondary, Theme::bodyFont(),
                               Selection::None, loading);
    text->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    row->addWidget(text, 1);
    return loading;
}

// Stacks the headline, the points, the agent's question, the note about working again, and the
// made-by line, in that order. Only the headline and the made-by line are always present.
QWidget* SummaryView::body(const SummaryStore::Phase& done, bool working, const QString& madeBy) {
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const AnswerSummary& summary = done.summary;
    auto* headline =
        new ToneLabel(summary.headline, Tone::Primary, headlineFont(), Selection::Selectable, body);
    // Read by its text; what it is goes into the description.
    headline->setObjectName(QStringLiteral("Headline"));
    headline->setAccessibleDescription(tr("Headline"));
    column->addWidget(headline);
    // The points layout is added only when there are points, so no empty spacing appears.
    if (!summary.points.isEmpty()) {
        auto* points = new QVBoxLayout;
        points->setSpacing(8);
        for (const QString& point : summary.points) {
            auto* line = new QHBoxLayout;
            line->setSpacing(8);
            // Each bullet is its own non-selectable label, aligned to the top so it stays beside
            // the first line of a point that wraps.
            line->addWidget(new ToneLabel(QStringLiteral("\u2022"), Tone::Secondary,
                                          Theme::bodyFont(), Selection::None, body),
                            0, Qt::AlignTop);
            auto* text =
                new ToneLabel(point, Tone::Primary, Theme::bodyFont(), Selection::Selectable, body);
            // Read by its text; what it is goes into the description.
            text->setObjectName(QStringLiteral("Point"));
            text->setAccessibleDescription(tr("Point"));
            line->addWidget(text, 1);
            points->addLayout(line);
        }
        column->addLayout(points);
    }
    if (summary.yourTurn)
        column->addWidget(new QuestionCard(*summary.yourTurn, body));
    if (working)
        column->addWidget(new ToneLabel(tr("The agent is working again; this is about its "
                                           "previous answer."),
                                        Tone::Tertiary, Theme::metadataFont(), Selection::None,
                                        body));
    // The made-by line always comes last, even when madeBy is empty.
    column->addWidget(
        new ToneLabel(madeBy, Tone::Tertiary, Theme::metadataFont(), Selection::None, body));
    return body;
}

// Does nothing while hidden or once the host is gone. Example identity: session "s1" finished at
// 1700 gives "s1/1700"; while working it is "s1/1700/working"; with no finish time it is "s1/0".
void SummaryView::requestAutomatically() {
    if (!isVisible() || !m_host)
        return;
    // The session, its answer and whether the agent works: an agent that stops working gets its
    // summary even when its answer kept its finish time.
    const QString identity = m_session.id + QLatin1Char('/') +
                             QString::number(m_session.finishedAt.value_or(0)) +
                             (working() ? QStringLiteral("/working") : QString());
    // An identity already handled is skipped, so showing the panel again does not repeat the
    // request.
    if (identity == m_requested)
        return;
    // Recorded even when nothing is requested (a shell, or a working agent), so a later change to
    // not working produces a new identity.
    m_requested = identity;
    // The automatic path passes false and summarizeAgain passes true. The result callback does
    // nothing, because results come back through the store's entryChanged.
    if (m_session.agent && !working())
        m_model.summaries().summarize(m_host, m_session, false, [](auto) {});
}

// No visibility check and no identity check; while a summary is loading, refresh keeps this button
// disabled.
void SummaryView::summarizeAgain() {
    if (m_host)
        m_model.summaries().summarize(m_host, m_session, true, [](auto) {});
}
