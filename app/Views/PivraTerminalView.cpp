/*
 * A terminal view that adds three things to TerminalView: a key map whose bytes go out before
 * normal key handling, a choice of which Alt key acts as Meta, and handling of clipboard and drop
 * content that is not plain text. Key press and release events track which physical Alt key is
 * down, and losing focus clears both flags, so metaFor can decide Meta for each key event. Files
 * and images from a paste or a drop become a Dropped value in one function and are handed to the
 * onDrop callback; plain text goes to the base class.
 */
#include "Views/PivraTerminalView.hpp"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>

namespace {

// X keysyms of the two Alt keys (and the Meta keysyms some layouts put on them).
constexpr quint32 kAltL = 0xffe9;
constexpr quint32 kAltR = 0xffea;
constexpr quint32 kMetaL = 0xffe7;
constexpr quint32 kMetaR = 0xffe8;

// Matches the Alt or the Meta keysym of one side, so a layout that puts Meta on that key still
// counts.
bool isLeftAlt(const QKeyEvent& event) {
    return event.nativeVirtualKey() == kAltL || event.nativeVirtualKey() == kMetaL;
}

bool isRightAlt(const QKeyEvent& event) {
    return event.nativeVirtualKey() == kAltR || event.nativeVirtualKey() == kMetaR;
}

}  // namespace

PivraTerminalView::PivraTerminalView(QWidget* parent) : TerminalView(parent) {
    setAcceptDrops(true);
}

// Decides whether this key event should treat Alt as Meta under m_optionKey; without Alt held it
// is always false. Example: Right mode with only the left Alt down gives left = true and right =
// false, so the result is false.
bool PivraTerminalView::metaFor(const QKeyEvent& event) const {
    if (!event.modifiers().testFlag(Qt::AltModifier))
        return false;
    // An Alt held since before the view had focus was never seen: it counts as the left one.
    const bool left = m_leftAltDown || !m_rightAltDown;
    const bool right = m_rightAltDown;
    switch (m_optionKey) {
        case TerminalConfig::OptionKey::Off:
            return false;
        case TerminalConfig::OptionKey::Left:
            return left;
        case TerminalConfig::OptionKey::Right:
            return right;
        case TerminalConfig::OptionKey::Both:
            return true;
    }
    // Reached only with a value outside the four enumerators.
    return false;
}

// The Alt flags are updated first, so an Alt key's own press already counts when metaFor runs
// below.
void PivraTerminalView::keyPressEvent(QKeyEvent* event) {
    if (isLeftAlt(*event))
        m_leftAltDown = true;
    else if (isRightAlt(*event))
        m_rightAltDown = true;
    // The key map wins over everything, except while an input method composes.
    if (!hasMarkedText()) {
        // A mapped key skips the base handler entirely; the view scrolls to the bottom before the
        // bytes go out.
        if (const auto bytes = m_keymap.bytesFor(*event)) {
            scrollToBottom();
            send(*bytes);
            return;
        }
    }
    // Meta mode is set again for each key event, just before the base class handles it.
    setOptionAsMeta(metaFor(*event));
    TerminalView::keyPressEvent(event);
}

void PivraTerminalView::keyReleaseEvent(QKeyEvent* event) {
    if (isLeftAlt(*event))
        m_leftAltDown = false;
    else if (isRightAlt(*event))
        m_rightAltDown = false;
    TerminalView::keyReleaseEvent(event);
}

// A release that happens while another widget has focus never reaches this view, so both flags are
// cleared here instead of staying down.
void PivraTerminalView::focusOutEvent(QFocusEvent* event) {
    m_leftAltDown = false;
    m_rightAltDown = false;
    TerminalView::focusOutEvent(event);
}

void PivraTerminalView::insertPasted(const QString& text) {
    sendPaste(text);
}

// Order: the view's own content is fed first, then the onClearScrollback hook runs if one is set,
// and only then is the byte sent.
void PivraTerminalView::clearCommand() {
    feed("\x1b[H\x1b[2J\x1b[3J");
    if (onClearScrollback)
        onClearScrollback();
    send("\x0c");
}

// Three outcomes. A clipboard with non-empty plain text goes to the base paste. Otherwise files or
// an image go to onDrop, and nothing else happens even when onDrop is unset. Anything else falls
// back to the base paste.
void PivraTerminalView::paste() {
    const QMimeData* mime = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    // Plain text, not the text form Qt makes of file addresses.
    const bool plainText = mime && (mime->hasFormat(QStringLiteral("text/plain")) ||
                                    mime->hasFormat(QStringLiteral("text/plain;charset=utf-8")));
    if (plainText && !mime->text().isEmpty()) {
        TerminalView::paste();
        return;
    }
    if (const auto value = dropped(mime)) {
        if (onDrop)
            onDrop(*value);
        return;
    }
    TerminalView::paste();
}

// Checked in order: local-file URLs, then raw PNG bytes, then any image Qt can decode, encoded to
// PNG. Non-local URLs are skipped, so data holding only web links yields nothing from the first
// step.
std::optional<PivraTerminalView::Dropped> PivraTerminalView::dropped(const QMimeData* mime) {
    if (!mime)
        return std::nullopt;
    QList<QUrl> files;
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile())
            files << url;
    }
    if (!files.isEmpty())
        return Dropped{Dropped::Kind::Files, files, {}};
    if (mime->hasFormat(QStringLiteral("image/png"))) {
        const QByteArray png = mime->data(QStringLiteral("image/png"));
        if (!png.isEmpty())
            return Dropped{Dropped::Kind::Image, {}, png};
    }
    if (mime->hasImage()) {
        const QImage image = qvariant_cast<QImage>(mime->imageData());
        QByteArray png;
        QBuffer buffer(&png);
        // Every step has to succeed; a null image, a buffer that fails to open or a failed encode
        // falls through to nullopt.
        if (!image.isNull() && buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"))
            return Dropped{Dropped::Kind::Image, {}, png};
    }
    return std::nullopt;
}

// A drag is accepted, as a copy, only when dropped() would return a value for its data.
void PivraTerminalView::dragEnterEvent(QDragEnterEvent* event) {
    if (dropped(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// Checked again on every move with the same test as dragEnterEvent.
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
    // Focus moves to the view before onDrop runs, so typing after a drop lands here.
    setFocus(Qt::OtherFocusReason);
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (onDrop)
        onDrop(*value);
}
