// The painting half of PatchCanvas: rows in view only, each with its tints, number cells and
// marked code.
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include "Design/Theme.hpp"
#include "Views/Diff/DiffIcons.hpp"
#include "Views/Diff/DiffTheme.hpp"
#include "Views/Diff/PatchCanvas.hpp"

using Kind = PatchLine::Kind;
using RowKind = PatchDisplayRow::Kind;

// Paints only the rows that meet the dirty rectangle: from the row at its top to the last row that
// starts above its bottom. A dirty top above the first row's offset starts at row 0.
void PatchCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const int top = verticalScrollBar()->value();
    const QRect dirty = event->rect();
    int index = rowAtY(top + dirty.top());
    if (index < 0 && !m_rows.empty() && top + dirty.top() < m_offsets.front())
        index = 0;
    if (index < 0)
        return;
    // Without focus, no row gets the cursor frame.
    const int cursorRow = hasFocus() ? m_lineCursor.row(m_rows) : -1;
    for (; index < int(m_rows.size()) && m_offsets[index] - top <= dirty.bottom(); ++index) {
        const QRect rect = rowRect(index);
        // The range under the row's own colours and text, its frame over them.
        paintExtending(painter, index, rect);
        paintRow(painter, index, rect);
        paintLineCursor(painter, index, rect, index == cursorRow);
    }
}

// For Split rows, the half on the given side, leaving the 1px divider at halfWidth. Example: width
// 801 and half 400 give 0–399 on the left and 401–800 on the right. Other rows get the whole rect.
QRect PatchCanvas::sideArea(int index, const QRect& rect, int side) const {
    if (m_rows[index].kind != RowKind::Split)
        return rect;
    const int half = halfWidth();
    return side == 0 ? QRect(rect.left(), rect.top(), half, rect.height())
                     : QRect(half + 1, rect.top(), rect.width() - half - 1, rect.height());
}

// Tints each side whose line lies in the range, so in split layout both halves of a row can be
// tinted.
void PatchCanvas::paintExtending(QPainter& painter, int index, const QRect& rect) const {
    // The range Shift is making, before it is chosen.
    const PatchDisplayRow& row = m_rows[index];
    if (!m_lineCursor.extending() || !row.isLine())
        return;
    const bool split = row.kind == RowKind::Split;
    const auto range = m_lineCursor.range();
    for (int side : {0, 1}) {
        const int line = side == 0 ? row.left : (split ? row.right : -1);
        if (line >= 0 && range->contains(line))
            painter.fillRect(sideArea(index, rect, side), DiffTheme::extendingFill(palette()));
    }
}

// The frame goes on the right half only when the cursor's line is that row's right line. The 2px
// pen is inset by 1 so the stroke stays inside the row.
void PatchCanvas::paintLineCursor(QPainter& painter, int index, const QRect& rect,
                                  bool current) const {
    if (!current)
        return;
    const PatchDisplayRow& row = m_rows[index];
    const bool split = row.kind == RowKind::Split;
    const QRect frame = sideArea(index, rect, split && m_lineCursor.line() == row.right ? 1 : 0);
    painter.save();
    painter.setPen(QPen(Theme::focusRing(Theme::isDark(palette())), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(frame).adjusted(1, 1, -1, -1));
    painter.restore();
}

// Note and Composer rows are left blank, since their widgets paint themselves.
void PatchCanvas::paintRow(QPainter& painter, int index, const QRect& rect) const {
    switch (m_rows[index].kind) {
        case RowKind::Unified:
            return paintUnified(painter, index, rect);
        case RowKind::Split:
            return paintSplit(painter, index, rect);
        case RowKind::SplitHunk:
            return paintSplitHunk(painter, index, rect);
        case RowKind::Gap:
            return paintGap(painter, m_rows[index], rect);
        case RowKind::Note:
        case RowKind::Composer:
            return;  // widgets of their own
    }
}

// Context lines get an invalid colour, and the callers that test it skip the fill.
QColor PatchCanvas::kindTint(int line) const {
    switch ((*m_lines)[line].kind) {
        case Kind::Added:
            return DiffTheme::lineTint(palette(), true);
        case Kind::Removed:
            return DiffTheme::lineTint(palette(), false);
        case Kind::Hunk:
            return DiffTheme::withAlpha(DiffTheme::accent(palette()), 0.08);
        case Kind::Context:
            return QColor();
    }
    return QColor();
}

// With no picked set, no line is picked.
bool PatchCanvas::isPicked(int line) const {
    return m_picked && m_picked->contains((*m_lines)[line].id);
}

// The picked fill goes under the kind tint and the bar over both. The first number cell shows the
// old line number and the second the new, and the code follows.
void PatchCanvas::paintUnified(QPainter& painter, int index, const QRect& rect) const {
    const int line = m_rows[index].left;
    const PatchLine& patchLine = (*m_lines)[line];
    if (isPicked(line))
        painter.fillRect(rect, DiffTheme::pickedFill(palette()));
    if (const QColor tint = kindTint(line); tint.isValid())
        painter.fillRect(rect, tint);
    if (isPicked(line))
        paintPickedMark(painter, rect);
    paintNumber(painter, QRect(rect.left(), rect.top(), m_numberWidth, rect.height()),
                patchLine.oldLine);
    paintNumber(painter,
                QRect(rect.left() + m_numberWidth, rect.top(), m_numberWidth, rect.height()),
                patchLine.newLine);
    paintCode(painter, index, 0, line,
              QRect(codeLeft(0), rect.top(), codeRight(0) - codeLeft(0), rect.height()));
}

// The left half shows old numbers and the right half new ones. An empty half is shaded and has no
// number. The divider is drawn last so no fill covers it.
void PatchCanvas::paintSplit(QPainter& painter, int index, const QRect& rect) const {
    const PatchDisplayRow& row = m_rows[index];
    const int half = halfWidth();
    for (int side : {0, 1}) {
        const int line = side == 0 ? row.left : row.right;
        const int left = side == 0 ? 0 : half + 1;
        const int right = side == 0 ? half : rect.width();
        const QRect area(left, rect.top(), right - left, rect.height());
        if (line < 0) {
            painter.fillRect(area, DiffTheme::withAlpha(DiffTheme::secondaryText(palette()), 0.06));
            paintNumber(painter, QRect(left, rect.top(), m_numberWidth, rect.height()),
                        std::nullopt);
            continue;
        }
        if (isPicked(line))
            painter.fillRect(area, DiffTheme::pickedFill(palette()));
        if (const QColor tint = kindTint(line); tint.isValid())
            painter.fillRect(area, tint);
        if (isPicked(line))
            paintPickedMark(painter, area);
        const PatchLine& patchLine = (*m_lines)[line];
        paintNumber(painter, QRect(left, rect.top(), m_numberWidth, rect.height()),
                    side == 0 ? patchLine.oldLine : patchLine.newLine);
        paintCode(
            painter, index, side, line,
            QRect(codeLeft(side), rect.top(), codeRight(side) - codeLeft(side), rect.height()));
    }
    painter.fillRect(QRect(half, rect.top(), 1, rect.height()), DiffTheme::separator(palette()));
}

void PatchCanvas::paintPickedMark(QPainter& painter, const QRect& area) const {
    // The fill is too faint to tell a picked line by itself: a bar at its leading edge does.
    painter.fillRect(QRect(area.left(), area.top(), kPickedMarkWidth, area.height()),
                     DiffTheme::pickedMark(palette()));
}

// A hunk header in split layout spans both halves after one blank number cell.
void PatchCanvas::paintSplitHunk(QPainter& painter, int index, const QRect& rect) const {
    const int line = m_rows[index].left;
    painter.fillRect(rect, kindTint(line));
    paintNumber(painter, QRect(rect.left(), rect.top(), m_numberWidth, rect.height()),
                std::nullopt);
    paintCode(painter, index, 0, line,
              QRect(m_numberWidth, rect.top(), rect.width() - m_numberWidth, rect.height()));
}

// The icon is indented by kGapIndent and the count follows it 6px to the right; "%n" takes the
// plural form for gapCount.
void PatchCanvas::paintGap(QPainter& painter, const PatchDisplayRow& row, const QRect& rect) const {
    painter.fillRect(rect, DiffTheme::withAlpha(DiffTheme::accent(palette()), 0.06));
    const QColor color = DiffTheme::secondaryText(palette());
    const int iconSize = 12;
    const QRect icon(rect.left() + kGapIndent, rect.center().y() - iconSize / 2 + 1, iconSize,
                     iconSize);
    painter.drawPixmap(icon, DiffIcons::pixmap(DiffIcons::Symbol::UpDown, color, iconSize,
                                               painter.device()->devicePixelRatioF()));
    painter.setPen(color);
    painter.setFont(font());
    painter.drawText(QRect(icon.right() + 6, rect.top(), rect.width(), rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     tr("%n unchanged lines", nullptr, row.gapCount));
}

// A missing number draws nothing. Numbers are right-aligned 2px inside the cell.
void PatchCanvas::paintNumber(QPainter& painter, const QRect& cell,
                              std::optional<qint64> number) const {
    if (!number)
        return;
    painter.setFont(DiffTheme::codeFont());
    painter.setPen(DiffTheme::tertiaryText(palette()));
    painter.drawText(cell.adjusted(0, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(*number));
}

void PatchCanvas::paintCode(QPainter& painter, int index, int side, int line,
                            const QRect& cell) const {
    QTextLayout& layout = layoutFor(line);
    QList<QTextLayout::FormatRange> selections;
    if (const auto selected = selectionIn(index, side)) {
        QTextLayout::FormatRange range;
        range.start = selected->first;
        range.length = selected->second - selected->first;
        range.format.setBackground(palette().color(QPalette::Highlight));
        range.format.setForeground(palette().color(QPalette::HighlightedText));
        selections.append(range);
    }
    painter.save();
    // Scrolled sideways, the code stops short of its line number rather than running into it.
    painter.setClipRect(cell.adjusted(kCodeGap, 0, 0, 0));
    const bool hunk = (*m_lines)[line].kind == Kind::Hunk;
    painter.setPen(hunk ? DiffTheme::secondaryText(palette()) : palette().color(QPalette::Text));
    const qreal textTop = cell.top() + (cell.height() - layout.lineAt(0).height()) / 2.0;
    const int scroll = horizontalScrollBar()->value();
    const QPointF origin(cell.left() + kCodePadding - scroll, textTop);
    layout.draw(&painter, origin, selections);
    if (const auto marker = m_markers.constFind(line); marker != m_markers.constEnd()) {
        // After the shown text, in the quiet colour of the numbers: not part of the line.
        painter.setPen(DiffTheme::tertiaryText(palette()));
        painter.setFont(DiffTheme::codeFont());
        // Any marker starts two character widths after the line's natural width, so it moves with
        // the horizontal scroll.
        const qreal x = origin.x() + layout.lineAt(0).naturalTextWidth() + 2 * m_charWidth;
        painter.drawText(QRectF(x, cell.top(), 1e4, cell.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, *marker);
    }
    painter.restore();
}
