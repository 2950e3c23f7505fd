// How the character of a key combination meets Qt's key codes: the key Qt shows and matches for a
// character, the characters of function keys, and the character of a Qt key code when an event
// carries nothing better. Shared by KeyCombo's display, menu equivalents and capture.
//
// Function keys F1 to F35 are the characters U+F704 to U+F726, as macOS reports them, so a
// stored shortcut on a function key means the same on every platform; they show as "F5".
// Pure functions; any thread.
#pragma once

#include <QString>
#include <Qt>

#include <optional>

namespace keycharacters {

// The Qt key of a text of exactly one code point (in Normalization Form C): a function key's
// key, else the code point upper-cased (Qt's keys for letters are the capitals). None for other
// texts and for control and format characters.
std::optional<Qt::Key> qtKeyOfText(const QString& text);
// The same for the first code point of `text`; none when `text` is empty.
std::optional<Qt::Key> qtKeyOfFirstCodePoint(const QString& text);
// The character of function key F1 ... F35; none for other keys.
std::optional<QString> functionKeyText(int qtKey);
// The character a Qt key code stands for, lower-cased: for events without a native key code
// (synthesised ones). Empty for Qt's named keys.
QString textOfQtKey(int qtKey);
// Whether any code point of `text` is a control (Cc) or format (Cf) character.
bool hasControlCharacter(const QString& text);

}  // namespace keycharacters
