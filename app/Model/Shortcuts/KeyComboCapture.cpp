// KeyCombo::fromEvent: the combination of a key press (see KeyCombo.hpp).
#include <QKeyEvent>

#include "Model/Shortcuts/KeyCombo.hpp"
#include "Platform/KeyComboCharacters.hpp"
#include "Platform/Keyboard.hpp"

namespace {

// The named keys by Qt's key code. Qt reports Shift+Tab as Backtab; keypad Enter is Enter.
std::optional<KeyCombo::SpecialKey> specialKeyOf(int qtKey) {
    using Special = KeyCombo::SpecialKey;
    // Return and keypad Enter both become returnKey, and Tab and Backtab both become tab.
    // Backspace becomes deleteKey while Delete becomes forwardDelete. Any other code returns none,
    // so `fromEvent` goes on to function keys and text.
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return Special::returnKey;
        case Qt::Key_Backspace:
            return Special::deleteKey;
        case Qt::Key_Delete:
            return Special::forwardDelete;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return Special::tab;
        case Qt::Key_Escape:
            return Special::escape;
        case Qt::Key_Space:
            return Special::space;
        case Qt::Key_Left:
            return Special::left;
        case Qt::Key_Right:
            return Special::right;
        case Qt::Key_Up:
            return Special::up;
        case Qt::Key_Down:
            return Special::down;
        case Qt::Key_Home:
            return Special::home;
        case Qt::Key_End:
            return Special::end;
        case Qt::Key_PageUp:
            return Special::pageUp;
        case Qt::Key_PageDown:
            return Special::pageDown;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<KeyCombo> KeyCombo::fromEvent(const QKeyEvent& event, const Keyboard* keyboard) {
    // Converted once up front, so every branch below carries the same modifiers.
    qint64 modifiers = modifiersFromQt(event.modifiers());
    const int qtKey = event.key();
    if (const std::optional<SpecialKey> key = specialKeyOf(qtKey)) {
        // `specialKeyOf` folds Backtab into tab, so Shift is ORed back in; this changes nothing
        // when the event already reports Shift.
        if (qtKey == Qt::Key_Backtab) {
            modifiers |= shift;
        }
        return special(*key, modifiers);
    }
    // Function keys are checked before text. Their text comes from the key code and is used as it
    // is, not lowercased.
    if (const std::optional<QString> text = keycharacters::functionKeyText(qtKey)) {
        return character(*text, modifiers);
    }
    // With a keyboard, the text is what the key types without modifiers; without one, it comes
    // from the Qt key code alone.
    const QString text =
        keyboard ? keyboard->unmodifiedText(event) : keycharacters::textOfQtKey(qtKey);
    // A key with no text, or with a control character in its text, makes no combination, and the
    // caller gets none.
    if (text.isEmpty() || keycharacters::hasControlCharacter(text)) {
        return std::nullopt;
    }
    // Lowercased so that "A" and "a" give one combination; Shift stays in the modifiers.
    return character(text.toLower(), modifiers);
}
