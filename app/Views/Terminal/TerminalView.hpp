// A terminal-emulator widget: it shows a `TerminalScreen` fed with a program's output and turns
// the user's keys, mouse, pastes and size into bytes for that program.
//
// It owns the screen model, the painting (`TerminalRenderer`), the selection with copy
// (Ctrl+Shift+C, the primary selection on release, middle-click pastes it) and paste
// (Ctrl+Shift+V, Shift+Insert; bracketed when the program asked), scrolling through the
// scrollback (wheel, scroll bar, Shift+PageUp/PageDown), the bell, a find bar (Ctrl+Shift+F),
// links opened with Ctrl+click (http, https and mailto only), and a context menu with these
// commands. Assistive technology reads it as a terminal whose text is its scrollback and screen
// (`TerminalAccessible`). Every other key goes to the
// program, except Ctrl+Shift combinations and the keys of the actions added to the view's window
// (`QWidget::addAction`, as the menu commands are): the window's commands take those, and a
// command's key never reaches the program. It leaves to its owner where bytes go (`sendBytes`),
// what a size change does, and opening links and the clipboard writes programs ask for.
//
// Output fed as a replay (a snapshot and what waited behind it) draws like any output, but the
// emulator's answers to queries, bells and clipboard writes in it are dropped: they answered or
// rang once already, when the output was new.
//
// Only rows that changed are painted, and painting follows the screen's refresh: output that
// comes faster is drawn once per frame. GUI thread.
#pragma once

#include <QAccessible>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include "Model/Terminal/TerminalScreen.hpp"
#include "Model/Terminal/TerminalSearch.hpp"
#include "Model/Terminal/TerminalSelection.hpp"
#include "Views/Terminal/TerminalAccessibleText.hpp"
#include "Views/Terminal/TerminalRenderer.hpp"

class QLabel;
class QMenu;
class QScrollBar;
class TerminalFindBar;

class TerminalView : public QWidget,
                     private TerminalScreen::Listener,
                     private QAccessible::ActivationObserver {
    Q_OBJECT

  public:
    enum class Feed { Live, Replay };

    explicit TerminalView(QWidget* parent = nullptr);
    ~TerminalView() override;

    // Output of the program.
    void feed(const QByteArray& bytes, Feed kind = Feed::Live);
    // A fresh terminal of the same size: screen, scrollback, modes and selection gone.
    void resetTerminal();
    // Output goes on from `snapshot` (bytes that redraw a fresh terminal, fed as a replay) after
    // a stretch of it that never came: what the view showed stays in the scrollback with `note`,
    // drawn faint, as the line where output is missing (TerminalScreen::restartAfterGap). That
    // line lies above the rows the user looks at, so `note` also shows over the top of the rows
    // until the user next types (`gapNote`).
    void restartAfterGap(const QByteArray& snapshot, const QString& note);
    // The note over the rows that says output was skipped (hidden when there is none).
    const QLabel& gapNote() const { return *m_gapNote; }
    // While the program cannot take input, `notice` says why (empty once it can again): what the
    // user types, pastes or clicks for the program then is dropped, never kept to arrive later
    // unseen. The notice shows over the bottom of the rows and is the view's accessible
    // description. The view's own keys (copy, scrolling, find, the window's commands) still work.
    void setInputNotice(const QString& notice);
    const QLabel& inputNotice() const { return *m_inputNotice; }
    bool takesInput() const;
    void clearScrollback();
    // The Clear Scrollback command of the context menu (the owner may do more than the view).
    virtual void clearCommand();

    // Sends bytes as if typed (they come out of `sendBytes`).
    void send(const QByteArray& bytes);
    // Sends text as one paste: with the bracketed-paste markers when the program turned the mode
    // on (an end marker inside the text is taken out, so the text cannot end the paste early).
    void sendPaste(const QString& text);
    // The Paste command: the clipboard's text, line breaks sent as Return.
    virtual void paste();
    void copy();

    void setTerminalFont(const QFont& font);
    QFont terminalFont() const { return m_renderer.font(); }
    void setTerminalPalette(const TerminalPalette& palette);
    const TerminalPalette& terminalPalette() const { return m_renderer.palette(); }
    // The cursor a program gets until it asks for another (and after a reset).
    void setCursorStyle(TerminalCursorShape shape, bool blink);
    void setScrollbackLines(int lines);
    // Whether Alt acts as Meta (an ESC before the key) for the next key press.
    void setOptionAsMeta(bool on) { m_optionAsMeta = on; }
    bool optionAsMeta() const { return m_optionAsMeta; }
    // Whether the emulator's own answers (device attributes, cursor reports) reach the program
    // for live output. Colour queries, which only the view can answer, are always answered.
    void setAnswersDeviceQueries(bool on) { m_answersDeviceQueries = on; }

    int columns() const { return m_screen.cols(); }
    int rows() const { return m_screen.rows(); }
    const TerminalScreen& screen() const { return m_screen; }
    bool bracketedPasteMode() const { return m_screen.modes().bracketedPaste; }
    // An input method is composing text.
    bool hasMarkedText() const { return !m_preedit.isEmpty(); }
    QString selectedText() const { return m_selection.text(m_screen); }
    const TerminalSelection& selection() const { return m_selection; }
    // Selects the cells [from, to); the whole scrollback and screen.
    void selectCells(TerminalPoint from, TerminalPoint to);
    void selectAll();
    void clearSelection();
    // The context menu for a click at `position` (Open Link when a link lies there); the caller
    // owns it.
    QMenu* contextMenu(const QPoint& position);
    int scrollOffset() const { return m_scrollOffset; }
    void scrollToBottom();
    void scrollBy(int lines);
    void openFindBar();
    QSize cellSize() const { return {m_renderer.cellWidth(), m_renderer.cellHeight()}; }
    // What assistive technology reads (`TerminalAccessible`). While one listens it is what it was
    // last told, one frame behind the screen at most; otherwise it is brought up to the screen
    // first.
    const TerminalAccessibleText& accessibleText();
    // Output came in that is not painted yet.
    bool hasPendingFrame() const { return m_frameTimer.isActive() || m_screen.hasDamage(); }
    // The size a grid of `cols` x `rows` cells needs, with the scroll bar.
    QSize sizeForGrid(int cols, int rows) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  signals:
    // Keystrokes, pastes and answers to the program's queries.
    void sendBytes(const QByteArray& bytes);
    void terminalSizeChanged(int cols, int rows);
    // OSC 52: the program put this (base64-decoded) text on the clipboard.
    void clipboardWriteRequested(const QByteArray& bytes);
    void linkActivated(const QString& url);
    void bellRang();
    // A paint of the view has ended (tests and measurements of latency wait for it).
    void framePainted();

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    // TerminalScreen::Listener
    void reply(std::string_view bytes) override;
    void colorQuery(int slot, int index, std::string_view terminator) override;
    void clipboardWrite(std::string_view base64) override;
    void bell() override;

    // Painting (TerminalView.cpp).
    void scheduleFrame();
    void frame();
    QRect rowRect(int viewRow) const;
    int gridWidth() const;
    void updateGridSize();
    void placeGapNote();
    void placeInputNotice();
    void restartBlink();
    TerminalCursorShape cursorShape() const;
    bool cursorBlinks() const;
    // Tells assistive technology what changed in the text and where the caret is; `changedRows`
    // are the screen rows painted as changed.
    void announceText(const std::vector<uint8_t>& changedRows);
    // The screen changed without output (reset, cleared, resized): told with the next frame.
    void announceLater();
    // A screen reader that starts listening has read nothing yet: what is shown then is what
    // later changes are told against, so that its first keystroke is not the whole screen.
    void accessibilityActiveChanged(bool active) override;

    // Keys and mouse (TerminalViewInput.cpp).
    bool handleViewKey(QKeyEvent* event);
    // The key is the shortcut of an action of the window (its `actions()`), enabled or not.
    bool isWindowKey(const QKeyEvent& key) const;
    bool reportsMouse(const QMouseEvent* event) const;
    void reportMouse(QMouseEvent* event, int kind);
    TerminalPoint pointAt(const QPointF& position, bool boundary) const;
    void selectAt(QMouseEvent* event, TerminalSelection::Unit unit);
    void finishSelection();
    void find(const QString& text, bool backwards);

    // Scrolling (TerminalViewScrolling.cpp).
    void setScrollOffset(int offset);
    void syncScrollBar();
    void wheelScroll(QWheelEvent* event);

    TerminalScreen m_screen;
    TerminalRenderer m_renderer;
    TerminalSelection m_selection;
    QScrollBar* m_scrollBar;
    TerminalFindBar* m_findBar;
    QLabel* m_gapNote;
    QLabel* m_inputNotice;
    int m_scrollOffset = 0;
    int m_wheelRemainder = 0;
    bool m_syncingScrollBar = false;

    QTimer m_frameTimer;
    QElapsedTimer m_sinceFrame;
    int m_frameInterval = 16;
    QTimer m_blinkTimer;
    bool m_blinkOn = true;
    TerminalCursorShape m_cursorShape = TerminalCursorShape::Block;
    bool m_cursorBlink = false;

    bool m_replaying = false;
    bool m_answersDeviceQueries = true;
    bool m_optionAsMeta = false;
    QString m_preedit;
    // The text and caret assistive technology was last told of, and whether one listens.
    TerminalAccessibleText m_accessibleText;
    int m_announcedCaret = -1;
    bool m_listening = false;
    // The next frame shows a replay of the session's output (`Feed::Replay`, a reset): it is told
    // as what the screen shows, not line by line from the start of the kept output.
    bool m_replayUnannounced = false;

    // Mouse state.
    bool m_selecting = false;
    int m_clickCount = 0;
    QElapsedTimer m_lastClick;
    QPointF m_lastClickPosition;
    int m_lastReportButton = 3;
    QPoint m_lastReportCell{-1, -1};
};
