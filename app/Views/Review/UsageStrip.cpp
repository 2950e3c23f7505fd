/*
 * Shows, at the top of a file's page, which definitions the change touches and where the rest of
 * the repository uses them, reading everything from a FileUsage. The constructor builds a
 * clickable header row (chevron, symbol, names, summary) and a hidden scroll area for the list,
 * then connects FileUsage::changed to refresh. refresh sets the strip's visibility and header
 * texts through the static names, summary and stillUsedAfterRemoval helpers, then rebuildList
 * throws away and recreates the per-symbol blocks. setActive, reservePlace and setExpanded each
 * store a flag and refresh only when it really changes. A match button hands its path and line to
 * the Open callback.
 */
#include "Views/Review/UsageStrip.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Model/PrintableName.hpp"
#include "Model/Review/FileUsage.hpp"
#include "Views/Components/ElidedLabel.hpp"
#include "Views/Diff/DiffTheme.hpp"
#include "Views/Review/ReviewLook.hpp"
#include "Views/Review/RowButton.hpp"

using ReviewLook::Tone;

namespace {

// The header spells out at most this many names; the others become "+N".
constexpr qsizetype kNamedSymbols = 4;

// Takes the font by value, so the caller's font stays as it was.
QFont semibold(QFont font) {
    font.setWeight(QFont::DemiBold);
    return font;
}

// A place where a symbol is used: "path:line" in the accent colour, shortened at its start, then
// the matched line.
RowButton* matchButton(const GrepResult::Match& match, QWidget* parent) {
    // The button gets no click handler here; rebuildList connects it, since it holds the match.
    auto* button = new RowButton(parent);
    const QString shownPath = PrintableName::of(match.path);
    const QString place = QStringLiteral("%1:%2").arg(shownPath).arg(match.line);
    auto* where = new ElidedLabel(Qt::ElideLeft, button);
    where->setFullText(place);
    where->setFont(Theme::technicalFont());
    ReviewLook::setTone(where, Tone::Accent);
    where->setMaximumWidth(360);
    // Elided at its right, so the start of the matched line stays visible; trimming drops its
    // indentation.
    auto* text = new ElidedLabel(Qt::ElideRight, button);
    text->setFullText(match.text.trimmed());
    text->setFont(Theme::technicalFont());
    ReviewLook::setTone(text, Tone::Secondary);
    // The place has no stretch and a 360 px cap, so the matched text, at stretch 1, gets the rest
    // of the width.
    button->add(where);
    button->add(text, 1);
    const QString help = UsageStrip::tr("Show %1:%2").arg(shownPath).arg(match.line);
    button->setToolTip(help);
    button->setAccessibleName(help);
    return button;
}

}  // namespace

// m_usage is a reference, so the FileUsage has to outlive the strip.
UsageStrip::UsageStrip(FileUsage& usage, QString hostName, Open open, QWidget* parent)
    : QWidget(parent), m_usage(usage), m_hostName(std::move(hostName)), m_open(std::move(open)) {
    setAccessibleName(tr("Uses of Changed Definitions"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 9);
    layout->setSpacing(0);

    auto* header = new RowButton(this);
    m_chevron = ReviewLook::symbol(QStringLiteral("chevron.right"), 10, Tone::Secondary, header);
    m_function = ReviewLook::symbol(QStringLiteral("function"), 14, Tone::Secondary, header);
    // In a narrow window both shorten with an ellipsis rather than being cut at the right.
    m_names = new ElidedLabel(Qt::ElideRight, header);
    m_names->setFont(Theme::technicalFont());
    ReviewLook::setTone(m_names, Tone::Primary);
    m_summary = new ElidedLabel(Qt::ElideRight, header);
    m_summary->setFont(Theme::metadataFont());
    ReviewLook::setTone(m_summary, Tone::Secondary);
    // One text line of minimum height keeps the header from collapsing while the names are empty.
    m_names->setMinimumHeight(m_names->fontMetrics().height());
    header->add(m_chevron);
    header->add(m_function);
    header->add(m_names);
    header->add(m_summary);
    // The trailing stretch keeps the labels packed at the left.
    header->row()->addStretch(1);
    // A click toggles the list; setExpanded refreshes, which rebuilds it.
    connect(header, &QAbstractButton::clicked, this, [this] { setExpanded(!m_expanded); });
    m_header = header;
    layout->addWidget(header);

    // The list scrolls within the strip: in a small window its rows would otherwise be pressed
    // together and print over each other.
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget follows the viewport's width, and with no horizontal bar long lines elide
    // instead of scrolling sideways.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Left unfilled so the band that paintEvent draws shows through.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_list = new QWidget;
    m_list->setAutoFillBackground(false);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(18, 8, 0, 0);
    m_listLayout->setSpacing(8);
    m_scroll->setWidget(m_list);
    // Both start hidden; rebuildList shows them only when expanded and the uses are known.
    m_list->hide();
    m_scroll->hide();
    layout->addWidget(m_scroll);

    connect(&m_usage, &FileUsage::changed, this, &UsageStrip::refresh);
    // The first refresh takes whatever the FileUsage already holds, since no changed signal may
    // follow.
    refresh();
}

void UsageStrip::setExpanded(bool expanded) {
    // Returning on an unchanged value spares a rebuild of the whole list.
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    refresh();
}

// Buttons already deleted leave null QPointers, which are skipped.
QList<QAbstractButton*> UsageStrip::matchButtons() const {
    QList<QAbstractButton*> shown;
    for (const QPointer<QAbstractButton>& button : m_matches) {
        if (button)
            shown << button.data();
    }
    return shown;
}

// E.g. symbols parse, Widget (removed), run, load and save give "Changes parse, Widget (removed),
// run, load +1".
QString UsageStrip::names(const FileUsage& usage) {
    QStringList shown;
    const auto& symbols = usage.symbols();
    for (qsizetype i = 0; i < std::min(kNamedSymbols, symbols.size()); ++i)
        shown << (symbols[i].isRemoved() ? tr("%1 (removed)").arg(symbols[i].name)
                                         : symbols[i].name);
    QString text = tr("Changes %1").arg(shown.join(QStringLiteral(", ")));
    if (symbols.size() > kNamedSymbols)
        text += QStringLiteral(" +%1").arg(symbols.size() - kNamedSymbols);
    return text;
}

bool UsageStrip::stillUsedAfterRemoval(const FileUsage& usage) {
    // Before any search result there is nothing to report.
    if (!usage.uses())
        return false;
    for (const ChangedSymbol& symbol : usage.symbols()) {
        if (symbol.isRemoved() && usage.useCount(symbol.name) > 0)
            return true;
    }
    return false;
}

QString UsageStrip::summary(const FileUsage& usage, const QString& hostName) {
    // Cases in order: uses can't be searched on this host, then no result yet, then the counts.
    if (usage.unavailable())
        return tr("· uses can't be searched on %1 yet").arg(hostName);
    if (!usage.uses())
        return tr("· looking for uses…");
    qsizetype total = 0;
    QSet<QString> files;
    bool allSearched = true;
    for (const ChangedSymbol& symbol : usage.symbols()) {
        // Stays true only if each symbol was either searched or deliberately left out.
        allSearched =
            allSearched && (usage.searched(symbol.name) || usage.notSearched(symbol.name));
        // value() of a name with no entry gives an empty list, which adds nothing.
        for (const GrepResult::Match& match : usage.uses()->value(symbol.name)) {
            ++total;
            files.insert(match.path);
        }
    }
    // Names past the page's search limit were never asked about.
    const QString skipped =
        usage.notSearchedCount() > 0
            ? QStringLiteral(" · ") + tr("%n not searched", nullptr, int(usage.notSearchedCount()))
            : QString();
    // "Not used anywhere else" only when nothing was found and no name's search was left
    // undecided.
    if (total == 0 && allSearched)
        return tr("· not used anywhere else") + skipped;
    // "+" marks a truncated result, e.g. "used 50+ times in 3 files".
    const QString more = usage.truncated() ? QStringLiteral("+") : QString();
    // The singular text needs exactly one match and no truncation; e.g. 5 matches in 2 files give
    // "used 5 times in 2 files".
    const QString count =
        total == 1 && more.isEmpty() ? tr("used 1 time in 1 file")
        : files.size() == 1
            ? tr("used %n%1 times in 1 file", nullptr, int(total)).arg(more)
            : tr("used %n%1 times in %2 files", nullptr, int(total)).arg(more).arg(files.size());
    // The first removed symbol, in symbol order, that still has uses takes the message, with the
    // total count after it.
    for (const ChangedSymbol& symbol : usage.symbols()) {
        const qsizetype n = usage.useCount(symbol.name);
        if (symbol.isRemoved() && n > 0)
            return (n == 1 ? tr("· %1 removed but still used 1 time · %2")
                           : tr("· %1 removed but still used %n times · %2", nullptr, int(n)))
                       .arg(symbol.name, count) +
                   skipped;
    }
    return QStringLiteral("· ") + count + skipped;
}

void UsageStrip::setListMaximumHeight(int height) {
    // A negative height is clamped to 0.
    m_scroll->setMaximumHeight(std::max(height, 0));
}

void UsageStrip::reservePlace(bool reserve) {
    if (reserve == m_reserve)
        return;
    m_reserve = reserve;
    refresh();
}

void UsageStrip::setActive(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    refresh();
}

void UsageStrip::refresh() {
    // While the file's definitions are being found the strip keeps its place (its header's
    // height, empty), so the diff below does not move down once they are in.
    const bool finding = m_reserve && m_usage.symbols().isEmpty() && m_usage.isFinding();
    // Shown only when the page activated it and there are symbols or the looking state.
    setVisible(m_active && (!m_usage.symbols().isEmpty() || finding));
    if (m_usage.symbols().isEmpty()) {
        // A large file's definitions take a while to find: the strip says that it looks.
        m_names->setFullText(QString());
        // The header's accessible name follows this text, so it is empty too when not looking.
        m_summary->setFullText(finding ? tr("Looking for changed definitions…") : QString());
        m_header->setAccessibleName(m_summary->fullText());
        m_list->hide();
        m_scroll->hide();
        return;
    }
    // The chevron points down while expanded.
    ReviewLook::setSymbol(
        m_chevron, m_expanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"));
    m_names->setFullText(names(m_usage));
    m_summary->setFullText(summary(m_usage, m_hostName));
    // Orange whenever a removed definition is still used.
    ReviewLook::setTone(m_summary, stillUsedAfterRemoval(m_usage) ? Tone::Orange : Tone::Secondary);
    const QString help =
        m_expanded ? tr("Hide where they are used") : tr("Show where they are used");
    m_header->setToolTip(help);
    m_header->setAccessibleName(m_names->fullText() + u' ' + m_summary->fullText());
    m_header->setAccessibleDescription(help);
    // Rebuilt even while collapsed, so stale match buttons go away.
    rebuildList();
}

void UsageStrip::rebuildList() {
    // takeAt(0) until it returns null empties the layout.
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Hidden at once, so the old block doesn't paint until deleteLater runs.
            widget->hide();
            widget->deleteLater();  // it may hold the button whose click led here
        }
        delete item;
    }
    m_matches.clear();
    // The list needs both expansion and a search result.
    const bool shows = m_expanded && m_usage.uses().has_value();
    m_list->setVisible(shows);
    m_scroll->setVisible(shows);
    if (!shows)
        return;
    // Only the searched names get a block: a page may change thousands of definitions.
    for (const ChangedSymbol& symbol : m_usage.symbols()) {
        // Unsearched names get no block; the closing line counts them.
        if (m_usage.notSearched(symbol.name))
            continue;
        auto* block = new QWidget(m_list);
        auto* column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        auto* title = new QHBoxLayout;
        title->setSpacing(4);
        title->addWidget(
            ReviewLook::label(symbol.name, semibold(Theme::technicalFont()), Tone::Primary, block));
        title->addWidget(
            ReviewLook::label(symbol.kind, Theme::metadataFont(), Tone::Secondary, block));
        if (symbol.isRemoved())
            title->addWidget(
                ReviewLook::label(tr("removed"), Theme::metadataFont(), Tone::Orange, block));
        // A copy, so each button's lambda can capture its match by value.
        const QList<GrepResult::Match> matches = m_usage.uses()->value(symbol.name);
        const qsizetype n = matches.size();
        // One match, several, none after a full search, or none because the search stopped early.
        const QString count = n == 1  ? tr("1 use")
                              : n > 0 ? tr("%n uses", nullptr, int(n))
                              : m_usage.searched(symbol.name)
                                  ? tr("no other uses")
                                  : tr("uses not known: the search was cut short");
        title->addWidget(ReviewLook::label(count, Theme::metadataFont(), Tone::Secondary, block));
        title->addStretch(1);
        column->addLayout(title);
        // E.g. 15 matches give 12 buttons and "and 3 more".
        for (qsizetype i = 0; i < std::min(n, kShownMatches); ++i) {
            RowButton* button = matchButton(matches[i], block);
            m_matches << button;
            connect(button, &QAbstractButton::clicked, this,
                    [this, match = matches[i]] { m_open(match.path, match.line); });
            column->addWidget(button);
        }
        if (n > kShownMatches)
            column->addWidget(ReviewLook::label(tr("and %n more", nullptr, int(n - kShownMatches)),
                                                Theme::metadataFont(), Tone::Secondary, block));
        m_listLayout->addWidget(block);
    }
    // Counted once, after all the blocks.
    if (const qsizetype skipped = m_usage.notSearchedCount(); skipped > 0)
        m_listLayout->addWidget(
            ReviewLook::label(tr("%n more definitions not searched", nullptr, int(skipped)),
                              Theme::metadataFont(), Tone::Secondary, m_list));
}

void UsageStrip::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The band's colour comes from the palette, so a palette change needs a repaint.
    if (event->type() == QEvent::PaletteChange)
        update();
}

void UsageStrip::paintEvent(QPaintEvent*) {
    // The band, and the divider across the page below it.
    QPainter painter(this);
    painter.fillRect(rect(), ReviewLook::bandColor(palette()));
    // A one-pixel divider along the bottom row.
    painter.fillRect(QRect(0, height() - 1, width(), 1), DiffTheme::separator(palette()));
}
