#include "Views/Diff/PatchView.hpp"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

#include "Design/Theme.hpp"
#include "Model/Diff/PatchLineMatch.hpp"
#include "Model/Diff/PatchSegment.hpp"
#include "Platform/OffThread.hpp"
#include "Views/Diff/CommentComposer.hpp"
#include "Views/Diff/CommentNote.hpp"
#include "Views/Diff/DiffTheme.hpp"
#include "Views/Diff/FileRow.hpp"
#include "Views/Diff/FolderListing.hpp"
#include "Views/Diff/PatchCanvas.hpp"

PatchView::PatchView(PatchGrammarSource* grammars, QWidget* parent)
    : QWidget(parent), m_grammars(grammars) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_notice = new QLabel(this);
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setWordWrap(true);
    m_notice->setContentsMargins(8, 4, 8, 4);
    m_notice->setAutoFillBackground(true);
    column->addWidget(m_notice);
    m_stack = new QStackedLayout;
    column->addLayout(m_stack, 1);
    m_message = new QLabel(this);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_folder = new FolderListing(this);
    m_canvas = new PatchCanvas(this);
    m_stack->addWidget(m_message);
    m_stack->addWidget(m_folder);
    m_stack->addWidget(m_canvas);
    QPalette p = m_message->palette();
    p.setColor(QPalette::WindowText, DiffTheme::secondaryText(palette()));
    m_message->setPalette(p);
    p.setColor(QPalette::Window, DiffTheme::withAlpha(Theme::orange(palette()), 0.12));
    m_notice->setPalette(p);
    connect(m_canvas, &PatchCanvas::gapActivated, this, &PatchView::openGap);
    connect(m_canvas, &PatchCanvas::numberClicked, this, &PatchView::pick);
    connect(m_canvas, &PatchCanvas::linesChosen, this, &PatchView::choose);
    connect(m_canvas, &PatchCanvas::viewMoved, this, &PatchView::colourView);
    if (m_grammars)
        connect(m_grammars, &PatchGrammarSource::revisionChanged, this,
                &PatchView::startHighlighting);
    showContent();
}

namespace {

// Rows of a patch this long (a large file's whole diff: tens of megabytes of rows, parsed on a
// pool thread) are freed on the pool and their memory is handed back to the system, so that a
// page that closes returns what it took.
constexpr qsizetype kGivenBackRows = 20'000;

void releaseRows(QList<PatchLine> lines) {
    if (lines.size() >= kGivenBackRows)
        releaseOffThreadAndGiveBack(std::move(lines));
    else
        releaseOffThread(std::move(lines));
}

}  // namespace

PatchView::~PatchView() {
    for (auto& widget : m_attachmentsByKey)
        delete widget.data();
    releaseRows(std::exchange(m_lines, {}));
}

PatchView::Content PatchView::contentFor(const DiffFile& file, const QList<PatchLine>& lines) {
    if (file.path.endsWith(u'/'))
        return Content::Folder;
    if (file.binary)
        return Content::Binary;
    if (!lines.isEmpty())
        return Content::Rows;
    if (file.patch.isEmpty())
        return Content::TooLarge;
    return Content::NoContentChanges;
}

QString PatchView::message() const {
    switch (m_content) {
        case Content::Binary:
            return tr("Binary file");
        case Content::TooLarge:
            return FileRow::shownNotice(m_file, PatchShown::of(m_file));
        case Content::NoContentChanges:
            return tr("No content changes");
        default:
            return QString();
    }
}

void PatchView::setFile(const DiffFile& file) {
    if (m_parsing ? file == *m_parsing : m_hasFile && file == m_file)
        return;
    m_parsing.reset();
    const quint64 run = ++m_parseRun;  // a parse still on its way is not used
    if (m_hasFile && file.patch == m_file.patch)
        return present(file, std::nullopt);
    if (file.patch.size() <= kParsedAtOnce)
        return present(file, PatchLine::parse(file.patch));
    // A larger patch (a whole file's diff) is parsed off this thread. The same file's rows stay
    // until its new ones are in; another file shows nothing meanwhile.
    m_parsing = file;
    if (!m_hasFile || file.path != m_file.path)
        present(file, QList<PatchLine>(), true);
    runOffThread(
        this, [patch = file.patch] { return PatchLine::parse(patch); },
        [this, run](QList<PatchLine> lines) {
            if (run != m_parseRun || !m_parsing)
                return;
            const DiffFile parsed = *std::exchange(m_parsing, std::nullopt);
            present(parsed, std::move(lines));
        });
}

void PatchView::present(const DiffFile& file, std::optional<QList<PatchLine>> parsed,
                        bool parsing) {
    const bool newPath = m_hasFile && file.path != m_file.path;
    const bool newPatch = parsed.has_value();
    m_hasFile = true;
    m_file = file;
    if (newPath) {
        m_open.clear();
        m_openRuns.clear();
        m_picked.reset();
        m_anchor.reset();
        m_unshown.reset();
        m_composerAt.reset();
        m_restore.reset();
        if (!std::exchange(m_draft, QString()).isEmpty())
            emit draftChanged();
        m_canvas->resetLineCursor();
    }
    if (newPatch) {
        if (!newPath)
            carryPick(*parsed);
        // Tens of thousands of lines take a while to free: not here.
        releaseRows(std::exchange(m_lines, std::move(*parsed)));
        m_pairs.clear();
        m_canvas->forgetLayouts();
    }
    m_content = parsing ? Content::Parsing : contentFor(m_file, m_lines);
    if (m_content == Content::Rows)
        restoreDraft();
    m_canvas->setAccessibleName(tr("Changes of %1").arg(FileRow::printable(m_file.path)));
    showContent();
    if (newPatch)
        startHighlighting();
}

void PatchView::carryPick(const QList<PatchLine>& lines) {
    // The same file's new patch (its whole-file diff arriving, a poll after the agent edited it
    // elsewhere) keeps what the user chose on the lines it was on, wherever they moved.
    const PatchLineMatch match(m_lines, lines);
    m_canvas->carryLineCursor([&](int id) { return match.findNearest(id).value_or(-1); });
    const int last = lines.isEmpty() ? 0 : int(lines.size()) - 1;
    m_open = openedGapsOf(lines);
    if (m_composerAt) {
        m_composerAt = match.findNearest(*m_composerAt).value_or(last);
        return;
    }
    std::optional<PatchExcerpt> place;
    if (m_picked)
        place = PatchExcerpt::of(m_lines, m_picked->lower, m_picked->upper);
    else if (m_unshown)
        place = m_unshown->place;
    if (!place) {
        m_anchor.reset();
        return;
    }
    if (const auto range = place->findIn(lines)) {
        const auto anchor = m_anchor ? match.find(*m_anchor) : std::nullopt;
        m_picked = PickedLines{range->first, range->second};
        m_anchor = anchor.value_or(range->first);
        m_unshown.reset();
        return;
    }
    m_picked.reset();
    m_anchor.reset();
    // Lines the new patch leaves out because they did not change are still there: the pick
    // stays on them, and comes back into view with a patch that shows them.
    if (auto now = place->unshownIn(lines)) {
        m_unshown = Unshown{std::move(*place), std::move(*now)};
        return;
    }
    // The picked lines changed or went. The composer stays where they were, with its draft,
    // and comments on nothing until the user picks again.
    m_unshown.reset();
    m_severalLost = place->meant().size() > 1;
    m_composerAt = place->findNearestIn(lines).value_or(last);
}

QSet<int> PatchView::openedGapsOf(const QList<PatchLine>& lines) const {
    QSet<int> open;
    if (m_openRuns.isEmpty())
        return open;
    for (const PatchSegment& segment : PatchSegment::fold(lines, {})) {
        if (segment.kind != PatchSegment::Kind::Gap)
            continue;
        // A gap holds unchanged lines only, numbered on the old side one after another.
        const std::optional<qint64> first = lines[segment.first].oldLine;
        if (!first)
            continue;
        const qint64 last = *first + segment.count - 1;
        for (const auto& [from, to] : m_openRuns) {
            if (from <= last && to >= *first) {
                open.insert(segment.first);
                break;
            }
        }
    }
    return open;
}

void PatchView::setPatchLayout(PatchLayout layout) {
    if (layout == m_layout)
        return;
    m_layout = layout;
    rebuildRows();
}

void PatchView::setFolds(bool folds) {
    if (folds == m_folds)
        return;
    m_folds = folds;
    rebuildRows();
}

void PatchView::setComments(std::optional<CommentContext> comments) {
    // The first context of the file brings its draft; later ones (built anew whenever comments
    // change) bring back what this view kept.
    const bool first = !m_comments.has_value();
    m_comments = std::move(comments);
    if (first && m_comments && m_comments->draft && !composerOpen()) {
        m_restore = m_comments->draft;
        if (m_content == Content::Rows)
            restoreDraft();
    }
    rebuildRows();
}

void PatchView::restoreDraft() {
    const std::optional<CommentDraft> draft = std::exchange(m_restore, std::nullopt);
    if (!draft)
        return;
    ++m_pickCount;
    m_composerRestored = true;
    m_draft = draft->text;
    m_picked.reset();
    m_anchor.reset();
    m_unshown.reset();
    m_composerAt.reset();
    const int last = int(m_lines.size()) - 1;
    if (!draft->lines.isEmpty()) {
        if (const auto range = draft->place.findIn(m_lines)) {
            m_picked = PickedLines{range->first, range->second};
            m_anchor = range->first;
        } else if (auto now = draft->place.unshownIn(m_lines)) {
            m_unshown = Unshown{draft->place, std::move(*now)};
        }
    }
    if (!m_picked && !m_unshown) {
        m_severalLost = draft->lines.size() > 1;
        m_composerAt = draft->place.findNearestIn(m_lines).value_or(last);
    }
    emit draftChanged();
}

QList<PatchLine> PatchView::composerComment() const {
    if (m_unshown)
        return m_unshown->now.lines;
    QList<PatchLine> lines;
    for (int id : m_composerLines) {
        if (id >= 0 && id < m_lines.size())
            lines << m_lines[id];
    }
    return lines;
}

std::optional<CommentDraft> PatchView::currentDraft() const {
    if (!composerOpen() || m_draft.trimmed().isEmpty())
        return std::nullopt;
    CommentDraft draft;
    draft.text = m_draft;
    draft.lines = composerComment();
    if (m_picked)
        draft.place = PatchExcerpt::of(m_lines, m_picked->lower, m_picked->upper);
    else if (m_unshown)
        draft.place = m_unshown->place;
    else
        draft.place = PatchExcerpt::of(m_lines, *m_composerAt, *m_composerAt);
    return draft;
}

void PatchView::reportDraft() {
    // Until the context's draft is shown, what this view holds is not the file's draft.
    if (m_restore || !m_comments || !m_comments->keepDraft)
        return;
    m_comments->keepDraft(currentDraft());
}

void PatchView::showContent() {
    m_notice->setText(m_content == Content::Rows
                          ? FileRow::shownNotice(m_file, PatchShown::of(m_file))
                          : QString());
    m_notice->setVisible(!m_notice->text().isEmpty());
    switch (m_content) {
        case Content::Folder:
            m_folder->setFile(m_file);
            m_stack->setCurrentWidget(m_folder);
            break;
        case Content::Rows:
            m_stack->setCurrentWidget(m_canvas);
            break;
        default:
            m_message->setText(message());
            m_stack->setCurrentWidget(m_message);
            break;
    }
    rebuildRows();
}

void PatchView::rebuildRows() {
    m_effectiveLayout = PatchRowList::effectiveLayout(m_lines, m_layout);
    PatchRowList::Input input;
    input.lines = &m_lines;
    input.layout = m_effectiveLayout;
    input.folds = m_folds;
    input.open = m_open;
    input.hasComments = m_comments.has_value();
    if (m_comments)
        input.comments = m_comments->existing;
    input.picked = m_picked;
    input.composerAt = m_composerAt;
    if (m_unshown)
        input.composerAt = m_unshown->now.after;
    auto rows = m_content == Content::Rows ? PatchRowList::build(input, m_pairs)
                                           : std::vector<PatchDisplayRow>();
    if (unfoldComposer(rows)) {
        input.open = m_open;
        rows = PatchRowList::build(input, m_pairs);
    }
    // Notes and the composer that stay keep their widgets, so a rebuild (a poll, a gap opened)
    // neither loses the composer's focus nor its cursor.
    QHash<QString, QPointer<QWidget>> previous = std::move(m_attachmentsByKey);
    m_attachmentsByKey.clear();
    m_attachments.assign(rows.size(), nullptr);
    m_composerLines.clear();
    m_gaps.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].kind == PatchDisplayRow::Kind::Composer)
            m_composerLines = rows[i].composerLines;
        if (rows[i].kind == PatchDisplayRow::Kind::Gap)
            m_gaps.insert(rows[i].gapFirst, rows[i].gapCount);
        const QString key = attachmentKey(rows[i]);
        if (key.isEmpty())
            continue;
        QPointer<QWidget> widget = previous.take(key);
        if (!widget)
            widget = makeAttachment(rows[i]);
        if (auto* composer = qobject_cast<CommentComposer*>(widget.data()))
            updateComposer(composer, rows[i]);
        m_attachments[i] = widget;
        m_attachmentsByKey.insert(key, widget);
    }
    for (auto& widget : previous)
        delete widget.data();
    m_canvas->setPicked(m_picked);
    m_canvas->setContent(&m_lines, std::move(rows), m_attachments, m_effectiveLayout,
                         m_comments.has_value());
    colourView();
    reportDraft();
}

QString PatchView::attachmentKey(const PatchDisplayRow& row) const {
    if (row.kind == PatchDisplayRow::Kind::Note) {
        const PatchComment& comment = m_comments->existing[row.comment];
        return QStringLiteral("note ") + comment.id.toString() + u' ' + comment.text;
    }
    if (row.kind != PatchDisplayRow::Kind::Composer)
        return QString();
    // One widget for as long as one pick lasts: the composer stays open, with its focus and every
    // key typed, while new patches of the file move its lines or change them.
    return QStringLiteral("composer %1").arg(m_pickCount);
}

bool PatchView::unfoldComposer(const std::vector<PatchDisplayRow>& rows) {
    std::optional<int> line = m_picked ? std::optional(m_picked->upper) : m_composerAt;
    if (m_unshown)
        line = m_unshown->now.after;
    if (!line)
        return false;
    for (const PatchDisplayRow& row : rows) {
        if (row.kind == PatchDisplayRow::Kind::Gap && *line >= row.gapFirst &&
            *line < row.gapFirst + row.gapCount) {
            openRun(row.gapFirst, row.gapCount, false);
            return true;
        }
    }
    return false;
}

void PatchView::updateComposer(CommentComposer* composer, const PatchDisplayRow& row) {
    PatchComment provisional;
    provisional.path = m_file.path;
    if (m_unshown) {
        provisional.lines = m_unshown->now.lines;
    } else {
        for (int id : row.composerLines)
            provisional.lines << m_lines[id];
    }
    if (provisional.lines.isEmpty()) {
        composer->setLines(m_severalLost ? CommentComposer::Lines::SeveralChanged
                                         : CommentComposer::Lines::OneChanged);
        return;
    }
    composer->setPlace(provisional.place());
    composer->setLines(CommentComposer::Lines::Picked);
}

QWidget* PatchView::makeAttachment(const PatchDisplayRow& row) {
    if (row.kind == PatchDisplayRow::Kind::Note) {
        const PatchComment& comment = m_comments->existing[row.comment];
        auto* note = new CommentNote(comment);
        connect(
            note, &CommentNote::removeRequested, this,
            [this, id = comment.id] {
                if (m_comments && m_comments->remove)
                    m_comments->remove(id);
            },
            Qt::QueuedConnection);
        return note;
    }
    if (row.kind != PatchDisplayRow::Kind::Composer)
        return nullptr;
    auto* composer = new CommentComposer(QString(), m_draft);
    // A draft shown again waits for the user to come to it; a pick puts the keyboard there.
    composer->setTakesFocus(!m_composerRestored);
    connect(composer, &CommentComposer::draftChanged, this, [this](const QString& text) {
        m_draft = text;
        reportDraft();
        emit draftChanged();
    });
    connect(composer, &CommentComposer::cancelled, this, &PatchView::cancelComposer,
            Qt::QueuedConnection);
    connect(composer, &CommentComposer::added, this, &PatchView::addComment, Qt::QueuedConnection);
    return composer;
}

void PatchView::openGap(int first) {
    openRun(first, m_gaps.value(first), true);
}

void PatchView::openRun(int first, int count, bool rebuild) {
    m_open.insert(first);
    // The run is remembered by its lines, so that it stays open when a new patch numbers them
    // anew.
    int seen = 0;
    std::optional<qint64> from, to;
    for (int id = first; id < m_lines.size() && seen < count; ++id) {
        if (m_lines[id].kind == PatchLine::Kind::Hunk || !m_lines[id].oldLine)
            continue;
        from = from ? from : m_lines[id].oldLine;
        to = m_lines[id].oldLine;
        ++seen;
    }
    if (from)
        m_openRuns.append({*from, *to});
    if (rebuild)
        rebuildRows();
}

void PatchView::pick(int lineId, bool extending) {
    if (!m_comments || lineId < 0 || lineId >= m_lines.size() ||
        m_lines[lineId].kind == PatchLine::Kind::Hunk)
        return;
    ++m_pickCount;
    m_composerRestored = false;
    m_composerAt.reset();
    m_unshown.reset();
    if (extending && m_anchor) {
        m_picked = PickedLines{std::min(*m_anchor, lineId), std::max(*m_anchor, lineId)};
    } else if (m_picked && m_picked->lower == lineId && m_picked->upper == lineId) {
        m_picked.reset();
        m_anchor.reset();
    } else {
        m_anchor = lineId;
        m_picked = PickedLines{lineId, lineId};
    }
    rebuildRows();
}

void PatchView::choose(int lower, int upper) {
    if (!m_comments)
        return;
    // Hunk rows at the ends are not part of a comment's lines.
    lower = std::max(lower, 0);
    upper = std::min(upper, int(m_lines.size()) - 1);
    while (lower <= upper && m_lines[lower].kind == PatchLine::Kind::Hunk)
        ++lower;
    while (upper >= lower && m_lines[upper].kind == PatchLine::Kind::Hunk)
        --upper;
    if (lower > upper)
        return;
    const PickedLines chosen{lower, upper};
    if (m_picked != chosen) {
        ++m_pickCount;
        m_composerRestored = false;
        m_composerAt.reset();
        m_unshown.reset();
        m_anchor = lower;
        m_picked = chosen;
        rebuildRows();
    }
    // Typing goes into the composer, also when it was open for these lines already.
    for (const auto& widget : std::as_const(m_attachments)) {
        if (auto* composer = qobject_cast<CommentComposer*>(widget.data()))
            composer->editor()->setFocus(Qt::OtherFocusReason);
    }
}

bool PatchView::composerHasFocus() const {
    const QWidget* focus = QApplication::focusWidget();
    for (const auto& widget : m_attachments) {
        if (qobject_cast<CommentComposer*>(widget.data()) && focus && widget->isAncestorOf(focus))
            return true;
    }
    return false;
}

void PatchView::closeComposer(bool hadFocus, int last) {
    m_picked.reset();
    m_anchor.reset();
    m_unshown.reset();
    m_composerAt.reset();
    m_composerRestored = false;
    ++m_pickCount;
    rebuildRows();
    // The keyboard goes back to the line the comment was on, not to wherever Qt puts the focus
    // of a deleted widget.
    if (hadFocus) {
        m_canvas->setFocus(Qt::OtherFocusReason);
        if (last >= 0)
            m_canvas->setCursorLine(last);
    }
}

int PatchView::composerRow() const {
    if (!m_composerLines.isEmpty())
        return m_composerLines.last();
    if (m_unshown)
        return m_unshown->now.after;
    return m_composerAt.value_or(-1);
}

void PatchView::cancelComposer() {
    closeComposer(composerHasFocus(), composerRow());
}

void PatchView::addComment() {
    // A composer whose lines changed adds nothing: the user picks the lines again.
    const QList<PatchLine> picked = composerComment();
    if (picked.isEmpty())
        return;
    const QString text = m_draft.trimmed();
    const bool hadFocus = composerHasFocus();
    const int last = composerRow();
    // The draft ends before the comment is added: the store's signal rebuilds this view's
    // context, which must not bring the draft back.
    m_picked.reset();
    m_anchor.reset();
    m_unshown.reset();
    m_draft.clear();
    reportDraft();
    emit draftChanged();
    if (m_comments && m_comments->add && !text.isEmpty())
        m_comments->add(picked, text);
    closeComposer(hadFocus, last);
}

namespace {

// Rows coloured first: those on screen and one screen below and above them, taking a view not
// laid out yet as a tall one.
constexpr int kMinViewHeight = 800;

PatchLineWindow viewWindow(const PatchCanvas& canvas) {
    const int height = std::max(canvas.viewport()->height(), kMinViewHeight);
    return canvas.linesInView(height, height).value_or(PatchLineWindow{0, 0});
}

// Whether the rows around `window` are short enough to colour at once on this thread: a line of a
// minified file may be megabytes long, and those rows are coloured in the background instead.
// The highlighter may start a few hundred lines above the window.
bool colourableAtOnce(const QList<PatchLine>& lines, PatchLineWindow window) {
    constexpr qsizetype kLookback = 400;
    constexpr qsizetype kMostCharacters = 64 * 1024;
    qsizetype total = 0;
    const qsizetype last = std::min<qsizetype>(window.last, lines.size() - 1);
    for (qsizetype id = std::max<qsizetype>(0, window.first - kLookback); id <= last; ++id) {
        total += lines[id].text.size();
        if (total > kMostCharacters)
            return false;
    }
    return true;
}

// The runs of lines the rows within `window` show. A folded gap splits the window, so that the
// lines it hides are never coloured: a large file's whole diff folds most of its lines away.
QList<PatchLineWindow> shownRuns(const std::vector<PatchDisplayRow>& rows, PatchLineWindow window) {
    QList<PatchLineWindow> runs;
    bool open = false;
    for (const PatchDisplayRow& row : rows) {
        if (row.kind == PatchDisplayRow::Kind::Gap)
            open = false;
        if (!row.isLine())
            continue;
        for (int id : {row.left, row.right}) {
            if (id < window.first || id > window.last)
                continue;
            if (!open)
                runs.append(PatchLineWindow{id, id});
            open = true;
            runs.back().first = std::min(runs.back().first, id);
            runs.back().last = std::max(runs.back().last, id);
        }
    }
    return runs;
}

// Colours each run and hands the colours of all of them to `done` at once.
void highlightRuns(const QList<PatchLine>& lines, const QList<PatchLineWindow>& runs,
                   const PatchSpansFunction& spans, std::function<void(PatchSyntaxMap)> done) {
    struct Pending {
        qsizetype left = 0;
        PatchSyntaxMap spans;
        std::function<void(PatchSyntaxMap)> done;
    };
    auto pending = std::make_shared<Pending>(Pending{runs.size(), {}, std::move(done)});
    if (runs.isEmpty())
        pending->done({});
    for (const PatchLineWindow& run : runs) {
        highlightPatch(
            lines, spans,
            [pending](PatchSyntaxMap answer) {
                pending->spans.insert(answer);
                if (--pending->left == 0)
                    pending->done(std::move(pending->spans));
            },
            run);
    }
}

}  // namespace

void PatchView::colourRuns(std::function<void(PatchSyntaxMap)> stored) {
    const PatchLineWindow window = viewWindow(*m_canvas);
    const QList<PatchLineWindow> runs = shownRuns(m_canvas->rows(), window);
    const bool atOnce = m_grammar->now && std::all_of(runs.begin(), runs.end(), [&](auto run) {
                            return colourableAtOnce(m_lines, run);
                        });
    if (atOnce) {
        highlightRuns(
            m_lines, runs,
            [now = m_grammar->now](const QStringList& texts, auto done) { done(now(texts)); },
            std::move(stored));
    } else {
        m_windowAsked = window;
        highlightRuns(m_lines, runs, m_grammar->ahead ? m_grammar->ahead : m_grammar->spans,
                      std::move(stored));
    }
}

void PatchView::startHighlighting() {
    const quint64 run = ++m_highlightRun;
    m_grammar.reset();
    m_windowAsked.reset();
    // Until a highlight of this patch is in, no spans of another patch are used.
    m_canvas->setSyntax(m_syntax && m_syntax->patch == m_file.patch ? &m_syntax->spans : nullptr);
    if (!m_grammars || m_content != Content::Rows)
        return;
    m_grammar = m_grammars->grammarFor(m_file.path);
    if (!m_grammar)
        return;
    QPointer<PatchView> self = this;
    const QString patch = m_file.patch;
    const auto stored = [self, run, patch](bool whole) {
        return [self, run, patch, whole](PatchSyntaxMap spans) {
            if (self)
                self->storeSyntax(run, patch, std::move(spans), whole);
        };
    };
    if (m_file.patch.size() > kColouredWhole) {
        colourRuns(stored(false));
        return;
    }
    // The rows on screen first: at once when the grammar can, else ahead of the whole patch on
    // the grammar's thread.
    const PatchLineWindow window = viewWindow(*m_canvas);
    if (m_grammar->now && colourableAtOnce(m_lines, window)) {
        highlightPatch(
            m_lines,
            [now = m_grammar->now](const QStringList& texts, auto done) { done(now(texts)); },
            stored(false), window);
    } else {
        highlightPatch(m_lines, m_grammar->ahead ? m_grammar->ahead : m_grammar->spans,
                       stored(false), window);
    }
    highlightPatch(m_lines, m_grammar->spans, stored(true));
}

void PatchView::storeSyntax(quint64 run, const QString& patch, PatchSyntaxMap spans, bool whole) {
    // A result carries its own patch text; an older run never replaces a newer one, and the
    // colours of a few rows never replace the whole patch's of the same run. Rows of the same
    // patch keep older colours until the new ones cover them.
    if (run < m_storedRun)
        return;
    if (whole || !m_syntax || m_syntax->patch != patch) {
        m_syntax = PatchSyntax{patch, std::move(spans), whole};
    } else if (run == m_storedRun && m_syntax->whole) {
        return;
    } else {
        m_syntax->spans.insert(spans);
        m_syntax->whole = false;
    }
    m_storedRun = run;
    if (whole && run == m_highlightRun)
        m_grammar.reset();
    m_canvas->setSyntax(patch == m_file.patch ? &m_syntax->spans : nullptr);
    emit syntaxChanged();
    // A patch coloured by window: the view may have moved while its colours were on their way.
    if (!whole && run == m_highlightRun && m_windowAsked) {
        const PatchLineWindow asked = *std::exchange(m_windowAsked, std::nullopt);
        const PatchLineWindow shown = viewWindow(*m_canvas);
        if (shown.first != asked.first || shown.last != asked.last)
            colourView();
    }
}

void PatchView::colourView() {
    // Only while the whole patch's colours are on their way (or for a patch coloured by window),
    // and only with a grammar that colours at once: a scroll never waits. A patch coloured by
    // window asks a grammar on a thread of its own, one window at a time.
    const bool byWindow = m_file.patch.size() > kColouredWhole;
    if (!m_grammar || !(m_grammar->now || byWindow) || !m_syntax ||
        m_syntax->patch != m_file.patch || m_syntax->whole || m_windowAsked)
        return;
    // The rows on screen decide; the margin around them is coloured with them, so that a scroll
    // of a few rows finds them coloured.
    const auto shown = m_canvas->linesInView(0, 0);
    bool missing = false;
    for (const PatchLineWindow& shownRun :
         shown ? shownRuns(m_canvas->rows(), *shown) : QList<PatchLineWindow>()) {
        for (int id = shownRun.first; id <= shownRun.last && !missing; ++id)
            missing = m_lines[id].kind != PatchLine::Kind::Hunk && !m_syntax->spans.contains(id);
    }
    if (!missing)
        return;
    const quint64 run = m_highlightRun;
    QPointer<PatchView> self = this;
    const auto stored = [self, run, patch = m_file.patch](PatchSyntaxMap spans) {
        if (self)
            self->storeSyntax(run, patch, std::move(spans), false);
    };
    if (byWindow) {
        colourRuns(stored);
        return;
    }
    const PatchLineWindow window = viewWindow(*m_canvas);
    if (!colourableAtOnce(m_lines, window))
        return;  // the whole patch's colours are on their way
    highlightPatch(
        m_lines, [now = m_grammar->now](const QStringList& texts, auto done) { done(now(texts)); },
        stored, window);
}
