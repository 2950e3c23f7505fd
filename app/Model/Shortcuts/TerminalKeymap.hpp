// The terminal keymap: the key combinations whose bytes the session terminal sends in place of
// the key (the terminal commands and the custom shortcuts, built by ShortcutSettings), and the
// terminal view's reading of one key press against it, with the user's choice of which Alt keys
// keep a menu's letter for the program (`AppSettings::terminalOptionKey`).
//
// The terminal view holds a copy of the keymap (replaced whenever the settings change) and a
// pointer to the app's Keyboard. A plain value; GUI thread (key events arrive there).
#pragma once

#include <QByteArray>
#include <QHash>

#include <optional>

#include "Model/Shortcuts/KeyCombo.hpp"

class Keyboard;
class QKeyEvent;
// Which Alt keys keep a menu's letter for the program; a setting of AppSettings. With an Alt key
// that does not, Alt and a menu's letter open the menu (MenuLetters: with either Alt key); every
// other Alt combination sends Escape and the key all the same.
enum class TerminalOptionKey { MenuLetters, Left, Right, Both };

class TerminalKeymap {
  public:
    struct KeyPress {
        // The combination of the press; none when the key is no shortcut key, or while an input
        // method composes.
        std::optional<KeyCombo> combo;
        // What to send in place of the key; none: the key goes to the terminal's own encoding.
        std::optional<QByteArray> bytes;
        // Whether the Alt key held is the program's even with a menu's letter, by the user's
        // `TerminalOptionKey` and the Alt keys held; false without Alt.
        bool altIsMeta = false;
    };

    void insert(const KeyCombo& combo, const QByteArray& bytes) { m_bytes.insert(combo, bytes); }
    std::optional<QByteArray> bytes(const KeyCombo& combo) const;
    const QHash<KeyCombo, QByteArray>& entries() const { return m_bytes; }
    qsizetype size() const { return m_bytes.size(); }

    // Reads a key press. While an input method composes (`composing`), the keymap is skipped
    // and the key goes through; the Alt choice is read all the same. `keyboard` may be null
    // (characters from Qt's key codes; Alt counts as the left one).
    KeyPress keyPress(const QKeyEvent& event, const Keyboard* keyboard, TerminalOptionKey metaAlt,
                      bool composing = false) const;

    friend bool operator==(const TerminalKeymap&, const TerminalKeymap&) = default;

  private:
    QHash<KeyCombo, QByteArray> m_bytes;
};
