// TerminalView: keys, input methods, the mouse (selection, links, reports to the program) and
// the find bar.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>

#include "Model/Terminal/TerminalInput.hpp"
#include "Views/Terminal/TerminalFindBar.hpp"
#include "Views/Terminal/TerminalView.hpp"

namespace {

// Both bits together: the tests below compare against this mask, so Ctrl+Shift+Alt still counts as
// holding Ctrl+Shift in `event`, but not in `handleViewKey`, which needs the modifiers to be
// exactly these two.
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// The keypad flag is dropped so that a key pressed on the keypad compares like the same key
// elsewhere: keypad PageUp with Shift still equals Qt::ShiftModifier.
Qt::KeyboardModifiers plainModifiers(const QInputEvent* event) {
    return event->modifiers() & ~Qt::KeypadModifier;
}

// Line breaks become CR, as Return sends. CRLF is folded first: doing LF first would turn "\r\n"
// into "\r\r", two Returns. For example "a\r\nb\nc" becomes "a\rb\rc".
QString pasteable(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return text;
}

}  // namespace

// Accepting ShortcutOverride makes Qt deliver the key as a KeyPress to this widget instead of
// firing a shortcut.
bool TerminalView::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // The terminal takes every key, so Ctrl+C and friends reach the program; Ctrl+Shift
        // combinations stay with the window's commands (and the view's own copy and paste), and
        // so does every key of a command of the window: the keys its menus show work here too.
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+C has no Shift, so it is accepted here and reaches keyPressEvent for the program.
        // Ctrl+Shift+C and any window command's key are left to Qt's shortcut handling.
        if ((plainModifiers(key) & kCtrlShift) != kCtrlShift && !isWindowKey(*key)) {
            event->accept();
            return true;
        }
    }
    // A command's key that came back unused (its command is off just now) is not the program's.
    if (event->type() == QEvent::KeyPress && isWindowKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

// Candidate sequences are compared whole with each shortcut of each action. Disabled actions count
// too, so a command's key never falls through to the program.
bool TerminalView::isWindowKey(const QKeyEvent& key) const {
    const Qt::KeyboardModifiers modifiers = plainModifiers(&key);
    QList<QKeySequence> pressed{QKeySequence(QKeyCombination(modifiers, Qt::Key(key.key())))};
    // A character typed with Shift ("+" on many layouts) also stands for itself without it.
    const QString text = key.text();
    // Shortcuts store letters in upper case, hence toUpper. The extra candidate lets a shortcut
    // written with the shifted character match the key pressed with Shift.
    if (modifiers.testFlag(Qt::ShiftModifier) && text.size() == 1 && text.at(0).isPrint())
        pressed << QKeySequence(QKeyCombination(modifiers & ~Qt::ShiftModifier,
                                                Qt::Key(text.at(0).toUpper().unicode())));
    for (const QAction* action : window()->actions()) {
        for (const QKeySequence& shortcut : action->shortcuts())
            if (pressed.contains(shortcut))
                return true;
    }
    return false;
}

// Returning false keeps Tab and Backtab from moving focus, so they arrive in keyPressEvent.
bool TerminalView::focusNextPrevChild(bool /*next*/) {
    return false;  // Tab belongs to the program
}

// Returns true only for a key the view used itself. Any other Ctrl+Shift key returns false and is
// encoded for the program like any key.
bool TerminalView::handleViewKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = plainModifiers(event);
    const int key = event->key();
    if (modifiers == kCtrlShift) {
        switch (key) {
            case Qt::Key_C:
                copy();
                return true;
            case Qt::Key_V:
                paste();
                return true;
            case Qt::Key_F:
                openFindBar();
                return true;
            default:
                return false;
        }
    }
    if (modifiers == Qt::ShiftModifier) {
        switch (key) {
            case Qt::Key_Insert:
                paste();
                return true;
            case Qt::Key_PageUp:
                // One row less than a page keeps a line of overlap. The max keeps it at least 1 on
                // a one-row terminal; on 24 rows it scrolls 23. Positive values go back into the
                // scrollback.
                scrollBy(std::max(1, rows() - 1));
                return true;
            case Qt::Key_PageDown:
                scrollBy(-std::max(1, rows() - 1));
                return true;
            default:
                return false;
        }
    }
    return false;
}

// The raw modifiers go to TerminalInput, so the keypad flag survives for `press.keypad`.
void TerminalView::keyPressEvent(QKeyEvent* event) {
    if (handleViewKey(event))
        return;
    TerminalInput::KeyPress press;
    press.key = event->key();
    press.text = event->text();
    press.modifiers = TerminalInput::modifiersFromQt(event->modifiers());
    press.keypad = event->modifiers().testFlag(Qt::KeypadModifier);
    press.meta = m_optionAsMeta && (press.modifiers & TerminalInput::Option) != 0;
    const QByteArray bytes = TerminalInput::encodeKey(press, m_screen.modes());
    // A key with no encoding is passed on to QWidget, so ancestors may still handle it.
    if (bytes.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Typing jumps back to the live screen and restarts the blink so the cursor shows while keys
    // go out.
    scrollToBottom();
    restartBlink();
    send(bytes);
}

// Committed text goes out as UTF-8. Only the cursor's row is repainted, since the preedit stays
// there; `cursor.row + m_scrollOffset` turns the screen row into a view row.
void TerminalView::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty()) {
        scrollToBottom();
        send(event->commitString().toUtf8());
    }
    m_preedit = event->preeditString();
    update(rowRect(m_screen.cursor().row + m_scrollOffset));
    event->accept();
}

QVariant TerminalView::inputMethodQuery(Qt::InputMethodQuery query) const {
    const TerminalCursor cursor = m_screen.cursor();
    switch (query) {
        case Qt::ImEnabled:
            return true;
        // The cursor's cell in view pixels: col 3, row 2, offset 0 and 8x16 cells give (24, 32, 8,
        // 16).
        case Qt::ImCursorRectangle:
            return QRect(cursor.col * m_renderer.cellWidth(),
                         (cursor.row + m_scrollOffset) * m_renderer.cellHeight(),
                         m_renderer.cellWidth(), m_renderer.cellHeight());
        case Qt::ImFont:
            return m_renderer.font();
        default:
            return QWidget::inputMethodQuery(query);
    }
}

// --- Mouse -----------------------------------------------------------------------------------

TerminalPoint TerminalView::pointAt(const QPointF& position, bool boundary) const {
    // With `boundary` the nearest gap between cells is taken, so col may equal columns() (after
    // the last cell); otherwise the containing cell. With 8-pixel cells, x=13 gives 2 as a
    // boundary and 1 as a cell.
    const qreal x = position.x() / m_renderer.cellWidth();
    const int col = boundary ? qRound(x) : static_cast<int>(x);
    // The row is clamped, so a drag above or below the view lands on the first or last visible
    // row. Subtracting the offset gives a screen-relative index, negative in the scrollback.
    const int viewRow =
        std::clamp(static_cast<int>(position.y() / m_renderer.cellHeight()), 0, rows() - 1);
    return {m_screen.lineId(viewRow - m_scrollOffset),
            std::clamp(col, 0, boundary ? columns() : columns() - 1)};
}

// Holding Shift keeps the mouse with the view even while the program tracks it, so the user can
// still select.
bool TerminalView::reportsMouse(const QMouseEvent* event) const {
    return m_screen.modes().mouseTracking != MouseTracking::Off &&
           !event->modifiers().testFlag(Qt::ShiftModifier);
}

void TerminalView::reportMouse(QMouseEvent* event, int kind) {
    TerminalInput::MouseReport report;
    report.event = static_cast<TerminalInput::MouseEvent>(kind);
    // Motion carries no button of its own: it falls to the default and reuses the button of the
    // last reported press, or 3 after a release. Unknown buttons do the same.
    const Qt::MouseButton button =
        report.event == TerminalInput::MouseEvent::Motion ? Qt::NoButton : event->button();
    switch (button) {
        case Qt::LeftButton:
            report.button = 0;
            break;
        case Qt::MiddleButton:
            report.button = 1;
            break;
        case Qt::RightButton:
            report.button = 2;
            break;
        default:
            report.button = m_lastReportButton;
            break;
    }
    const QPointF position = event->position();
    // Cells are view cells, clamped to the grid, whatever the scroll offset.
    report.col =
        std::clamp(static_cast<int>(position.x() / m_renderer.cellWidth()), 0, columns() - 1);
    report.row =
        std::clamp(static_cast<int>(position.y() / m_renderer.cellHeight()), 0, rows() - 1);
    report.modifiers = TerminalInput::modifiersFromQt(event->modifiers());
    // Motion within the cell last reported is not sent again.
    if (report.event == TerminalInput::MouseEvent::Motion) {
        if (QPoint(report.col, report.row) == m_lastReportCell)
            return;
    }
    m_lastReportCell = QPoint(report.col, report.row);
    if (report.event == TerminalInput::MouseEvent::Press)
        m_lastReportButton = report.button;
    else if (report.event == TerminalInput::MouseEvent::Release)
        m_lastReportButton = 3;
    scrollToBottom();
    send(TerminalInput::encodeMouse(report, m_screen.modes()));
}

void TerminalView::selectAt(QMouseEvent* event, TerminalSelection::Unit unit) {
    const bool character = unit == TerminalSelection::Unit::Character;
    const TerminalPoint point = pointAt(event->position(), character);
    // Shift-click extends the current selection only for character clicks; double and triple
    // clicks always start anew.
    if (character && event->modifiers().testFlag(Qt::ShiftModifier) && !m_selection.isEmpty())
        m_selection.extend(m_screen, point);
    else
        m_selection.start(m_screen, point, unit);
    m_selecting = true;
    update();
}

// Order matters. Ctrl+click on a link opens it even while the program tracks the mouse. Then
// reporting, then a middle-click paste of the primary selection. Only the left button selects.
void TerminalView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton && plainModifiers(event) == Qt::ControlModifier) {
        if (const auto link = TerminalSearch::linkAt(m_screen, pointAt(event->position(), false))) {
            emit linkActivated(link->url);
            return;
        }
    }
    if (reportsMouse(event)) {
        reportMouse(event, static_cast<int>(TerminalInput::MouseEvent::Press));
        return;
    }
    if (event->button() == Qt::MiddleButton) {
        const QString text = QApplication::clipboard()->text(QClipboard::Selection);
        if (!text.isEmpty())
            sendPaste(pasteable(text));
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // A press counts as another click within the double-click interval and under 6 pixels of
    // travel. The count cycles 1, 2, 3, 1 (3 % 3 + 1 = 1), choosing character, word and line.
    const bool again = m_lastClick.isValid() &&
                       m_lastClick.elapsed() < QApplication::doubleClickInterval() &&
                       (event->position() - m_lastClickPosition).manhattanLength() < 6;
    m_clickCount = again ? m_clickCount % 3 + 1 : 1;
    m_lastClick.start();
    m_lastClickPosition = event->position();
    const TerminalSelection::Unit units[] = {TerminalSelection::Unit::Character,
                                             TerminalSelection::Unit::Word,
                                             TerminalSelection::Unit::Line};
    selectAt(event, units[m_clickCount - 1]);
}

// Qt sends this instead of the second press. Non-left, reported and Ctrl clicks are handled as
// ordinary presses.
void TerminalView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || reportsMouse(event) ||
        plainModifiers(event) == Qt::ControlModifier) {
        mousePressEvent(event);
        return;
    }
    // The second click of a double click comes as this event alone: it selects a word.
    m_clickCount = 2;
    m_lastClick.start();
    m_lastClickPosition = event->position();
    selectAt(event, TerminalSelection::Unit::Word);
}

void TerminalView::mouseMoveEvent(QMouseEvent* event) {
    // A selection begun with Shift while the program tracks the mouse keeps extending instead of
    // reporting.
    if (reportsMouse(event) && !m_selecting) {
        reportMouse(event, static_cast<int>(TerminalInput::MouseEvent::Motion));
        return;
    }
    if (m_selecting && event->buttons().testFlag(Qt::LeftButton)) {
        // Dragging past the top or bottom scrolls.
        if (event->position().y() < 0)
            scrollBy(1);
        else if (event->position().y() > height())
            scrollBy(-1);
        // Only character selections use boundary points; word and line selections take whole
        // cells.
        m_selection.extend(m_screen, pointAt(event->position(), m_clickCount == 1));
        update();
        return;
    }
    const bool overLink = plainModifiers(event) == Qt::ControlModifier &&
                          TerminalSearch::linkAt(m_screen, pointAt(event->position(), false));
    setCursor(overLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

void TerminalView::mouseReleaseEvent(QMouseEvent* event) {
    // The release that ends a drag is not reported to the program.
    if (m_selecting) {
        finishSelection();
        return;
    }
    if (reportsMouse(event))
        reportMouse(event, static_cast<int>(TerminalInput::MouseEvent::Release));
}

void TerminalView::finishSelection() {
    m_selecting = false;
    // A click without a drag leaves an empty selection, which is cleared. Otherwise the text goes
    // to the primary selection where the clipboard has one.
    if (m_selection.isEmpty()) {
        m_selection.clear();
        update();
        return;
    }
    QClipboard* clipboard = QApplication::clipboard();
    if (clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

// --- Find ------------------------------------------------------------------------------------

void TerminalView::openFindBar() {
    m_findBar->open();
}

void TerminalView::find(const QString& text, bool backwards) {
    // Without a selection the search starts at the row just past the bottom of the screen. With
    // one, a backward search starts at its start and a forward search at its end, so repeated
    // finds step from match to match.
    TerminalPoint from{m_screen.lineId(rows()), 0};
    if (!m_selection.isEmpty())
        from = backwards ? m_selection.from() : m_selection.to();
    const auto match = TerminalSearch::find(m_screen, text, from, backwards);
    m_findBar->setResult(match.has_value());
    if (!match) {
        m_selection.clear();
        update();
        return;
    }
    m_selection.set(match->first, match->second);
    const int64_t index = m_screen.indexOfId(match->first.line);
    // `index` is screen-relative, negative in the scrollback; its view row is index + offset. Off
    // the view, the match is centred: with 24 rows and index -100, the offset becomes 112 and the
    // match sits on view row 12.
    if (index + m_scrollOffset < 0 || index + m_scrollOffset >= rows())
        setScrollOffset(static_cast<int>(rows() / 2 - index));
    update();
}
