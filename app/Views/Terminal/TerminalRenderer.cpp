/*
 * Paints terminal rows cell by cell on a fixed grid measured from the font. `setFont` sets the
 * cell size and four faces (regular, bold, italic, bold italic). `lookOf` works out each cell's
 * colours, face and lines from its style, reverse video and selection. `paintRow` paints in three
 * passes: background runs, then text, then the cursor. Text goes out in runs of adjacent same-look
 * cells drawn by one `drawText`, since letter spacing makes each character advance exactly one
 * cell. Wide, multi-code-point, box-drawing, non-BMP and off-grid characters are drawn one at a
 * time by `paintCellText`.
 */
#include "Views/Terminal/TerminalRenderer.hpp"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "Views/Terminal/TerminalBoxDrawing.hpp"

namespace {

// Linear mix per channel, where 0 gives `a` and 1 gives `b`; the result is opaque. White toward
// black at 0.45 gives a grey of 0.55.
QColor blend(const QColor& a, const QColor& b, qreal towardB) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * towardB,
                            a.greenF() + (b.greenF() - a.greenF()) * towardB,
                            a.blueF() + (b.blueF() - a.blueF()) * towardB);
}

bool isRunnable(const TerminalCell& cell) {
    // Single-width with no second code point, so the cell is one code point that can join a run.
    return cell.width == 1 && cell.chars[1] == 0;
}

}  // namespace

TerminalRenderer::TerminalRenderer() {
    m_palette = TerminalPalette::standard();
    // A generic family with a monospace hint, used until the view sets the real font.
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::Monospace);
    setFont(font);
}

void TerminalRenderer::setFont(const QFont& font) {
    QFont base = font;
    // Kerning and letter spacing are cleared first, so the 'M' measured below is the font's plain
    // advance.
    base.setKerning(false);
    base.setStyleHint(QFont::Monospace);
    base.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    const QFontMetricsF metrics(base);
    m_advance = metrics.horizontalAdvance(QLatin1Char('M'));
    // The cell width is that advance rounded, at least 1: an advance of 7.8 gives 8.
    m_cellWidth = std::max(1, qRound(m_advance));
    const QFontMetrics whole(base);
    // Height and ascent come from integer metrics, so rows land on whole pixels.
    m_cellHeight = std::max(1, whole.height());
    m_ascent = whole.ascent();
    // Face index bits are 1 for bold and 2 for italic, so 3 is bold italic, the same as in
    // `lookOf`.
    for (int i = 0; i < 4; ++i) {
        Face& face = m_faces[static_cast<size_t>(i)];
        face.font = base;
        face.font.setBold((i & 1) != 0);
        face.font.setItalic((i & 2) != 0);
        // The metrics are taken before the spacing below, so `fitsGrid` compares natural advances.
        face.metrics.emplace(face.font);
        // The cached fit answers belonged to the old font and are dropped.
        face.asciiFits.fill(0);
        face.fits.clear();
        // Every character of a run advances exactly one cell.
        const qreal advance = face.metrics->horizontalAdvance(QLatin1Char('M'));
        // Spacing makes up the difference: a natural advance of 7.8 in a cell of 8 adds 0.2 per
        // character.
        face.font.setLetterSpacing(QFont::AbsoluteSpacing, m_cellWidth - advance);
    }
}

bool TerminalRenderer::fitsGrid(int faceIndex, char32_t c) const {
    const Face& face = m_faces[static_cast<size_t>(faceIndex)];
    // Null and space draw nothing and count as fitting.
    if (c == 0 || c == U' ')
        return true;
    auto measure = [&] {
        // A character missing from the face counts as off the grid and is drawn alone.
        if (!face.metrics->inFontUcs4(static_cast<uint>(c)))
            return false;
        const char32_t one[] = {c};
        const qreal advance = face.metrics->horizontalAdvance(QString::fromUcs4(one, 1));
        // A character fits when its advance is within 0.05 pixel of 'M', the advance the cell
        // width was taken from.
        return std::abs(advance - face.metrics->horizontalAdvance(QLatin1Char('M'))) < 0.05;
    };
    if (c < 128) {
        // ASCII answers live in a small array: 0 is unknown, 1 fits, -1 does not.
        auto& known = const_cast<Face&>(face).asciiFits[c];
        if (known == 0)
            known = measure() ? 1 : -1;
        return known > 0;
    }
    // Other characters are cached in a map, so each is measured at most once per face until the
    // font changes.
    const auto found = face.fits.find(c);
    if (found != face.fits.end())
        return found->second;
    const bool fits = measure();
    face.fits.emplace(c, fits);
    return fits;
}

TerminalRenderer::CellLook TerminalRenderer::lookOf(const TerminalCell& cell, bool selected) const {
    const TerminalStyle& style = cell.style;
    CellLook look;
    look.fg = m_palette.resolve(style.fg, true);
    look.bg = m_palette.resolve(style.bg, false);
    // Reverse video swaps only the default colours, so explicitly coloured cells keep theirs.
    if (m_reverseVideo) {
        if (style.fg.kind == TerminalColor::Kind::Default)
            look.fg = m_palette.background;
        if (style.bg.kind == TerminalColor::Kind::Default)
            look.bg = m_palette.foreground;
    }
    // The reverse attribute swaps after that, so it inverts whatever reverse video produced.
    if (style.has(TerminalStyle::Reverse))
        std::swap(look.fg, look.bg);
    // Selection replaces the background after the swaps, and faint text then blends toward the
    // selection colour.
    if (selected)
        look.bg = m_palette.selection;
    // Faint text moves 45% of the way toward its background.
    if (style.has(TerminalStyle::Faint))
        look.fg = blend(look.fg, look.bg, 0.45);
    look.face =
        (style.has(TerminalStyle::Bold) ? 1 : 0) | (style.has(TerminalStyle::Italic) ? 2 : 0);
    look.underline = style.underline();
    look.strike = style.has(TerminalStyle::Strike);
    look.concealed = style.has(TerminalStyle::Conceal);
    return look;
}

void TerminalRenderer::paintRow(QPainter& painter, int x, int y, const TerminalRow& row,
                                const TerminalRowDecorations& decorations) const {
    paintBackgrounds(painter, x, y, row, decorations);
    // A focused block cursor's column is left out of the text pass so `paintCursor` can draw that
    // character in inverse. Other cursors are drawn over text already painted.
    const bool block = decorations.cursorCol && decorations.focused &&
                       decorations.cursorShape == TerminalCursorShape::Block;
    paintTexts(painter, x, y, row, decorations, block ? *decorations.cursorCol : -1);
    if (decorations.cursorCol)
        paintCursor(painter, x, y, row, decorations);
}

void TerminalRenderer::paintBackgrounds(QPainter& painter, int x, int y, const TerminalRow& row,
                                        const TerminalRowDecorations& decorations) const {
    // Under reverse video the row's base is the foreground colour.
    const QColor base = m_reverseVideo ? m_palette.foreground : m_palette.background;
    const int columns = static_cast<int>(row.size());
    // One fill covers the whole row; only cells with a different background are painted over it.
    painter.fillRect(x, y, columns * m_cellWidth, m_cellHeight, base);
    int start = 0;
    QColor runColor = base;
    // Base-coloured runs are skipped, since the first fill already covers them.
    auto flush = [&](int end) {
        if (end > start && runColor != base)
            painter.fillRect(x + start * m_cellWidth, y, (end - start) * m_cellWidth, m_cellHeight,
                             runColor);
    };
    // Equal backgrounds merge: cells 3 to 5 in red on a default row give one red fill three cells
    // wide.
    for (int col = 0; col < columns; ++col) {
        const bool selected = col >= decorations.selectionStart && col < decorations.selectionEnd;
        const QColor bg = lookOf(row[static_cast<size_t>(col)], selected).bg;
        if (bg != runColor) {
            flush(col);
            start = col;
            runColor = bg;
        }
    }
    flush(columns);
}

void TerminalRenderer::paintTexts(QPainter& painter, int x, int y, const TerminalRow& row,
                                  const TerminalRowDecorations& decorations, int skipCol) const {
    const int columns = static_cast<int>(row.size());
    QString run;
    int runStart = 0;
    bool runHasText = false;
    CellLook runLook;
    auto flush = [&] {
        // Each cell adds one UTF-16 unit, so the run's length is its cell count.
        const int cells = static_cast<int>(run.size());
        if (cells == 0)
            return;
        // An all-blank run draws no text, nor does concealed text, but both still get their
        // underline or strike.
        if (runHasText && !runLook.concealed) {
            painter.setFont(m_faces[static_cast<size_t>(runLook.face)].font);
            painter.setPen(runLook.fg);
            // Drawn at the baseline, which is the row's top plus the ascent.
            painter.drawText(QPointF(x + runStart * m_cellWidth, y + m_ascent), run);
        }
        paintDecorationLines(painter, x + runStart * m_cellWidth, y, cells, runLook);
        run.clear();
        runHasText = false;
    };
    for (int col = 0; col < columns; ++col) {
        const TerminalCell& cell = row[static_cast<size_t>(col)];
        if (cell.isWideTail())
            continue;
        const bool selected = col >= decorations.selectionStart && col < decorations.selectionEnd;
        const CellLook look = lookOf(cell, selected);
        // A cell draws alone for the skipped cursor column, a wide or multi-code-point cell, a
        // code point above U+FFFF (which would take two units in the run), box drawing, or a
        // character whose advance is off the grid.
        const bool alone = col == skipCol || !isRunnable(cell) || cell.chars[0] >= 0x10000 ||
                           TerminalBoxDrawing::handles(cell.chars[0]) ||
                           !fitsGrid(look.face, cell.chars[0]);
        // Background is not compared because it is already painted, so differently coloured cells
        // can share a run.
        const bool sameLook = look.fg == runLook.fg && look.face == runLook.face &&
                              look.underline == runLook.underline &&
                              look.strike == runLook.strike && look.concealed == runLook.concealed;
        // Also breaks the run at a gap, such as after an alone cell or a skipped wide tail,
        // because the run's text is drawn from its first cell on.
        if (alone || !sameLook || col != runStart + run.size())
            flush();
        if (alone) {
            // The cursor's cell is left for `paintCursor`.
            if (col != skipCol)
                paintCellText(painter, x + col * m_cellWidth, y, cell, look);
            continue;
        }
        if (run.isEmpty()) {
            runStart = col;
            runLook = look;
        }
        // Blank cells go in as spaces to keep later characters in their columns.
        const char32_t c = cell.isBlank() ? U' ' : cell.chars[0];
        runHasText = runHasText || c != U' ';
        // Code points here are below U+10000, so one QChar holds each.
        run += QChar(static_cast<char16_t>(c));
    }
    flush();
}

void TerminalRenderer::paintCellText(QPainter& painter, int x, int y, const TerminalCell& cell,
                                     const CellLook& look) const {
    // A wide cell spans its width in columns; a width of 0 counts as one.
    const int width = std::max<int>(cell.width, 1) * m_cellWidth;
    // Box drawing and blocks are drawn as shapes when the cell is one visible code point. `paint`
    // returns false for other characters, and the text path below follows.
    if (!cell.isBlank() && !look.concealed && cell.chars[1] == 0 &&
        TerminalBoxDrawing::paint(painter, QRect(x, y, width, m_cellHeight), cell.chars[0],
                                  look.fg)) {
        paintDecorationLines(painter, x, y, std::max<int>(cell.width, 1), look);
        return;
    }
    if (!cell.isBlank() && !look.concealed) {
        const Face& face = m_faces[static_cast<size_t>(look.face)];
        const QString text = cell.text();
        QFont font = face.font;
        // Letter spacing is removed because this text is placed by hand, not by the grid.
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
        const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
        // Narrow glyphs are centred: an advance of 5 in a cell 16 wide starts 5.5 in. Wider glyphs
        // start at the left edge.
        const qreal left = advance < width ? (width - advance) / 2 : 0;
        painter.save();
        // The clip keeps a glyph wider than its cell from spilling into neighbouring cells.
        painter.setClipRect(x, y, width, m_cellHeight);
        painter.setFont(font);
        painter.setPen(look.fg);
        painter.drawText(QPointF(x + left, y + m_ascent), text);
        painter.restore();
    }
    paintDecorationLines(painter, x, y, std::max<int>(cell.width, 1), look);
}

void TerminalRenderer::paintDecorationLines(QPainter& painter, int x, int y, int cells,
                                            const CellLook& look) const {
    if (look.underline == 0 && !look.strike)
        return;
    const int width = cells * m_cellWidth;
    // A sixteenth of the cell height, at least 1: a height of 17 gives 1, and 32 gives 2.
    const int thickness = std::max(1, m_cellHeight / 16);
    // Two pixels under the baseline, pulled up when needed so the line stays inside the cell.
    const int underlineY = y + std::min(m_ascent + 2, m_cellHeight - thickness);
    switch (look.underline) {
        case 1:
            painter.fillRect(x, underlineY, width, thickness, look.fg);
            break;
        case 2:
            // Value 2 adds a second line two thicknesses above the first.
            painter.fillRect(x, underlineY - 2 * thickness, width, thickness, look.fg);
            painter.fillRect(x, underlineY, width, thickness, look.fg);
            break;
        case 3: {
            QPainterPath wave;
            const qreal amplitude = 1.5;
            wave.moveTo(x, underlineY);
            // Value 3 draws a zigzag with a point every 2 pixels, alternating 1.5 above and below
            // the line.
            for (int i = 0; i < width; i += 2)
                wave.lineTo(x + i, underlineY + ((i / 2) % 2 == 0 ? -amplitude : amplitude));
            painter.save();
            painter.setPen(QPen(look.fg, thickness));
            painter.setRenderHint(QPainter::Antialiasing);
            painter.drawPath(wave);
            painter.restore();
            break;
        }
        default:
            break;
    }
    if (look.strike)
        painter.fillRect(x, y + m_ascent * 2 / 3, width, thickness, look.fg);
}

void TerminalRenderer::paintCursor(QPainter& painter, int x, int y, const TerminalRow& row,
                                   const TerminalRowDecorations& decorations) const {
    const int col = *decorations.cursorCol;
    // A cursor column outside the row draws nothing.
    if (col < 0 || col >= static_cast<int>(row.size()))
        return;
    const TerminalCell& cell = row[static_cast<size_t>(col)];
    const int cx = x + col * m_cellWidth;
    const int width = std::max<int>(cell.width, 1) * m_cellWidth;
    const QColor color = m_palette.cursor;
    switch (decorations.cursorShape) {
        case TerminalCursorShape::Block:
            if (decorations.focused) {
                painter.fillRect(cx, y, width, m_cellHeight, color);
                CellLook look = lookOf(cell, false);
                // The character takes the background colour (the foreground under reverse video)
                // and loses its lines, so it shows on the cursor colour.
                look.fg = m_reverseVideo ? m_palette.foreground : m_palette.background;
                look.underline = 0;
                look.strike = false;
                paintCellText(painter, cx, y, cell, look);
            } else {
                painter.save();
                painter.setPen(QPen(color, 1));
                painter.setBrush(Qt::NoBrush);
                // One less in each size keeps the 1-pixel outline inside the cell.
                painter.drawRect(cx, y, width - 1, m_cellHeight - 1);
                painter.restore();
            }
            break;
        case TerminalCursorShape::Underline:
            // The underline cursor is 2 pixels along the cell's bottom; the bar below is 2 pixels
            // down its left side.
            painter.fillRect(cx, y + m_cellHeight - 2, width, 2, color);
            break;
        case TerminalCursorShape::Bar:
            painter.fillRect(cx, y, 2, m_cellHeight, color);
            break;
    }
}
