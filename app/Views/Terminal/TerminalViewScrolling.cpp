// TerminalView: the view's place in the scrollback, the scroll bar and the wheel.
#include <QScrollBar>
#include <QWheelEvent>

#include "Model/Terminal/TerminalInput.hpp"
#include "Views/Terminal/TerminalView.hpp"

namespace {

// Lines per wheel notch, both for scrolling the view and for the number of arrow-key presses sent.
constexpr int kLinesPerNotch = 3;

}  // namespace

void TerminalView::scrollToBottom() {
    setScrollOffset(0);
}

void TerminalView::scrollBy(int lines) {
    setScrollOffset(m_scrollOffset + lines);
}

// The offset counts lines up from the live screen: 0 is the bottom, scrollbackSize() the oldest
// line; with 50 lines of scrollback, 70 becomes 50 and -3 becomes 0.
void TerminalView::setScrollOffset(int offset) {
    // The place chosen now holds for the output seen so far.
    (void)m_screen.takeScrolledLines();
    offset = std::clamp(offset, 0, m_screen.scrollbackSize());
    if (offset == m_scrollOffset)
        return;
    m_scrollOffset = offset;
    syncScrollBar();
    update();
}

void TerminalView::syncScrollBar() {
    // The flag is up only while the bar is set from here.
    m_syncingScrollBar = true;
    const int maximum = m_screen.scrollbackSize();
    m_scrollBar->setRange(0, maximum);
    m_scrollBar->setPageStep(m_screen.rows());
    // The bar runs the other way, 0 at the oldest line: with 200 lines of scrollback, offset 0
    // sets it to 200, the bottom.
    m_scrollBar->setValue(maximum - m_scrollOffset);
    m_syncingScrollBar = false;
}

void TerminalView::wheelEvent(QWheelEvent* event) {
    // Qt reports 120 units per wheel notch; the rest carries over, so two 60-unit events make one
    // notch, and -200 gives -1 notch with -80 kept.
    m_wheelRemainder += event->angleDelta().y();
    const int notches = m_wheelRemainder / 120;
    m_wheelRemainder %= 120;
    // Accepted even with no whole notch, so the event does not reach the parent.
    event->accept();
    if (notches == 0)
        return;
    const TerminalModes& modes = m_screen.modes();
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    if (modes.mouseTracking != MouseTracking::Off && !shift) {
        TerminalInput::MouseReport report;
        report.event =
            notches > 0 ? TerminalInput::MouseEvent::WheelUp : TerminalInput::MouseEvent::WheelDown;
        // Clamped so a point in the margin past the last whole cell still reports the last column
        // or row.
        report.col = std::clamp(static_cast<int>(event->position().x() / cellSize().width()), 0,
                                columns() - 1);
        report.row = std::clamp(static_cast<int>(event->position().y() / cellSize().height()), 0,
                                rows() - 1);
        report.modifiers = TerminalInput::modifiersFromQt(event->modifiers());
        for (int i = 0; i < std::abs(notches); ++i)
            send(TerminalInput::encodeMouse(report, modes));
        return;
    }
    if (m_screen.alternateScreen() && !shift) {
        // Full-screen programs without mouse reports scroll with the arrow keys.
        TerminalInput::KeyPress press;
        press.key = notches > 0 ? Qt::Key_Up : Qt::Key_Down;
        const QByteArray arrow = TerminalInput::encodeKey(press, modes);
        send(arrow.repeated(std::abs(notches) * kLinesPerNotch));
        return;
    }
    // Two notches up go back 6 lines.
    scrollBy(notches * kLinesPerNotch);
}
