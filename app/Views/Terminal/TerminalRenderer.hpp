// Paints rows of terminal cells with QPainter: backgrounds, text in the four faces of the font
// (regular, bold, italic, bold italic), faint and concealed text, underlines (single, double,
// curly), strikethrough, reverse video, the selection and the cursor in its three shapes.
//
// Cells sit on a fixed grid: the cell is as wide as the font's "M" and as high as its line. Runs
// of characters that the font draws one cell wide go out as one text each (the font's letter
// spacing is set so its advance matches the grid exactly); anything else (wide characters, emoji,
// glyphs from fallback fonts) is drawn alone, clipped to its cells. Whether a character fits the
// grid is measured once per face and cached.
//
// GUI thread (it measures fonts).
#pragma once

#include <QFont>
#include <QFontMetricsF>

#include <array>
#include <optional>
#include <unordered_map>

#include "Model/Terminal/TerminalCell.hpp"
#include "Model/Terminal/TerminalPalette.hpp"

class QPainter;

// What a row shows besides its cells.
struct TerminalRowDecorations {
    // Selected columns [selectionStart, selectionEnd); none when start >= end.
    int selectionStart = 0;
    int selectionEnd = 0;
    // The cursor's column when the cursor is to be drawn on this row.
    std::optional<int> cursorCol;
    TerminalCursorShape cursorShape = TerminalCursorShape::Block;
    // Without focus a block cursor is drawn hollow.
    bool focused = true;
};

class TerminalRenderer {
  public:
    TerminalRenderer();

    void setFont(const QFont& font);
    const QFont& font() const { return m_faces[0].font; }
    void setPalette(const TerminalPalette& palette) { m_palette = palette; }
    const TerminalPalette& palette() const { return m_palette; }
    // DECSCNM: default text and background trade places.
    void setReverseVideo(bool reverse) { m_reverseVideo = reverse; }

    int cellWidth() const { return m_cellWidth; }
    int cellHeight() const { return m_cellHeight; }

    // Paints `row` with its top-left corner at (x, y), `columns` cells wide.
    void paintRow(QPainter& painter, int x, int y, const TerminalRow& row,
                  const TerminalRowDecorations& decorations) const;

  private:
    struct Face {
        QFont font;
        std::optional<QFontMetricsF> metrics;
        std::array<int8_t, 128> asciiFits{};  // 0 unknown, 1 fits, -1 does not
        mutable std::unordered_map<char32_t, bool> fits;
    };
    struct CellLook {
        QColor fg;
        QColor bg;
        int face = 0;  // bit 0 bold, bit 1 italic
        int underline = 0;
        bool strike = false;
        bool concealed = false;
    };

    CellLook lookOf(const TerminalCell& cell, bool selected) const;
    bool fitsGrid(int face, char32_t c) const;
    void paintBackgrounds(QPainter& painter, int x, int y, const TerminalRow& row,
                          const TerminalRowDecorations& decorations) const;
    void paintTexts(QPainter& painter, int x, int y, const TerminalRow& row,
                    const TerminalRowDecorations& decorations, int skipCol) const;
    void paintDecorationLines(QPainter& painter, int x, int y, int cells,
                              const CellLook& look) const;
    void paintCursor(QPainter& painter, int x, int y, const TerminalRow& row,
                     const TerminalRowDecorations& decorations) const;
    void paintCellText(QPainter& painter, int x, int y, const TerminalCell& cell,
                       const CellLook& look) const;

    std::array<Face, 4> m_faces;
    TerminalPalette m_palette;
    bool m_reverseVideo = false;
    int m_cellWidth = 8;
    int m_cellHeight = 16;
    int m_ascent = 12;
    qreal m_advance = 8;
};
