// The scrolling rows of a patch, drawn by hand so that only what is on screen is laid out and
// painted: a 10,000-line patch costs the rows in view, not the rows in the file. Rows come from
// `PatchRowList`; line rows have one fixed height, gap rows another, and notes and the composer
// are real widgets placed between the rows at their own height.
//
// It draws the unified and split layouts with their number cells, kind and pick tints, gap rows,
// and the code cells' marked text (`PatchTextMarker`), each line's layout made once and kept until
// the colours change. A very long line is laid out only up to a bound, followed by a marker that
// says how many characters are left out (selecting and copying still take the whole line). It
// takes text selection by mouse (drag, double-click for a word, Shift to
// extend), copies it, and reports clicks on number cells and gap rows; what they do is the patch
// view's business. The keyboard has a line cursor (`PatchLineCursor`) drawn as a frame around its
// row while the canvas has focus: Up and Down move it (Page Up, Page Down, Home and End further),
// Left and Right change sides in the split layout, Shift extends a range, Return or Space opens a
// gap row or chooses the lines, and Escape drops the range. Screen readers hear it as the caret
// moving to the line's start in the text `PatchCanvasAccessible` offers, a range as its
// selection.
//
// GUI thread. The line list handed in must stay alive until the next `setContent`.
#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QPointer>
#include <QTextLayout>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Model/Diff/PatchLayout.hpp"
#include "Model/Diff/PatchSyntax.hpp"
#include "Model/Diff/PatchText.hpp"
#include "Views/Diff/PatchLineCursor.hpp"
#include "Views/Diff/PatchRowList.hpp"

class PatchCanvas : public QAbstractScrollArea {
    Q_OBJECT
  public:
    static constexpr int kNumberWidth = 40;  // the narrowest number column
    static constexpr int kCodePadding = 8;
    static constexpr int kCodeGap = 4;  // kept clear between a line number and its code
    static constexpr int kPickedMarkWidth = 3;
    static constexpr int kGapIndent = 48;

    explicit PatchCanvas(QWidget* parent = nullptr);
    ~PatchCanvas() override;

    // What to draw. `attachments` has one entry per row: the widget of a note or composer row,
    // null for the others; the canvas places them and the caller owns them.
    void setContent(const QList<PatchLine>* lines, std::vector<PatchDisplayRow> rows,
                    std::vector<QPointer<QWidget>> attachments, PatchLayout layout, bool pickable);
    // The lines' texts changed in place: every kept line layout is dropped.
    void forgetLayouts() {
        dropLayouts();
        m_text.reset(m_lines);
    }
    // The text laid out for line `line`, or empty when it has not been laid out.
    QString laidOutText(int line) const;
    // The formats (syntax colours, changed words) of line `line`'s layout; none when it has not
    // been laid out.
    QList<QTextLayout::FormatRange> laidOutFormats(int line) const;
    // The syntax colours to use, or null for none; held until the next call.
    void setSyntax(const PatchSyntaxMap* spans);
    void setPicked(std::optional<PickedLines> picked);

    const std::vector<PatchDisplayRow>& rows() const { return m_rows; }
    // The lowest and highest line ids on the rows within `margin` pixels above and below the
    // view (at least `minHeight` pixels of it, for a view not laid out yet); none without lines.
    std::optional<PatchLineWindow> linesInView(int margin, int minHeight) const;
    // The rectangle of row `index` in viewport coordinates.
    QRect rowRect(int index) const;
    int lineHeight() const { return m_lineHeight; }
    // The width of one number column: the largest line number's digits and a gap, at least
    // `kNumberWidth`.
    int numberWidth() const { return m_numberWidth; }
    QString selectedText() const;
    // Every patch line with its marker, one per line, in the patch's order: what screen readers
    // read (`PatchCanvasAccessible`), built from the lines a range covers when it is asked for.
    QString plainText() const { return m_text.text(0, -1); }
    const PatchText& accessibleText() const { return m_text; }
    void selectAll();
    const PatchLineCursor& lineCursor() const { return m_lineCursor; }
    // Puts the line cursor on line `line` (its range collapsed) and scrolls it into view.
    void setCursorLine(int line);
    // Takes the line cursor away (another file); the next keyboard focus places it anew.
    void resetLineCursor() { m_lineCursor.reset(); }
    // The same file's patch is parsed anew: the line cursor follows its line there (`find` gives
    // a line's new id, -1 when it is gone) and settles on the rows of the next `setContent`.
    void carryLineCursor(const std::function<int(int)>& find) {
        m_lineCursor.carry(find);
        m_settleCursor = true;
    }
    // Where the line cursor's line starts in `plainText()`, 0 without a cursor.
    int caretOffset() const;
    // Puts the line cursor on the line that holds `offset` of `plainText()`.
    void setCaretOffset(int offset);
    // The start and end in `plainText()` of the lines of the cursor's range, while Shift has
    // made one.
    std::optional<std::pair<int, int>> rangeOffsets() const;
    // How many line layouts are held: what has been laid out so far.
    int laidOutLines() const { return int(m_layouts.size()); }
    // The marker drawn after line `line`'s text, saying how much of it is left out; empty for a
    // line shown whole or not laid out.
    QString laidOutMarker(int line) const { return m_markers.value(line); }

  signals:
    void gapActivated(int first);
    void numberClicked(int lineId, bool extending);
    // Return or Space on the line cursor: the lines from `lower` to `upper`, both included.
    void linesChosen(int lower, int upper);
    // Other rows came into view (a scroll, a larger view).
    void viewMoved();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    enum class Region { None, Number, Code, Gap };
    struct Hit {
        int row = -1;
        int side = 0;  // 0: unified or left, 1: right
        Region region = Region::None;
        int line = -1;   // the line under the point, if any
        int offset = 0;  // UTF-16 offset in the line's shown text (code region)
    };
    struct TextPoint {
        int row = -1;
        int offset = 0;
        friend auto operator<=>(const TextPoint&, const TextPoint&) = default;
    };

    // Layout and geometry (PatchCanvas.cpp).
    void relayout();
    void updateScrollBars();
    void placeAttachments();
    int rowAtY(int contentY) const;
    int halfWidth() const;
    int codeLeft(int side) const;
    int codeRight(int side) const;
    QTextLayout& layoutFor(int line) const;
    void dropLayouts() const;
    int textExtent() const;

    // Painting (PatchCanvasPaint.cpp).
    void paintRow(QPainter& painter, int index, const QRect& rect) const;
    void paintUnified(QPainter& painter, int index, const QRect& rect) const;
    void paintSplit(QPainter& painter, int index, const QRect& rect) const;
    void paintSplitHunk(QPainter& painter, int index, const QRect& rect) const;
    void paintGap(QPainter& painter, const PatchDisplayRow& row, const QRect& rect) const;
    void paintNumber(QPainter& painter, const QRect& cell, std::optional<qint64> number) const;
    void paintCode(QPainter& painter, int index, int side, int line, const QRect& cell) const;
    QColor kindTint(int line) const;
    bool isPicked(int line) const;
    void paintPickedMark(QPainter& painter, const QRect& area) const;
    // The area of `side` of row `index` drawn in `rect` (all of it but for a side-by-side row).
    QRect sideArea(int index, const QRect& rect, int side) const;
    void paintExtending(QPainter& painter, int index, const QRect& rect) const;
    void paintLineCursor(QPainter& painter, int index, const QRect& rect, bool current) const;

    // Input and selection (PatchCanvasInput.cpp).
    Hit hitTest(const QPoint& pos) const;
    int lineAt(int row, int side) const;
    std::optional<std::pair<int, int>> selectionIn(int row, int side) const;
    void updateCursor(const Hit& hit);
    void autoScroll();
    void extendSelection(const QPoint& pos);

    // The line cursor (PatchCanvasInput.cpp).
    bool cursorKey(QKeyEvent* event);
    void ensureLineCursor();
    void lineCursorMoved();
    int lineOffset(int line) const;

    const QList<PatchLine>* m_lines = nullptr;
    std::vector<PatchDisplayRow> m_rows;
    std::vector<QPointer<QWidget>> m_attachments;
    std::vector<int> m_offsets;  // the top of each row in content coordinates, then the end
    PatchLayout m_layout = PatchLayout::Unified;
    bool m_pickable = false;
    const PatchSyntaxMap* m_syntax = nullptr;
    std::optional<PickedLines> m_picked;
    int m_lineHeight = 0;
    int m_gapHeight = 0;
    qreal m_charWidth = 0;
    int m_numberWidth = kNumberWidth;
    int m_maxColumns = 0;
    mutable QHash<int, std::shared_ptr<QTextLayout>> m_layouts;
    mutable QHash<int, QString> m_markers;  // of the laid-out lines that are cut
    PatchText m_text;

    int m_selectionSide = 0;
    int m_clickedSide = 0;  // of the side-by-side rows, the side of the last click
    TextPoint m_anchor;
    TextPoint m_cursor;
    bool m_selecting = false;
    QPoint m_lastMouse;
    QTimer m_autoScroll;
    PatchLineCursor m_lineCursor;
    bool m_settleCursor = false;
};
