/*
 * Handles the session terminal's keys, pastes and drops before `TerminalView` sees them. Each key
 * press is first looked up in the user's key map, and any bytes it gives go straight to the
 * program. During shortcut override, the Alt access key of a shown menu is left to the window's
 * menu bar. Pastes and drops both go through `dropped`, which turns clipboard or drag data into
 * files or one PNG image for `onDrop`. Plain text still takes the base class's paste.
 */
#include "Views/Terminal/PivraTerminalView.hpp"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>

#include <algorithm>

PivraTerminalView::PivraTerminalView(QWidget* parent) : TerminalView(parent) {
    setAcceptDrops(true);
    // Alt composes nothing on Linux (AltGr does): Alt with a key the menus leave alone reaches the
    // program as Escape and the key, as in every Linux terminal, and never as the bare key.
    setOptionAsMeta(true);
}

bool PivraTerminalView::event(QEvent* event) {
    // Not taken here, the key reaches the menu bar's shortcut.
    if (event->type() == QEvent::ShortcutOverride && opensMenu(*static_cast<QKeyEvent*>(event)))
        return QWidget::event(event);
    return TerminalView::event(event);
}

bool PivraTerminalView::opensMenu(const QKeyEvent& event) const {
    // Alt must be the only modifier, apart from the keypad flag, so Alt+Shift+F or Ctrl+Alt+F
    // never opens a menu.
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return false;
    // Only a menu bar that is a direct child of the window counts, and a hidden one opens nothing.
    const auto* bar = window()->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar || !bar->isVisible())
        return false;
    // The user's key map wins here too: a combination given bytes of its own sends them.
    const TerminalKeymap::KeyPress press =
        m_keymap.keyPress(event, m_keyboard, m_optionKey, hasMarkedText());
    // If the key map treats this Alt as Meta, or gives the combination bytes, the press stays the
    // program's.
    if (press.altIsMeta || press.bytes)
        return false;
    // The press is rebuilt as Alt plus the bare key so it can be compared with the mnemonic Qt
    // reads from a menu title: "&File" gives Alt+F.
    const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(event.key())));
    const QList<QAction*> menus = bar->actions();
    // Hidden or disabled menus are skipped, so their access keys still reach the program.
    return std::any_of(menus.cbegin(), menus.cend(), [&](const QAction* menu) {
        return menu->isVisible() && menu->isEnabled() &&
               QKeySequence::mnemonic(menu->text()) == pressed;
    });
}

void PivraTerminalView::keyPressEvent(QKeyEvent* event) {
    // The key map wins over everything, except while an input method composes.
    const TerminalKeymap::KeyPress press =
        m_keymap.keyPress(*event, m_keyboard, m_optionKey, hasMarkedText());
    // Mapped bytes bypass TerminalView's own key handling. The view jumps to the bottom first so
    // the user sees where they land.
    if (press.bytes) {
        scrollToBottom();
        send(*press.bytes);
        return;
    }
    TerminalView::keyPressEvent(event);
}

void PivraTerminalView::insertPasted(const QString& text) {
    sendPaste(text);
}

void PivraTerminalView::clearCommand() {
    // These sequences are fed into the view's own screen, so only the local display is cleared.
    // The program learns of it only through the Control-L sent last.
    feed("\x1b[H\x1b[2J\x1b[3J");
    if (onClearScrollback)
        onClearScrollback();
    send("\x0c");
}

PivraTerminalView* PivraTerminalView::containing(QWidget* widget) {
    // Checks the widget itself first, then each parent up to the top-level window.
    for (; widget; widget = widget->parentWidget())
        if (auto* view = qobject_cast<PivraTerminalView*>(widget))
            return view;
    return nullptr;
}

void PivraTerminalView::paste() {
    const QMimeData* mime = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    // Plain text, not the text form Qt makes of file addresses.
    const bool plainText = mime && (mime->hasFormat(QStringLiteral("text/plain")) ||
                                    mime->hasFormat(QStringLiteral("text/plain;charset=utf-8")));
    // A plain-text form that is empty falls through to files and images.
    if (plainText && !mime->text().isEmpty()) {
        TerminalView::paste();
        return;
    }
    if (const auto value = dropped(mime)) {
        if (onDrop)
            onDrop(*value);
        return;
    }
    // Neither usable text nor files nor an image: the base paste decides what, if anything, to
    // insert.
    TerminalView::paste();
}

std::optional<PivraTerminalView::Dropped> PivraTerminalView::dropped(const QMimeData* mime) {
    if (!mime)
        return std::nullopt;
    QList<QUrl> files;
    // Non-local URLs are skipped. When none is local, the data is tried as an image next.
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile())
            files << url;
    }
    if (!files.isEmpty())
        return Dropped{Dropped::Kind::Files, files, {}};
    // PNG bytes are passed on undecoded. An empty payload falls through to the generic image
    // check.
    if (mime->hasFormat(QStringLiteral("image/png"))) {
        const QByteArray png = mime->data(QStringLiteral("image/png"));
        if (!png.isEmpty())
            return Dropped{Dropped::Kind::Image, {}, png};
    }
    if (mime->hasImage()) {
        const QImage image = qvariant_cast<QImage>(mime->imageData());
        QByteArray png;
        QBuffer buffer(&png);
        // Any other image Qt can decode is re-encoded to PNG in memory. A null image or a failed
        // encode gives nothing.
        if (!image.isNull() && buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"))
            return Dropped{Dropped::Kind::Image, {}, png};
    }
    return std::nullopt;
}

void PivraTerminalView::dragEnterEvent(QDragEnterEvent* event) {
    // The drag is accepted as a copy only when `dropped` would yield something, so data the view
    // cannot use is refused from the start.
    if (dropped(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void PivraTerminalView::dragMoveEvent(QDragMoveEvent* event) {
    if (dropped(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void PivraTerminalView::dropEvent(QDropEvent* event) {
    const auto value = dropped(event->mimeData());
    if (!value) {
        event->ignore();
        return;
    }
    // Focus moves to this terminal so typing after a drop goes to this session.
    setFocus(Qt::OtherFocusReason);
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (onDrop)
        onDrop(*value);
}
