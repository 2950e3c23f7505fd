// TerminalView: feeding, painting and the cursor. Keys and the mouse are in
// TerminalViewInput.cpp, scrolling in TerminalViewScrolling.cpp.
#include "Views/Terminal/TerminalView.hpp"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <utility>

#include "Model/Terminal/TerminalInput.hpp"
#include "Views/Terminal/TerminalAccessible.hpp"
#include "Views/Terminal/TerminalFindBar.hpp"

namespace {

constexpr int kInitialRows = 24;
constexpr int kInitialCols = 80;
constexpr int kDefaultScrollback = 10000;
constexpr int kBlinkInterval = 530;

// Scales 0..255 to 0..65535: 255 * 257 is 65535, written "ffff", and 0 is padded to "0000".
QByteArray hexComponent(int value) {
    // xterm answers colour queries with four hex digits per component.
    return QByteArray::number(value * 257, 16).rightJustified(4, '0');
}

}  // namespace

TerminalView::TerminalView(QWidget* parent)
    : QWidget(parent),
      m_screen(kInitialRows, kInitialCols, kDefaultScrollback),
      m_scrollBar(new QScrollBar(Qt::Vertical, this)),
      m_findBar(new TerminalFindBar(this)),
      m_gapNote(new QLabel(this)),
      m_inputNotice(new QLabel(this)) {
    // The accessibility hooks are installed before the listener is set.
    TerminalAccessible::install();
    m_screen.setListener(this);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // `paintEvent` fills every pixel (rows plus the margin right of and below the grid), so Qt
    // need not clear the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setCursor(Qt::IBeamCursor);
    m_scrollBar->setCursor(Qt::ArrowCursor);
    m_scrollBar->setAccessibleName(tr("Terminal Scroll Bar"));
    m_findBar->setCursor(Qt::ArrowCursor);
    m_gapNote->setFrameShape(QFrame::StyledPanel);
    m_gapNote->setAutoFillBackground(true);
    m_gapNote->setMargin(4);
    m_gapNote->setForegroundRole(QPalette::PlaceholderText);
    m_gapNote->hide();
    m_inputNotice->setObjectName(QStringLiteral("terminalInputNotice"));
    m_inputNotice->setFrameShape(QFrame::StyledPanel);
    m_inputNotice->setAutoFillBackground(true);
    m_inputNotice->setMargin(4);
    m_inputNotice->setCursor(Qt::ArrowCursor);
    m_inputNotice->hide();

    m_frameTimer.setSingleShot(true);
    connect(&m_frameTimer, &QTimer::timeout, this, &TerminalView::frame);
    m_sinceFrame.start();
    m_blinkTimer.setInterval(kBlinkInterval);
    // Only the cursor's row is repainted; adding `m_scrollOffset` turns its screen row into a view
    // row.
    connect(&m_blinkTimer, &QTimer::timeout, this, [this] {
        m_blinkOn = !m_blinkOn;
        update(rowRect(m_screen.cursor().row + m_scrollOffset));
    });
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        // The bar's maximum is the bottom, i.e. offset 0. The guard ignores values that
        // `syncScrollBar` sets itself.
        if (!m_syncingScrollBar)
            setScrollOffset(m_scrollBar->maximum() - value);
    });
    connect(m_findBar, &TerminalFindBar::findRequested, this, &TerminalView::find);
    connect(m_findBar, &TerminalFindBar::closed, this, [this] { setFocus(); });
    syncScrollBar();
    (void)m_accessibleText.update(m_screen);
    m_announcedCaret = m_accessibleText.caret();
    m_listening = QAccessible::isActive();
    QAccessible::installActivationObserver(this);
}

TerminalView::~TerminalView() {
    QAccessible::removeActivationObserver(this);
    // After this the screen's hooks no longer reach the view being destroyed.
    m_screen.setListener(nullptr);
}

void TerminalView::feed(const QByteArray& bytes, Feed kind) {
    // While set, the listener hooks (replies, colour queries, clipboard writes, bell) stay silent,
    // so replayed bytes never answer the program or ring again.
    m_replaying = kind == Feed::Replay;
    m_screen.feed(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    const bool replay = m_replaying;
    m_replaying = false;
    // A replay comes in several pieces: it is drawn once, after the last.
    if (m_screen.hasDamage()) {
        if (replay) {
            m_replayUnannounced = true;
            // Restarting the zero-length timer for each piece defers the frame until the pieces
            // stop arriving within one turn of the event loop.
            m_frameTimer.start(0);
        } else {
            scheduleFrame();
        }
    }
}

void TerminalView::resetTerminal() {
    m_gapNote->hide();
    m_screen.reset();
    m_accessibleText.screenWasReset();
    // The next frame's announcement is treated as a replay, so the new screen is not spoken as
    // fresh output.
    m_replayUnannounced = true;
    m_selection.clear();
    m_scrollOffset = 0;
    m_preedit.clear();
    syncScrollBar();
    restartBlink();
    update();
    announceLater();
}

void TerminalView::restartAfterGap(const QByteArray& snapshot, const QString& note) {
    TerminalStyle faint;
    faint.flags = TerminalStyle::Faint;
    m_screen.restartAfterGap(note.toStdString(), faint);
    m_gapNote->setText(note);
    m_gapNote->adjustSize();
    placeGapNote();
    m_gapNote->show();
    m_gapNote->raise();
    // The frame that follows keeps a reader of the scrollback at their place and drops a
    // selection of rows the snapshot redraws.
    feed(snapshot, Feed::Replay);
}

void TerminalView::setInputNotice(const QString& notice) {
    if (notice == m_inputNotice->text())
        return;
    m_inputNotice->setText(notice);
    // A non-empty notice also blocks input: `takesInput` is true only while the notice text is
    // empty.
    m_inputNotice->setVisible(!notice.isEmpty());
    if (!notice.isEmpty()) {
        m_inputNotice->adjustSize();
        placeInputNotice();
        m_inputNotice->raise();
    }
    setAccessibleDescription(notice);
}

bool TerminalView::takesInput() const {
    return m_inputNotice->text().isEmpty();
}

void TerminalView::clearScrollback() {
    m_screen.clearScrollback();
    m_scrollOffset = 0;
    syncScrollBar();
    update();
    announceLater();
}

void TerminalView::clearCommand() {
    clearScrollback();
}

void TerminalView::send(const QByteArray& bytes) {
    // Bytes are dropped while the input notice is shown.
    if (bytes.isEmpty() || !takesInput())
        return;
    // The user has seen where the output went on and acts on it.
    m_gapNote->hide();
    emit sendBytes(bytes);
}

void TerminalView::sendPaste(const QString& text) {
    QByteArray bytes = text.toUtf8();
    if (bracketedPasteMode()) {
        // The end marker is removed from the pasted text so that only the one appended closes the
        // bracket.
        bytes.replace("\x1b[201~", "");
        bytes = "\x1b[200~" + bytes + "\x1b[201~";
    }
    scrollToBottom();
    send(bytes);
}

void TerminalView::paste() {
    QString text = QApplication::clipboard()->text(QClipboard::Clipboard);
    if (text.isEmpty())
        return;
    // CRLF is folded first, so "a\r\nb" becomes "a\rb" rather than "a\r\rb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    sendPaste(text);
}

void TerminalView::copy() {
    const QString text = selectedText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void TerminalView::setTerminalFont(const QFont& font) {
    m_renderer.setFont(font);
    // A new font may change the cell size and thus the number of rows and columns that fit.
    updateGridSize();
    update();
}

void TerminalView::setTerminalPalette(const TerminalPalette& palette) {
    m_renderer.setPalette(palette);
    update();
}

void TerminalView::setCursorStyle(TerminalCursorShape shape, bool blink) {
    m_cursorShape = shape;
    m_cursorBlink = blink;
    restartBlink();
    update(rowRect(m_screen.cursor().row + m_scrollOffset));
}

void TerminalView::setScrollbackLines(int lines) {
    m_screen.setScrollbackLimit(lines);
    // The scrollback may have shrunk below the current reading position.
    m_scrollOffset = std::min(m_scrollOffset, m_screen.scrollbackSize());
    syncScrollBar();
    update();
    announceLater();
}

QSize TerminalView::sizeForGrid(int cols, int rows) const {
    // The scroll bar's width is added, so the grid itself gets `cols` full cells.
    return {cols * m_renderer.cellWidth() + m_scrollBar->sizeHint().width(),
            rows * m_renderer.cellHeight()};
}

QSize TerminalView::sizeHint() const {
    return sizeForGrid(kInitialCols, kInitialRows);
}

QSize TerminalView::minimumSizeHint() const {
    return sizeForGrid(10, 3);
}

// --- Listener --------------------------------------------------------------------------------

void TerminalView::reply(std::string_view bytes) {
    // Answers are also withheld while device queries are turned off.
    if (!m_replaying && m_answersDeviceQueries)
        emit sendBytes(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

void TerminalView::colorQuery(int slot, int index, std::string_view terminator) {
    if (m_replaying)
        return;
    const TerminalPalette& palette = m_renderer.palette();
    QColor color;
    QByteArray head = "\x1b]" + QByteArray::number(slot) + ';';
    // Slot 4 reads the indexed palette and echoes the index; 10 reads the foreground, 11 the
    // background and any other slot the cursor colour. A foreground of white answers "ESC ] 10 ;
    // rgb:ffff/ffff/ffff" followed by the query's own terminator.
    if (slot == 4) {
        color = palette.indexed(index);
        head += QByteArray::number(index) + ';';
    } else {
        color = slot == 10 ? palette.foreground : slot == 11 ? palette.background : palette.cursor;
    }
    // Slots above 12, except 4, get no answer.
    if (slot != 4 && slot > 12)
        return;
    const QByteArray answer =
        head + "rgb:" + hexComponent(color.red()) + '/' + hexComponent(color.green()) + '/' +
        hexComponent(color.blue()) +
        QByteArray(terminator.data(), static_cast<qsizetype>(terminator.size()));
    emit sendBytes(answer);
}

void TerminalView::clipboardWrite(std::string_view base64) {
    if (m_replaying)
        return;
    const auto decoded = QByteArray::fromBase64Encoding(
        QByteArray(base64.data(), static_cast<qsizetype>(base64.size())),
        QByteArray::AbortOnBase64DecodingErrors);
    if (decoded)
        emit clipboardWriteRequested(*decoded);
}

void TerminalView::bell() {
    if (!m_replaying)
        emit bellRang();
}

// --- Painting ---------------------------------------------------------------------------------

void TerminalView::scheduleFrame() {
    // A frame already pending covers this change too.
    if (m_frameTimer.isActive())
        return;
    // A change after a quiet spell is drawn at once (the echo of a typed key is on screen as
    // soon as it arrives); a stream of them once per frame of the screen.
    const qint64 since = m_sinceFrame.elapsed();
    // With a 16 ms interval, a change 20 ms after the last frame is drawn now; one 5 ms after
    // waits 11 ms.
    if (since >= m_frameInterval) {
        frame();
        return;
    }
    m_frameTimer.start(static_cast<int>(std::max<qint64>(0, m_frameInterval - since)));
}

void TerminalView::frame() {
    m_sinceFrame.restart();
    // 60 Hz gives 16 ms and 144 Hz gives 6; the result is kept within 4..50 ms, and below 20 Hz
    // the previous interval stays.
    if (QScreen* s = QWidget::screen(); s && s->refreshRate() >= 20)
        m_frameInterval = std::clamp(static_cast<int>(1000 / s->refreshRate()), 4, 50);
    const int scrolled = m_screen.takeScrolledLines();
    const std::vector<uint8_t> damage = m_screen.takeDamage();
    bool whole = false;
    // Reading 10 lines up while 3 lines scroll off gives offset 13, clamped to the scrollback size
    // because the oldest lines may have been dropped at the limit.
    if (m_scrollOffset > 0 && scrolled != 0) {
        // Someone reading the scrollback keeps their place while output goes on below.
        m_scrollOffset = std::clamp(m_scrollOffset + scrolled, 0, m_screen.scrollbackSize());
        whole = true;
    }
    if (!m_selection.isEmpty()) {
        for (int row = 0; row < static_cast<int>(damage.size()); ++row) {
            const int64_t id = m_screen.lineId(row);
            // The selection is held in line ids, so each damaged row's id is compared with its
            // range.
            if (damage[static_cast<size_t>(row)] && id >= m_selection.from().line &&
                id <= m_selection.to().line) {
                m_selection.clear();  // the selected text changed under it
                whole = true;
                break;
            }
        }
    }
    syncScrollBar();
    restartBlink();
    // Painted at once: this is already paced to the screen's refresh, and an update would wait
    // for the window system's next turn (5 ms more for every echo of a typed key).
    QRegion region;
    if (whole) {
        region = QRegion(rect());
    } else {
        for (int row = 0; row < static_cast<int>(damage.size()); ++row) {
            // Rows pushed below the view by the scroll offset are not on screen and are skipped.
            if (damage[static_cast<size_t>(row)] && row + m_scrollOffset < m_screen.rows())
                region += rowRect(row + m_scrollOffset);
        }
    }
    if (!region.isEmpty() && isVisible())
        repaint(region);
    // Announced after painting, from the same damage flags.
    announceText(damage);
}

void TerminalView::accessibilityActiveChanged(bool active) {
    m_listening = active;
    if (!active)
        return;
    (void)m_accessibleText.update(m_screen);
    m_announcedCaret = m_accessibleText.caret();
}

const TerminalAccessibleText& TerminalView::accessibleText() {
    // While nothing listens, the text is not kept current per frame, so it is brought up to date
    // when asked for.
    if (!m_listening)
        (void)m_accessibleText.update(m_screen);
    return m_accessibleText;
}

void TerminalView::announceLater() {
    // A zero-length frame carries the announcement; nothing is started when no one listens or a
    // frame is already pending.
    if (m_listening && !m_frameTimer.isActive())
        m_frameTimer.start(0);
}

void TerminalView::announceText(const std::vector<uint8_t>& changedRows) {
    // The replay flag is consumed even when no one listens, so it cannot apply to a later,
    // unrelated frame.
    const bool replay = std::exchange(m_replayUnannounced, false);
    if (!m_listening)
        return;
    // Only what changed, so that a screen reader speaks a typed character or the lines a scroll
    // brought in, not the screen again. A replay (selecting a session, attaching again) brings
    // back what was there before: a reader hears at most the screen a sighted user sees appear,
    // never the whole kept output again.
    QList<TerminalTextChange> changes = m_accessibleText.update(m_screen, changedRows);
    if (replay)
        changes = m_accessibleText.asShown(m_screen, std::move(changes));
    for (const TerminalTextChange& change : std::as_const(changes)) {
        // No removed text is an insertion, no inserted text a removal, and both together an
        // update.
        if (change.removed.isEmpty()) {
            QAccessibleTextInsertEvent inserted(this, change.position, change.inserted);
            TerminalAccessible::announce(&inserted);
        } else if (change.inserted.isEmpty()) {
            QAccessibleTextRemoveEvent removed(this, change.position, change.removed);
            TerminalAccessible::announce(&removed);
        } else {
            QAccessibleTextUpdateEvent update(this, change.position, change.removed,
                                              change.inserted);
            TerminalAccessible::announce(&update);
        }
    }
    // A caret event is sent only when the caret moved.
    if (m_accessibleText.caret() != m_announcedCaret) {
        m_announcedCaret = m_accessibleText.caret();
        QAccessibleTextCursorEvent moved(this, m_announcedCaret);
        TerminalAccessible::announce(&moved);
    }
}

QRect TerminalView::rowRect(int viewRow) const {
    return {0, viewRow * m_renderer.cellHeight(), gridWidth(), m_renderer.cellHeight()};
}

int TerminalView::gridWidth() const {
    // The scroll bar's width is left out only while the bar is shown.
    return width() - (m_scrollBar->isHidden() ? 0 : m_scrollBar->sizeHint().width());
}

void TerminalView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const int cellHeight = m_renderer.cellHeight();
    const QRect area = event->rect();
    const TerminalCursor cursor = m_screen.cursor();
    // The blink's off phase hides the cursor only while focused, and the cursor is hidden while an
    // input method composes text.
    const bool drawCursor =
        cursor.visible && (!cursorBlinks() || m_blinkOn || !hasFocus()) && m_preedit.isEmpty();
    TerminalRow row;
    const int first = std::max(0, area.top() / cellHeight);
    const int last = std::min(m_screen.rows() - 1, area.bottom() / cellHeight);
    for (int viewRow = first; viewRow <= last; ++viewRow) {
        // View row 0 with an offset of 5 reads index -5, the fifth newest scrollback line.
        const int index = viewRow - m_scrollOffset;
        m_screen.line(index, row);
        TerminalRowDecorations decorations;
        const auto selected = m_selection.columns(m_screen.lineId(index), m_screen.cols());
        decorations.selectionStart = selected.first;
        decorations.selectionEnd = selected.second;
        if (drawCursor && index == cursor.row) {
            decorations.cursorCol = cursor.col;
            decorations.cursorShape = cursorShape();
            decorations.focused = hasFocus();
        }
        m_renderer.paintRow(painter, 0, viewRow * cellHeight, row, decorations);
    }
    // The margin right of and below the grid.
    const QColor base =
        m_screen.reverseVideo() ? m_renderer.palette().foreground : m_renderer.palette().background;
    const int gridRight = m_screen.cols() * m_renderer.cellWidth();
    const int gridBottom = m_screen.rows() * cellHeight;
    painter.fillRect(QRect(gridRight, 0, gridWidth() - gridRight, height()).intersected(area),
                     base);
    painter.fillRect(QRect(0, gridBottom, gridRight, height() - gridBottom).intersected(area),
                     base);
    // The composed text is drawn only when the cursor's row is in view.
    if (!m_preedit.isEmpty() && m_scrollOffset + cursor.row < m_screen.rows()) {
        // Text an input method is composing, underlined at the cursor.
        const QRect at(cursor.col * m_renderer.cellWidth(),
                       (cursor.row + m_scrollOffset) * cellHeight,
                       QFontMetrics(m_renderer.font()).horizontalAdvance(m_preedit), cellHeight);
        painter.fillRect(at, base);
        painter.setPen(m_renderer.palette().foreground);
        QFont font = m_renderer.font();
        font.setUnderline(true);
        painter.setFont(font);
        painter.drawText(at, Qt::AlignLeft | Qt::AlignVCenter, m_preedit);
    }
    painter.end();
    emit framePainted();
}

void TerminalView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int bar = m_scrollBar->sizeHint().width();
    // The scroll bar is placed first, since `gridWidth` and the widgets placed after it depend on
    // its width.
    m_scrollBar->setGeometry(width() - bar, 0, bar, height());
    const QSize findSize = m_findBar->sizeHint();
    m_findBar->setGeometry(std::max(0, gridWidth() - findSize.width() - 8), 4,
                           std::min(findSize.width(), width()), findSize.height());
    placeGapNote();
    placeInputNotice();
    updateGridSize();
}

// Centred at the top of the rows.
void TerminalView::placeGapNote() {
    const QSize size = m_gapNote->sizeHint();
    m_gapNote->setGeometry(std::max(0, (gridWidth() - size.width()) / 2), 4,
                           std::min(size.width(), gridWidth()), size.height());
}

// Centred at the bottom of the rows, where the program's prompt mostly is.
void TerminalView::placeInputNotice() {
    const QSize size = m_inputNotice->sizeHint();
    const int width = std::min(size.width(), gridWidth());
    m_inputNotice->setGeometry(std::max(0, (gridWidth() - width) / 2),
                               std::max(0, height() - size.height() - 4), width, size.height());
}

void TerminalView::updateGridSize() {
    // At least one row and column are asked for; the screen clamps further to its own limits.
    const int cols = std::max(1, gridWidth() / m_renderer.cellWidth());
    const int rowCount = std::max(1, height() / m_renderer.cellHeight());
    if (cols == m_screen.cols() && rowCount == m_screen.rows())
        return;
    const int oldCols = m_screen.cols();
    const int oldRows = m_screen.rows();
    m_screen.resize(rowCount, cols);
    m_scrollOffset = std::min(m_scrollOffset, m_screen.scrollbackSize());
    (void)m_screen.takeScrolledLines();
    syncScrollBar();
    update();
    announceLater();
    // The screen's clamping can leave its size unchanged even when the widget asked for another,
    // in which case nothing is emitted.
    if (m_screen.cols() != oldCols || m_screen.rows() != oldRows)
        emit terminalSizeChanged(m_screen.cols(), m_screen.rows());
}

TerminalCursorShape TerminalView::cursorShape() const {
    // A shape or blink the program set through its modes takes precedence over the configured one.
    return m_screen.modes().cursorShape.value_or(m_cursorShape);
}

bool TerminalView::cursorBlinks() const {
    return m_screen.modes().cursorBlink.value_or(m_cursorBlink);
}

void TerminalView::restartBlink() {
    // The cursor shows at once after any restart; the timer runs only with focus, so an unfocused
    // cursor stays steady.
    m_blinkOn = true;
    if (cursorBlinks() && hasFocus())
        m_blinkTimer.start();
    else
        m_blinkTimer.stop();
}

void TerminalView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // With focus reporting on, the program is told of the change through `send`, so a shown input
    // notice withholds it.
    if (m_screen.modes().focusReporting)
        send(TerminalInput::focusReport(true));
    restartBlink();
    update(rowRect(m_screen.cursor().row + m_scrollOffset));
}

void TerminalView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (m_screen.modes().focusReporting)
        send(TerminalInput::focusReport(false));
    restartBlink();
    update(rowRect(m_screen.cursor().row + m_scrollOffset));
}
