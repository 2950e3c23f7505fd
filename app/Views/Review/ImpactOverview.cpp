/*
 * Lays out the Overview page as one scrolling column that is rebuilt from scratch for each new
 * input. The column holds a title with file and line counts, the assessment slot, the impact
 * signal cards grouped by level, and the per-kind table. setInput filters repeats through the
 * local operator==, so only a changed input rebuilds. The assessment container is made once in the
 * constructor and moved into each new page, so what the browser puts in it outlives rebuilds. The
 * old page is deleted only after the new one is installed, and the scroll position is carried
 * over.
 */
#include "Views/Review/ImpactOverview.hpp"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Views/Diff/DiffTheme.hpp"
#include "Views/Diff/LineCounts.hpp"
#include "Views/Review/KindTable.hpp"
#include "Views/Review/ReviewLook.hpp"
#include "Views/Review/SignalCard.hpp"

using ReviewLook::Tone;

namespace {

// The content column never grows wider than this; on wider windows the outer row takes the extra
// width.
constexpr int kMaxColumn = 820;

// Equality covers all five fields, so any difference, even in the assessment key alone, rebuilds
// the page.
bool operator==(const ImpactOverview::Input& a, const ImpactOverview::Input& b) {
    return a.analysis == b.analysis && a.assessmentKey == b.assessmentKey &&
           a.additions == b.additions && a.deletions == b.deletions && a.fileCount == b.fileCount;
}

}  // namespace

ImpactOverview::ImpactOverview(std::function<void(const QString&)> open, QWidget* parent)
    : QScrollArea(parent), m_open(std::move(open)) {
    setAccessibleName(tr("Overview"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setBackgroundRole(QPalette::Base);
    // Made without a parent; each rebuild gives it the current column as its parent.
    m_assessment = new QWidget;
    // The whole change's on-device assessment: the changes browser puts it here.
    m_assessment->setAccessibleName(tr("Assessment"));
    new QVBoxLayout(m_assessment);
    m_assessment->layout()->setContentsMargins(0, 0, 0, 0);
}

void ImpactOverview::setInput(const Input& input) {
    // The first input always rebuilds, because m_hasInput is still false, even if it equals a
    // default Input.
    if (m_hasInput && input == m_input)
        return;
    m_hasInput = true;
    m_input = input;
    rebuild();
}

QWidget* ImpactOverview::section(const QString& heading, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(ReviewLook::label(heading, Theme::sectionFont(), Tone::Secondary, box));
    return box;
}

void ImpactOverview::rebuild() {
    // The assessment slot survives the rebuild: what fills it keeps its state.
    m_assessment->setParent(nullptr);
    auto* page = new QWidget;
    page->setBackgroundRole(QPalette::Base);
    page->setAutoFillBackground(true);
    auto* outer = new QHBoxLayout(page);
    outer->setContentsMargins(24, 24, 24, 24);
    auto* columnBox = new QWidget(page);
    columnBox->setMaximumWidth(kMaxColumn);
    auto* column = new QVBoxLayout(columnBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(24);
    // Only a vertical alignment: the column takes the page's width up to its maximum (a
    // horizontal one would hold it at its size hint) and its wrapped texts get their height.
    outer->addWidget(columnBox, 1, Qt::AlignTop);
    outer->addStretch(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    // One file gets the singular text; any other count uses the %n plural form, e.g. a fileCount
    // of 3 gives "3 files changed".
    auto* title = ReviewLook::label(m_input.fileCount == 1
                                        ? tr("1 file changed")
                                        : tr("%n files changed", nullptr, int(m_input.fileCount)),
                                    Theme::sheetTitleFont(), Tone::Primary, columnBox);
    title->setAccessibleName(title->text());
    header->addWidget(title, 0, Qt::AlignBaseline);
    auto* counts = new LineCounts(columnBox);
    counts->setCounts(m_input.additions, m_input.deletions);
    header->addWidget(counts, 0, Qt::AlignBaseline);
    header->addStretch(1);
    column->addLayout(header);
    m_assessment->setParent(columnBox);
    column->addWidget(m_assessment);
    m_assessment->show();

    const auto& found = m_input.analysis.impactSignals;
    if (found.isEmpty()) {
        auto* calm = new QWidget(columnBox);
        auto* row = new QHBoxLayout(calm);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(
            ReviewLook::symbol(QStringLiteral("checkmark.seal"), 16, Tone::Secondary, calm));
        auto* text = ReviewLook::label(tr("Nothing stands out. The files are still worth a look."),
                                       Theme::bodyFont(), Tone::Secondary, calm);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        column->addWidget(calm);
    }
    // Attention signals come before Info ones, whatever their order in the analysis. Each section
    // is made on its level's first signal, so a level with no signals gets no heading.
    for (const auto level : {ImpactSignal::Level::Attention, ImpactSignal::Level::Info}) {
        QWidget* box = nullptr;
        for (const ImpactSignal& signal : found) {
            if (signal.level != level)
                continue;
            if (!box) {
                box = section(level == ImpactSignal::Level::Attention ? tr("Worth a Look")
                                                                      : tr("Also Changed"),
                              columnBox);
                box->setAccessibleName(level == ImpactSignal::Level::Attention
                                           ? tr("Worth a Look")
                                           : tr("Also Changed"));
                column->addWidget(box);
            }
            box->layout()->addWidget(new SignalCard(signal, m_open, box));
        }
    }
    // The By Kind section appears only when the analysis lists at least one kind.
    if (!m_input.analysis.kinds.isEmpty()) {
        QWidget* box = section(tr("By Kind"), columnBox);
        box->setAccessibleName(tr("By Kind"));
        box->layout()->addWidget(new KindTable(m_input.analysis.kinds, box));
        column->addWidget(box);
    }
    column->addStretch(1);
    // The scroll value is read before the old page is taken away and set again after setWidget, so
    // a rebuild keeps the reader's place, clamped to the new page's range.
    const int scrolled = verticalScrollBar() ? verticalScrollBar()->value() : 0;
    QWidget* old = takeWidget();
    setWidget(page);
    // The old page no longer holds the assessment slot, which now sits in the new column, so
    // deleting it leaves the slot alive.
    delete old;
    verticalScrollBar()->setValue(scrolled);
}
