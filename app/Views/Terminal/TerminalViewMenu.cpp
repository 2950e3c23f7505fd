// TerminalView: the selection commands and the context menu.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>

#include "Model/Terminal/TerminalSearch.hpp"
#include "Views/Components/MenuText.hpp"
#include "Views/Terminal/TerminalView.hpp"

namespace {

// The menu shows the keys the view itself answers, in the desktop's words for them.
QString withKey(const QString& title, const QKeySequence& key) {
    // Only the label carries the key, after a tab so the menu sets it in its shortcut column; the
    // action gets no shortcut of its own.
    return title + QLatin1Char('\t') + key.toString(QKeySequence::NativeText);
}

}  // namespace

void TerminalView::selectCells(TerminalPoint from, TerminalPoint to) {
    m_selection.set(from, to);
    update();
}

void TerminalView::selectAll() {
    // From column 0 of the oldest scrollback line to column cols() of the last row: with 100 lines
    // of scrollback on a 24×80 screen, that is line -100 to row 23, column 80.
    selectCells({m_screen.lineId(-m_screen.scrollbackSize()), 0},
                {m_screen.lineId(m_screen.rows() - 1), m_screen.cols()});
    // Where the platform has a primary selection, select-all fills it too; elsewhere the clipboard
    // is left alone.
    QClipboard* clipboard = QApplication::clipboard();
    if (clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void TerminalView::clearSelection() {
    m_selection.clear();
    update();
}

// Builds a new menu, owned by the view, on each call; its enabled states and link items reflect
// the screen and clipboard at this moment.
QMenu* TerminalView::contextMenu(const QPoint& position) {
    auto* menu = new QMenu(this);
    menu->setAccessibleName(tr("Terminal Menu"));
    const auto link = TerminalSearch::linkAt(m_screen, pointAt(position, false));
    if (link) {
        menu->addAction(tr("Open Link"), this,
                        [this, url = link->url] { emit linkActivated(url); });
        menu->addAction(tr("Copy Link"), this,
                        [url = link->url] { QApplication::clipboard()->setText(url); });
        menu->addSeparator();
    }
    QAction* copyAction =
        menu->addAction(withKey(tr("Copy"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)), this,
                        &TerminalView::copy);
    copyAction->setEnabled(!m_selection.isEmpty());
    QAction* pasteAction =
        menu->addAction(withKey(tr("Paste"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)), this,
                        &TerminalView::paste);
    // Paste is enabled only while the clipboard holds text.
    pasteAction->setEnabled(!QApplication::clipboard()->text().isEmpty());
    menu->addAction(tr("Select All"), this, &TerminalView::selectAll);
    menu->addSeparator();
    menu->addAction(withKey(tr("Find…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)), this,
                    &TerminalView::openFindBar);
    menu->addAction(tr("Clear Scrollback"), this, &TerminalView::clearCommand);
    return menu;
}

void TerminalView::contextMenuEvent(QContextMenuEvent* event) {
    // A program that takes the mouse got the right button already.
    if (event->reason() == QContextMenuEvent::Mouse &&
        m_screen.modes().mouseTracking != MouseTracking::Off &&
        !event->modifiers().testFlag(Qt::ShiftModifier))
        return;
    // Opened from the keyboard, the menu appears below the text cursor's rectangle instead of at
    // the mouse.
    const QPoint at = event->reason() == QContextMenuEvent::Mouse
                          ? event->pos()
                          : inputMethodQuery(Qt::ImCursorRectangle).toRect().bottomLeft();
    QMenu* menu = contextMenu(at);
    // Each event builds a fresh menu, so it frees itself once closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    MenuText::markMnemonics(menu);
    menu->popup(mapToGlobal(at));
}
