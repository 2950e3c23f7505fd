/*
 * Shows one DoctorRun in a modal sheet and keeps the sheet in step with it. Every changed signal
 * from the run calls refresh, which updates the header, the footer buttons and the dimming, then
 * deletes the whole list of checks and builds it again from the run's current error, report and
 * check lists. The first show starts a run, and Run Again or Retry start later ones on the same
 * run object. Across rebuilds the view keeps only whether the passed group was open and whether
 * the previous refresh saw a run in progress, which is how it notices that a run has ended.
 */
#include "Views/ServerSetup/DoctorView.hpp"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include <utility>

#include "Design/Theme.hpp"
#include "Model/Hosts/HostConnection.hpp"
#include "Model/ServerSetup/DoctorRun.hpp"
#include "Views/Components/Announcement.hpp"
#include "Views/Components/BusyIndicator.hpp"
#include "Views/Components/FocusOutline.hpp"
#include "Views/Components/SheetLook.hpp"
#include "Views/Components/Symbols.hpp"
#include "Views/ServerSetup/CommandBox.hpp"
#include "Views/ServerSetup/Disclosure.hpp"
#include "Views/ServerSetup/SymbolText.hpp"

namespace {

// A check's title: the body font, a little heavier.
QFont titleFont() {
    QFont font = Theme::bodyFont();
    font.setWeight(QFont::Medium);
    return font;
}

// One check: its status symbol, then its title, its detail and (unless it passed) its fix, all
// in the daemon's own words.
class DoctorCheckRow : public QWidget {
  public:
    DoctorCheckRow(const DoctorCheck& check, QWidget* parent) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        auto* symbol =
            new SymbolText(symbolOf(check.status), tintOf(check.status), QString(), this);
        // The symbol is as tall as one line of the title font and aligned to the top, so it sits
        // beside the title's first line even when the title wraps.
        symbol->setSymbolSize(QFontMetrics(titleFont()).height());
        row->addWidget(symbol, 0, Qt::AlignTop);
        auto* column = new QVBoxLayout;
        column->setSpacing(4);
        auto* title = new QLabel(check.title, this);
        title->setTextFormat(Qt::PlainText);
        title->setWordWrap(true);
        title->setFont(titleFont());
        column->addWidget(title);
        auto* detail = secondaryText(check.detail, this);
        detail->setTextFont(Theme::technicalFont());
        detail->setSelectable(true);
        column->addWidget(detail);
        // A fix is shown only when the check has one and did not pass, so a passed check that
        // carries a fix shows none.
        if (check.fix && check.status != CheckStatus::Ok) {
            auto* fix = new QLabel(*check.fix, this);
            fix->setTextFormat(Qt::PlainText);
            fix->setWordWrap(true);
            fix->setFont(Theme::bodyFont());
            fix->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            column->addWidget(fix);
        }
        row->addLayout(column, 1);
        setAccessibleName(check.title);
    }

  private:
    // Skipped, and any status not listed, falls through to the neutral minus symbol; tintOf does
    // the same with the secondary tint.
    static QString symbolOf(CheckStatus status) {
        switch (status) {
            case CheckStatus::Ok:
                return QStringLiteral("checkmark.circle.fill");
            case CheckStatus::Warn:
                return QStringLiteral("exclamationmark.triangle.fill");
            case CheckStatus::Fail:
                return QStringLiteral("xmark.circle.fill");
            case CheckStatus::Skipped:
                break;
        }
        return QStringLiteral("minus.circle");
    }
    static SymbolText::Tint tintOf(CheckStatus status) {
        switch (status) {
            case CheckStatus::Ok:
                return SymbolText::Tint::Green;
            case CheckStatus::Warn:
                return SymbolText::Tint::Orange;
            case CheckStatus::Fail:
                return SymbolText::Tint::Red;
            case CheckStatus::Skipped:
                break;
        }
        return SymbolText::Tint::Secondary;
    }
};

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

DoctorView::DoctorView(HostConnection& host, QWidget* parent)
    : QDialog(parent), m_run(new DoctorRun(host, this)) {
    setObjectName(QStringLiteral("doctorView"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Doctor – %1").arg(host.host().name));
    // Opens at its usual size where the window below has room for it, and shrinks to fit one at
    // its smallest: its checks scroll.
    setMinimumSize(440, 320);
    // Example: a parent window of 600 × 700 gives 600 × 520, and without a parent the sheet opens
    // at 640 × 520. The minimum set above still applies, so a parent smaller than 440 × 320 does
    // not shrink the sheet below that.
    resize(parent ? QSize(640, 520).boundedTo(parent->window()->size()) : QSize(640, 520));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(buildHeader());
    root->addWidget(divider(this));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A Tab stop of its own, so a long list of checks scrolls by the keyboard: named, and
    // outlined while it has the keys, as nothing in it shows that.
    scroll->setAccessibleName(tr("Checks"));
    new FocusOutline(scroll);
    m_content = new QWidget(scroll);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(24, 24, 24, 24);
    m_column->setSpacing(16);
    // Only the list of checks fades, not the header or the footer; refresh sets the opacity.
    m_dimming = new QGraphicsOpacityEffect(m_content);
    m_dimming->setOpacity(1.0);
    m_content->setGraphicsEffect(m_dimming);
    scroll->setWidget(m_content);
    root->addWidget(scroll, 1);
    root->addWidget(divider(this));
    root->addWidget(buildFooter());
    connect(m_run, &DoctorRun::changed, this, &DoctorView::refresh);
    // Draws the sheet before its first show, which at this point is the waiting placeholder unless
    // the run already holds results. The run itself starts in showEvent.
    refresh();
}

QWidget* DoctorView::buildHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(24, 16, 24, 16);
    row->setSpacing(12);
    auto* symbol = new SymbolText(QStringLiteral("stethoscope"), SymbolText::Tint::Secondary,
                                  QString(), header);
    symbol->setSymbolSize(20);
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(SheetLook::titleLabel(tr("Doctor"), header));
    m_subtitle = secondaryText(QString(), header);
    m_subtitle->setTextFont(Theme::metadataFont());
    column->addWidget(m_subtitle);
    row->addLayout(column, 1);
    m_busy = new BusyIndicator(16, header);
    row->addWidget(m_busy, 0, Qt::AlignVCenter);
    return header;
}

QWidget* DoctorView::buildFooter() {
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(16, 16, 16, 16);
    m_copy = new QPushButton(tr("Copy Report"), footer);
    m_copy->setAccessibleName(tr("Copy Report"));
    m_copy->setAutoDefault(false);
    // No caption yet: refresh gives it "Run Again", or "Retry" after an error.
    m_again = new QPushButton(footer);
    m_again->setAutoDefault(false);
    m_done = new QPushButton(tr("Done"), footer);
    m_done->setAccessibleName(tr("Done"));
    // Done takes Return, and the other two buttons are not auto-default, so focusing them does not
    // move Return away from Done.
    m_done->setDefault(true);
    row->addWidget(m_copy);
    row->addWidget(m_again);
    row->addStretch(1);
    row->addWidget(m_done);
    // The report text is read from the run at click time, so it matches what the run holds when
    // the button is pressed.
    connect(m_copy, &QPushButton::clicked, this, [this] { copyPlainText(m_run->reportText()); });
    // Starts the run directly; the changed signals that follow drive refresh.
    connect(m_again, &QPushButton::clicked, m_run, &DoctorRun::run);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    return footer;
}

void DoctorView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show starts a run, so hiding and showing the sheet again keeps its results.
    if (m_started)
        return;
    m_started = true;
    // Nothing else can take the keyboard while the checks run (Run Again waits for them).
    m_done->setFocus(Qt::OtherFocusReason);
    m_run->run();
}

void DoctorView::refresh() {
    // The subtitle is the host name, followed by " · checked" and the last run's time in the
    // locale's short format once a run has finished.
    QString subtitle = m_run->hostName();
    if (m_run->lastRun())
        subtitle += QStringLiteral(" · ") +
                    tr("checked %1")
                        .arg(QLocale().toString(m_run->lastRun()->time(), QLocale::ShortFormat));
    m_subtitle->setText(subtitle);
    m_busy->setVisible(m_run->isRunning());
    const QColor icon = SheetLook::secondaryText(this);
    m_copy->setIcon(Symbols::icon(QStringLiteral("doc.on.doc"), icon));
    // Copying is possible as soon as there is either a report or an error to copy.
    m_copy->setEnabled(m_run->report() || m_run->error());
    const QString again = m_run->error() ? tr("Retry") : tr("Run Again");
    m_again->setText(again);
    m_again->setAccessibleName(again);
    m_again->setIcon(Symbols::icon(QStringLiteral("arrow.clockwise"), icon));
    // The keyboard stays in the sheet: on Done when the control that had it goes (Run Again
    // waits for its run, the checks are drawn anew).
    QWidget* focus = focusWidget();
    // Focus moves before m_again is disabled and before rebuildChecks deletes the rows, so it
    // never stays on a control that is about to become unusable or disappear.
    if ((focus == m_again && m_run->isRunning()) || (focus && m_content->isAncestorOf(focus)))
        m_done->setFocus(Qt::OtherFocusReason);
    m_again->setEnabled(!m_run->isRunning());
    // Dimmed to 0.55 only when old results are shown while a new run is under way or after it
    // failed. A first run that has no report yet is not dimmed.
    m_dimming->setOpacity(m_run->report() && (m_run->isRunning() || m_run->error()) ? 0.55 : 1.0);
    rebuildChecks();
    // The outcome, which nothing else tells a reader: the focus stays where it is.
    const bool finished = std::exchange(m_wasRunning, m_run->isRunning()) && !m_run->isRunning();
    if (finished)
        Announcement::say(this, m_run->error() ? *m_run->error() : m_run->summary());
}

void DoctorView::rebuildChecks() {
    // Shown at once, so what the sheet shows is current when this returns.
    const auto add = [this](QWidget* widget) {
        m_column->addWidget(widget);
        widget->show();
    };
    // Removes every item, including the stretch added at the end of the previous rebuild, which
    // has no widget and is simply deleted.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Hidden at once so the old list vanishes now, and destroyed only when control returns
            // to the event loop.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // The error always comes first; the note under it appears only when a report from an earlier
    // run is still shown below.
    if (const auto& error = m_run->error()) {
        auto* block = new QWidget(m_content);
        auto* lines = new QVBoxLayout(block);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(4);
        auto* failure = new SymbolText(QStringLiteral("xmark.circle.fill"), SymbolText::Tint::Red,
                                       *error, block);
        failure->setSelectable(true);
        lines->addWidget(failure);
        if (m_run->report()) {
            auto* note = secondaryText(tr("Showing results from the previous run."), block);
            note->setTextFont(Theme::metadataFont());
            lines->addWidget(note);
        }
        add(block);
    }
    // The order is summary, then the checks that need attention, the passed group and finally the
    // skipped checks.
    if (m_run->report()) {
        const bool clean = m_run->issues().isEmpty();
        auto* summary = new SymbolText(clean ? QStringLiteral("checkmark.seal.fill")
                                             : QStringLiteral("exclamationmark.triangle.fill"),
                                       clean ? SymbolText::Tint::Green : SymbolText::Tint::Orange,
                                       m_run->summary(), m_content);
        summary->setTextFont(Theme::detailTitleFont());
        // Orange and green text would be too faint on a light window; the symbol carries them.
        summary->setTextTinted(false);
        add(summary);
        for (const DoctorCheck& check : m_run->issues())
            add(new DoctorCheckRow(check, m_content));
        const QList<DoctorCheck> passed = m_run->passed();
        if (!passed.isEmpty()) {
            auto* group = new Disclosure(tr("Passed checks (%1)").arg(passed.size()), m_content);
            group->setTitleFont(Theme::sectionFont());
            group->contentLayout()->setContentsMargins(0, 8, 0, 0);
            group->contentLayout()->setSpacing(12);
            for (const DoctorCheck& check : passed)
                group->contentLayout()->addWidget(new DoctorCheckRow(check, group));
            // Restores the open or closed state chosen before the rebuild, before the connection
            // is made so that this call does not write the value back.
            group->setExpanded(m_showPassed);
            connect(group, &Disclosure::expandedChanged, this,
                    [this](bool expanded) { m_showPassed = expanded; });
            add(group);
        }
        for (const DoctorCheck& check : m_run->skipped())
            add(new DoctorCheckRow(check, m_content));
    } else if (!m_run->error()) {
        auto* waiting = new QWidget(m_content);
        waiting->setMinimumHeight(200);
        auto* row = new QHBoxLayout(waiting);
        row->addStretch(1);
        row->addWidget(new BusyIndicator(16, waiting));
        auto* text = secondaryText(tr("Running checks…"), waiting);
        text->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        row->addWidget(text);
        row->addStretch(1);
        add(waiting);
    }
    // The trailing stretch keeps the rows at the top when the list is shorter than the scroll
    // area.
    m_column->addStretch(1);
}
