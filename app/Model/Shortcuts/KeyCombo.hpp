// A key combination: a key, either the character it stands for or one of fourteen named keys,
// with modifier bits. It is what the shortcut settings store and compare, what the keyboard
// settings and tooltips show, what menu items get as key equivalents, and the key of the
// terminal keymap.
//
// The four modifier bits keep the raw values and the JSON of the stored settings on every
// platform (control 1, option 2, shift 4, command 8), so a stored value means the same
// everywhere. On Linux they stand for Qt's modifiers through one table, used by capture and by
// menu key equivalents alike: command is Ctrl, control is Super (Qt's Meta), option is Alt and
// shift is Shift. Other bits (only possible from stored JSON) are kept and take part in
// equality, but are neither shown nor given to menus.
//
// Capture from key events lives in KeyComboCapture.cpp. A plain value; any thread.
#pragma once

#include <QKeySequence>
#include <QString>
#include <Qt>

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>

class QKeyEvent;
class Keyboard;

class KeyCombo {
  public:
    // `returnKey` and `deleteKey` are "return" and "delete" (C++ keywords); the raw values are the
    // names without the suffix.
    enum class SpecialKey {
        returnKey,
        deleteKey,
        forwardDelete,
        tab,
        escape,
        space,
        left,
        right,
        up,
        down,
        home,
        end,
        pageUp,
        pageDown,
    };

    enum Modifier : qint64 { control = 1, option = 2, shift = 4, command = 8 };

    // A key known by its character. Captured and default texts are lower-case; stored ones are
    // taken as they are.
    static KeyCombo character(const QString& text, qint64 modifiers = 0);
    static KeyCombo special(SpecialKey key, qint64 modifiers = 0);

    // The combination of a key press: the named keys by Qt's key code (Return and keypad Enter
    // are `returnKey`, Backspace `deleteKey`, Shift+Tab's Backtab is `tab` with shift), function
    // keys by the characters macOS gives them (so stored values travel), any other key by the
    // character `keyboard` reads for it without modifiers, lower-cased. Caps Lock, Num Lock,
    // AltGr and the keypad flag are ignored. None when the key has no character or one with a
    // control or format character (a modifier key alone, Menu, ...): not a shortcut key.
    // `keyboard` may be null: the character then comes from Qt's key code.
    static std::optional<KeyCombo> fromEvent(const QKeyEvent& event, const Keyboard* keyboard);

    bool isSpecial() const { return m_special.has_value(); }
    // Only for a special key.
    SpecialKey specialKey() const { return *m_special; }
    // The character text as given; empty for a special key.
    const QString& text() const { return m_text; }
    qint64 modifiers() const { return m_modifiers; }
    bool has(Modifier modifier) const { return (m_modifiers & modifier) != 0; }

    // The combination as Qt writes it natively ("Ctrl+Shift+W", "Alt+Down", "Meta+Space"), for
    // the keyboard settings, tooltips and messages. A character Qt has no key for (several code
    // points, or none) shows upper-cased after the modifiers.
    QString display() const;
    // The menu key equivalent: the first character of the text (a space when there is none) or
    // the named key, with the mapped modifiers.
    QKeySequence keySequence() const;

    // The stored form: {"key": {"character": {"_0": text}} or {"special": {"_0": raw value}},
    // "modifiers": raw}.
    nlohmann::json toJson() const;
    // None for anything else: a missing member, a key with no or several members, an unknown
    // special key, a value of the wrong type. Texts are kept as stored, modifiers exactly.
    static std::optional<KeyCombo> fromJson(const nlohmann::json& json);

    // The one mapping between the four bits and Qt's modifiers (see above).
    static qint64 modifiersFromQt(Qt::KeyboardModifiers modifiers);
    static Qt::KeyboardModifiers qtModifiers(qint64 modifiers);

    static const std::array<SpecialKey, 14>& allSpecialKeys();
    static QString rawValue(SpecialKey key);
    static std::optional<SpecialKey> specialKeyFromRawValue(const QString& raw);
    // The name of a special key as combinations show it ("Return", "Space", "PgDown").
    static QString symbol(SpecialKey key);
    static Qt::Key qtKey(SpecialKey key);

    // Equal keys (special keys by case, texts under Unicode canonical equivalence) and equal
    // modifier raw values.
    friend bool operator==(const KeyCombo& a, const KeyCombo& b);
    friend size_t qHash(const KeyCombo& combo, size_t seed);

  private:
    KeyCombo(std::optional<SpecialKey> special, QString text, qint64 modifiers);
    // The Qt key of the key, if Qt has one.
    std::optional<Qt::Key> qtKeyOfKey() const;

    std::optional<SpecialKey> m_special;
    QString m_text;
    QString m_canonical;  // m_text in Normalization Form C: what equality and hashing use
    qint64 m_modifiers = 0;
};

size_t qHash(const KeyCombo& combo, size_t seed = 0);
