// A custom shortcut: a key combination that types a text into the session terminal, with the
// escapes of `decode` (\e, \n, \r, \t, \\ and \xHH). Kept in the user's shortcut settings,
// which keep them in the order the user made them.
// A plain value; any thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <optional>

#include "Model/Shortcuts/KeyCombo.hpp"

struct CustomShortcut {
    QUuid id = QUuid::createUuid();
    QString name;                   // empty: unnamed
    std::optional<KeyCombo> combo;  // none: inactive
    QString text;                   // as typed, escapes not applied

    // The bytes `text` stands for, read as user-perceived characters from left to right: a
    // backslash followed by e, n, r or t is ESC, LF, CR or TAB, two backslashes are one, \x with
    // two characters that read as a base-16 number from 0 to 255 is that byte (an ordinary
    // integer parse: either case, an optional sign); any other backslash, and everything else,
    // is its UTF-8 as typed.
    static QByteArray decode(const QString& text);

    friend bool operator==(const CustomShortcut&, const CustomShortcut&) = default;
};

size_t qHash(const CustomShortcut& shortcut, size_t seed = 0);
