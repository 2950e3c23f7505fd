/*
 * Holds the canvas's content and geometry. `setContent` takes the rows and attachment widgets and
 * measures the widest shown line and the largest line number. `relayout` then turns the row kinds
 * into an array of row tops, which the scroll bars, `rowAtY` and widget placement all read.
 * `layoutFor` lays out line text lazily into a capped cache keyed by line index, with the markers
 * of cut lines stored beside it. The cache is dropped whenever the line list, the layout, the
 * syntax map or the palette changes. Resizes and vertical scrolls re-place the attachment widgets
 * and emit `viewMoved`, so the patch view can react to the rows now in view.
 */
#include "Views/Diff/PatchCanvas.hpp"

#include <QAccessible>
#include <QEvent>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextOption>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "Views/Diff/DiffTheme.hpp"
#include "Views/Diff/PatchCanvasAccessible.hpp"
#include "Views/Diff/PatchTextMarker.hpp"

namespace {

constexpr int kVerticalPadding = 4;  // above the first row and below the last
// Used both for the width estimate in `setContent` and for the tab stops in `layoutFor`, so the
// estimate matches what is drawn.
constexpr int kTabColumns = 4;
// Once this many layouts are held, the whole cache is cleared at once rather than single entries
// evicted.
constexpr int kMaxKeptLayouts = 4000;
constexpr int kNumberGap = 8;       // keeps a number clear of the column before it
constexpr int kMarkerColumns = 32;  // room for the marker after a cut line

// A line's text as a screen reader gets it: with the marks the screen shows for characters that
// draw nothing or turn the text around, not an escape or an override the reader cannot see.
QString readWithMarks(const QString& text) {
    if (!PrintableName::hasMarks(text, PrintableName::Kind::FileLine))
        return text;
    return PrintableName::shown(text, PrintableName::Kind::FileLine).text;
}

}  // namespace

PatchCanvas::PatchCanvas(QWidget* parent) : QAbstractScrollArea(parent) {
    // The static local runs the lambda only once, so the accessibility factory is installed by the
    // first canvas constructed and never again.
    static const bool accessible = [] {
        QAccessible::installFactory(&PatchCanvasAccessible::create);
        return true;
    }();
    (void)accessible;
    // Screen readers get each line with its control characters shown as marks.
    m_text.setReading(&readWithMarks);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setMouseTracking(true);
    viewport()->setFont(DiffTheme::codeFont());
    const QFontMetricsF metrics(DiffTheme::codeFont());
    // Half a point of padding above and below the text of every line row.
    m_lineHeight = int(std::ceil(metrics.height() + 1));
    // Gap rows use the widget's font, not the code font, plus 8 pixels of room.
    m_gapHeight = int(std::ceil(QFontMetricsF(font()).height())) + 8;
    // The advance of '0' in the monospaced code font is the unit for columns, tab stops and number
    // widths.
    m_charWidth = metrics.horizontalAdvance(QLatin1Char('0'));
    m_autoScroll.setInterval(30);
    connect(&m_autoScroll, &QTimer::timeout, this, &PatchCanvas::autoScroll);
}

PatchCanvas::~PatchCanvas() = default;

void PatchCanvas::setContent(const QList<PatchLine>* lines, std::vector<PatchDisplayRow> rows,
                             std::vector<QPointer<QWidget>> attachments, PatchLayout layout,
                             bool pickable) {
    // Layouts are keyed by line index and are valid only for one list and one layout. A new
    // pointer or a new layout drops them; text changed in place needs `forgetLayouts` instead.
    if (lines != m_lines || layout != m_layout)
        dropLayouts();
    m_lines = lines;
    m_text.reset(lines);
    m_rows = std::move(rows);
    m_attachments = std::move(attachments);
    // Padding or truncating to the row count lets every row index be used on `m_attachments`.
    m_attachments.resize(m_rows.size());
    m_layout = layout;
    m_pickable = pickable;
    // A new content clears any text selection.
    m_anchor = m_cursor = TextPoint();
    // The flag set by `carryLineCursor` is consumed here, so the cursor settles on only the first
    // content after it.
    if (std::exchange(m_settleCursor, false))
        m_lineCursor.settle(m_rows);
    m_maxColumns = 0;
    qint64 largest = 0;
    // `lines` is dereferenced here, so a non-null list is required.
    for (const PatchLine& line : *m_lines) {
        // Only the shown part of a long line counts, with the marks of its controls, and its
        // marker after it.
        QStringView shown = QStringView(line.text).left(PatchTextMarker::kShownLength);
        const int tabs = int(shown.count(u'\t'));
        const int marker = shown.size() < line.text.size() ? kMarkerColumns : 0;
        QString marked;
        if (PrintableName::hasMarks(shown, PrintableName::Kind::FileLine)) {
            marked = PrintableName::shown(shown, PrintableName::Kind::FileLine).text;
            shown = marked;
        }
        // For example, a whole line of 10 characters with 2 tabs counts 10 + 2 × 3 = 16 columns; a
        // cut line counts its shown part plus 32 columns for the marker.
        m_maxColumns =
            std::max(m_maxColumns, int(shown.size()) + tabs * (kTabColumns - 1) + marker);
        largest = std::max({largest, line.oldLine.value_or(0), line.newLine.value_or(0)});
    }
    const qsizetype digits = QString::number(largest).size();
    // For example, a largest number of 12345 at a character width of 7.2 gives ceil(36) + 8 = 44,
    // which is wider than 40. A largest number of 999 gives 22 + 8 = 30, so the column stays at
    // 40.
    m_numberWidth = std::max(kNumberWidth, int(std::ceil(digits * m_charWidth)) + kNumberGap);
    for (const auto& widget : m_attachments) {
        // Attachments are made children of the viewport so they are clipped to it; they are moved
        // by hand in `placeAttachments`.
        if (widget && widget->parentWidget() != viewport())
            widget->setParent(viewport());
    }
    relayout();
    viewport()->update();
}

void PatchCanvas::setSyntax(const PatchSyntaxMap* spans) {
    m_syntax = spans;
    dropLayouts();
    viewport()->update();
}

void PatchCanvas::setPicked(std::optional<PickedLines> picked) {
    m_picked = picked;
    viewport()->update();
}

void PatchCanvas::relayout() {
    // One entry more than there are rows, so that row i's height is always `m_offsets[i + 1] -
    // m_offsets[i]`.
    m_offsets.assign(m_rows.size() + 1, 0);
    int y = kVerticalPadding;
    const int width = viewport()->width();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        m_offsets[i] = y;
        if (m_rows[i].isLine()) {
            y += m_lineHeight;
        } else if (m_rows[i].kind == PatchDisplayRow::Kind::Gap) {
            y += m_gapHeight;
        } else if (QWidget* widget = m_attachments[i]) {
            const int h = widget->hasHeightForWidth() ? widget->heightForWidth(width) : -1;
            // A height-for-width of 0 or -1 falls back to the size hint.
            y += h > 0 ? h : widget->sizeHint().height();
        }
    }
    m_offsets[m_rows.size()] = y;
    updateScrollBars();
    placeAttachments();
}

int PatchCanvas::textExtent() const {
    return kCodePadding + int(std::ceil(m_maxColumns * m_charWidth)) + kCodePadding;
}

void PatchCanvas::updateScrollBars() {
    const QSize view = viewport()->size();
    // The bottom padding is added after the last row's end.
    const int total = m_offsets.empty() ? 0 : m_offsets.back() + kVerticalPadding;
    verticalScrollBar()->setRange(0, std::max(0, total - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(m_lineHeight * 3);
    // The horizontal range is measured on the left or unified code column. In the split layout
    // both halves have nearly the same width, so one range serves both.
    const int codeWidth = codeRight(0) - codeLeft(0);
    horizontalScrollBar()->setRange(0, std::max(0, textExtent() - codeWidth));
    horizontalScrollBar()->setPageStep(std::max(1, codeWidth));
    horizontalScrollBar()->setSingleStep(int(std::ceil(m_charWidth * 4)));
}

void PatchCanvas::placeAttachments() {
    const int top = verticalScrollBar()->value();
    const int width = viewport()->width();
    for (size_t i = 0; i < m_attachments.size(); ++i) {
        QWidget* widget = m_attachments[i];
        if (!widget)
            continue;
        // Content coordinates become viewport coordinates by subtracting the scroll position.
        widget->setGeometry(0, m_offsets[i] - top, width, m_offsets[i + 1] - m_offsets[i]);
        widget->show();
    }
}

int PatchCanvas::rowAtY(int contentY) const {
    if (m_rows.empty())
        return -1;
    // The last row whose top is at or above the point.
    auto it = std::upper_bound(m_offsets.begin(), m_offsets.end() - 1, contentY);
    // For example, with tops {4, 24, 44} and an end of 64: y 30 gives row 1, y 2 (in the top
    // padding) gives -1, and y 64 or more gives -1.
    const int index = int(it - m_offsets.begin()) - 1;
    if (index < 0 || contentY >= m_offsets.back())
        return -1;
    return index;
}

QRect PatchCanvas::rowRect(int index) const {
    const int top = m_offsets[index] - verticalScrollBar()->value();
    return QRect(0, top, viewport()->width(), m_offsets[index + 1] - m_offsets[index]);
}

std::optional<PatchLineWindow> PatchCanvas::linesInView(int margin, int minHeight) const {
    const int top = verticalScrollBar()->value() - margin;
    const int bottom =
        verticalScrollBar()->value() + std::max(viewport()->height(), minHeight) + margin;
    std::optional<PatchLineWindow> window;
    // A top that falls in the padding gives -1, so the scan starts at row 0.
    const int from = std::max(0, rowAtY(std::max(0, top)));
    for (int i = from; i < int(m_rows.size()) && m_offsets[i] < bottom; ++i) {
        if (!m_rows[i].isLine())
            continue;
        for (int id : {m_rows[i].left, m_rows[i].right}) {
            // A side without a line carries -1, as on one half of a split row.
            if (id < 0)
                continue;
            if (!window)
                window = PatchLineWindow{id, id};
            window->first = std::min(window->first, id);
            window->last = std::max(window->last, id);
        }
    }
    return window;
}

int PatchCanvas::halfWidth() const {
    // One pixel is kept between the halves. For example, a width of 801 gives a left half ending
    // at 400, and the right side starts at 401.
    return (viewport()->width() - 1) / 2;
}

int PatchCanvas::codeLeft(int side) const {
    if (m_layout == PatchLayout::Unified)
        return 2 * m_numberWidth;
    return side == 0 ? m_numberWidth : halfWidth() + 1 + m_numberWidth;
}

int PatchCanvas::codeRight(int side) const {
    if (m_layout == PatchLayout::Unified || side == 1)
        return viewport()->width();
    return halfWidth();
}

QTextLayout& PatchCanvas::layoutFor(int line) const {
    auto found = m_layouts.find(line);
    if (found != m_layouts.end())
        return **found;
    // Clearing drops the markers too, so the marker of the line laid out below is stored again.
    if (m_layouts.size() >= kMaxKeptLayouts)
        dropLayouts();
    const PatchLine& patchLine = (*m_lines)[line];
    if (const qsizetype leftOut = PatchTextMarker::leftOut(patchLine); leftOut > 0)
        m_markers.insert(
            line, tr("… %Ln more characters", nullptr, int(std::min<qsizetype>(leftOut, INT_MAX))));
    auto layout =
        std::make_shared<QTextLayout>(PatchTextMarker::shownText(patchLine), DiffTheme::codeFont());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(m_charWidth * kTabColumns);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    const auto spans =
        m_syntax ? m_syntax->constFind(patchLine.id) : PatchSyntaxMap::const_iterator();
    const bool hasSpans = m_syntax && spans != m_syntax->constEnd();
    layout->setFormats(
        PatchTextMarker::formats(patchLine, hasSpans ? &*spans : nullptr, palette()));
    layout->beginLayout();
    QTextLine textLine = layout->createLine();
    // With NoWrap and a width this large, the whole shown text stays on one line at the origin.
    textLine.setLineWidth(1e6);
    textLine.setPosition(QPointF(0, 0));
    layout->endLayout();
    // The reference points to the object held by the shared pointer, so it stays valid until
    // `dropLayouts` clears the cache.
    return **m_layouts.insert(line, std::move(layout));
}

void PatchCanvas::dropLayouts() const {
    m_layouts.clear();
    m_markers.clear();
}

QString PatchCanvas::laidOutText(int line) const {
    const auto found = m_layouts.constFind(line);
    return found == m_layouts.constEnd() ? QString() : (*found)->text();
}

QList<QTextLayout::FormatRange> PatchCanvas::laidOutFormats(int line) const {
    const auto found = m_layouts.constFind(line);
    return found == m_layouts.constEnd() ? QList<QTextLayout::FormatRange>() : (*found)->formats();
}

void PatchCanvas::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Attachment heights can depend on the width, so every row top is recomputed; a larger view
    // may also show new rows.
    relayout();
    emit viewMoved();
}

void PatchCanvas::scrollContentsBy(int, int dy) {
    // Attachments are child widgets placed by hand, so they must be moved on every scroll,
    // horizontal ones included; only vertical scrolls bring other rows into view.
    placeAttachments();
    viewport()->update();
    if (dy != 0)
        emit viewMoved();
}

void PatchCanvas::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        // The formats baked into each layout take their colours from the palette, so every layout
        // must be rebuilt.
        dropLayouts();
        viewport()->update();
    }
    QAbstractScrollArea::changeEvent(event);
}
