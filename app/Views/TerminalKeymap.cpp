/*
 * Turns key presses into the byte strings the terminal sends in their place. chordOf reduces a
 * QKeyEvent to a Chord: a named key through specialOf, or else the key's lower-cased character,
 * plus TerminalInput's modifier bits. bytesFor looks that chord up in the map and gives nothing
 * when the map is empty, the key yields no chord, or the chord is unbound. defaults() builds the
 * eight initial special-key bindings.
 */
#include "Views/TerminalKeymap.hpp"

#include <QKeyEvent>
#include <QKeySequence>

#include "Views/Terminal/TerminalInput.hpp"

namespace {

using Special = TerminalKeymap::SpecialKey;

// Return and keypad Enter share one name, as do Tab and Backtab; Backspace is Delete and the
// Delete key is ForwardDelete; every other key gives None.
Special specialOf(int key) {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return Special::Return;
        case Qt::Key_Backspace:
            return Special::Delete;
        case Qt::Key_Delete:
            return Special::ForwardDelete;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return Special::Tab;
        case Qt::Key_Escape:
            return Special::Escape;
        case Qt::Key_Space:
            return Special::Space;
        case Qt::Key_Left:
            return Special::Left;
        case Qt::Key_Right:
            return Special::Right;
        case Qt::Key_Up:
            return Special::Up;
        case Qt::Key_Down:
            return Special::Down;
        case Qt::Key_Home:
            return Special::Home;
        case Qt::Key_End:
            return Special::End;
        case Qt::Key_PageUp:
            return Special::PageUp;
        case Qt::Key_PageDown:
            return Special::PageDown;
        default:
            return Special::None;
    }
}

}  // namespace

TerminalKeymap TerminalKeymap::defaults() {
    using namespace TerminalInput;
    TerminalKeymap map;
    auto special = [&](Special key, uint8_t modifiers, const char* bytes) {
        map.set(Chord{key, QString(), modifiers}, QByteArray(bytes));
    };
    special(Special::Return, Shift, "\x1b\r");
    special(Special::Delete, Option, "\x1b\x7f");
    // The literal is split so the hex escape stops after 1b; written as one, the letter after it
    // would be read as a further hex digit.
    special(Special::ForwardDelete, Option,
            "\x1b"
            "d");
    special(Special::Delete, Command, "\x15");
    special(Special::Left, Option,
            "\x1b"
            "b");
    special(Special::Right, Option,
            "\x1b"
            "f");
    special(Special::Left, Command, "\x01");
    special(Special::Right, Command, "\x05");
    return map;
}

std::optional<TerminalKeymap::Chord> TerminalKeymap::chordOf(const QKeyEvent& event) {
    Chord chord;
    chord.modifiers = TerminalInput::modifiersFromQt(event.modifiers());
    chord.special = specialOf(event.key());
    if (chord.special != Special::None)
        return chord;
    // The character of the key without modifiers; Qt names letter keys in upper case.
    const int key = event.key();
    // Codes from Key_Escape up are Qt's non-character keys, so only character keys go on.
    if (key == 0 || key >= Qt::Key_Escape || key == Qt::Key_unknown)
        return std::nullopt;
    const QString text = QKeySequence(key).toString(QKeySequence::PortableText).toLower();
    // size() counts UTF-16 units, so 2 still admits one character outside the Basic Multilingual
    // Plane; longer texts are key names.
    if (text.isEmpty() || text.size() > 2)
        return std::nullopt;
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return std::nullopt;
    }
    chord.character = text;
    return chord;
}

std::optional<QByteArray> TerminalKeymap::bytesFor(const QKeyEvent& event) const {
    if (m_map.empty())
        return std::nullopt;
    const auto chord = chordOf(event);
    if (!chord)
        return std::nullopt;
    // The match is exact on key, character and every modifier bit, so Shift+Return does not match
    // Ctrl+Shift+Return.
    const auto found = m_map.find(*chord);
    if (found == m_map.end())
        return std::nullopt;
    return found->second;
}
