// Key combinations whose bytes the session terminal sends in place of the key: the terminal
// commands of the shortcut settings (new line, word and line moves and deletions) and the user's
// text shortcuts. A combination is a key (one of the named keys, or the lower-cased character the
// key types without modifiers) with the keyboard model's four modifier bits.
//
// Until the shortcut settings fill it, `defaults()` holds the eight terminal commands with their
// default combinations (Linux: command is Ctrl, option is Alt). Plain value; GUI thread for
// `bytesFor` (it reads a key event).
#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <tuple>
#include <utility>

class QKeyEvent;

class TerminalKeymap {
  public:
    enum class SpecialKey {
        None,
        Return,
        Delete,
        ForwardDelete,
        Tab,
        Escape,
        Space,
        Left,
        Right,
        Up,
        Down,
        Home,
        End,
        PageUp,
        PageDown
    };
    struct Chord {
        SpecialKey special = SpecialKey::None;
        QString character;  // lower-case; empty for a special key
        uint8_t modifiers = 0;

        bool operator==(const Chord&) const = default;
        bool operator<(const Chord& other) const {
            return std::tie(special, character, modifiers) <
                   std::tie(other.special, other.character, other.modifiers);
        }
    };

    static TerminalKeymap defaults();

    void set(const Chord& chord, QByteArray bytes) { m_map[chord] = std::move(bytes); }
    bool isEmpty() const { return m_map.empty(); }
    // The chord of a key press; none for a key that cannot be one (no usable character).
    static std::optional<Chord> chordOf(const QKeyEvent& event);
    // The bytes mapped to the key press, if any.
    std::optional<QByteArray> bytesFor(const QKeyEvent& event) const;

    bool operator==(const TerminalKeymap&) const = default;

  private:
    std::map<Chord, QByteArray> m_map;
};
