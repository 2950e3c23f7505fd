/*
 * Turns a custom shortcut's typed text into the bytes sent to the terminal, and hashes a custom
 * shortcut. The text is first cut into user-perceived characters, so a backslash joined with a
 * following combining mark forms one character and starts no escape. A single left-to-right pass
 * then replaces the escapes with bytes and copies every other character as UTF-8.
 */
#include "Model/Shortcuts/CustomShortcut.hpp"

#include <QHashFunctions>
#include <QStringList>
#include <QTextBoundaryFinder>

namespace {

QStringList graphemesOf(const QString& text) {
    QStringList graphemes;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // `toNextBoundary` returns -1 once no boundary is left, which ends the loop; an empty text
    // gives an empty list.
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        graphemes.append(text.mid(start, end - start));
        start = end;
    }
    return graphemes;
}

// An integer parse of two characters in base 16, as a general-purpose parser reads them: one
// optional sign, then digits of either case, each character a single code point.
std::optional<int> byteOf(const QString& first, const QString& second) {
    const QString digits = first + second;
    // Each argument is a whole user-perceived character, so one made of two UTF-16 units (an
    // emoji, say) is rejected here.
    if (first.size() != 1 || second.size() != 1) {
        return std::nullopt;
    }
    qsizetype at = 0;
    int sign = 1;
    // A sign takes the first place and leaves one digit: "+f" gives 15, "-0" gives 0, and "-1"
    // gives -1, which the range check rejects.
    if (digits[0] == u'+' || digits[0] == u'-') {
        sign = digits[0] == u'-' ? -1 : 1;
        at = 1;
    }
    int value = 0;
    for (qsizetype i = at; i < digits.size(); ++i) {
        const char16_t c = digits[i].unicode();
        const int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                          : c >= u'a' && c <= u'f' ? c - u'a' + 10
                          : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                   : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        // At most two digits, so the value is at most 255 before the sign ("ff" gives 255).
        value = value * 16 + digit;
    }
    if (at == digits.size()) {
        return std::nullopt;  // a sign alone is no number
    }
    value *= sign;
    return value >= 0 && value <= 255 ? std::optional(value) : std::nullopt;
}

// The byte of a one-letter escape (the character after the backslash), if it is one.
std::optional<char> escapeByte(const QString& letter) {
    if (letter == u"e") {
        return '\x1b';
    }
    if (letter == u"n") {
        return '\n';
    }
    if (letter == u"r") {
        return '\r';
    }
    if (letter == u"t") {
        return '\t';
    }
    if (letter == u"\\") {
        return '\\';
    }
    return std::nullopt;
}

}  // namespace

QByteArray CustomShortcut::decode(const QString& text) {
    const QStringList characters = graphemesOf(text);
    QByteArray bytes;
    qsizetype i = 0;
    while (i < characters.size()) {
        const QString& character = characters[i];
        // A backslash at the very end has nothing to escape and is copied as it is.
        if (character != u"\\" || i + 1 == characters.size()) {
            bytes += character.toUtf8();
            i += 1;
            continue;
        }
        const QString& next = characters[i + 1];
        if (const std::optional<char> byte = escapeByte(next)) {
            bytes += *byte;
            i += 2;
        } else if (next == u"x") {
            // The x must be followed by two more characters, at i + 2 and i + 3.
            const bool twoMore = i + 3 < characters.size();
            const std::optional<int> value =
                twoMore ? byteOf(characters[i + 2], characters[i + 3]) : std::nullopt;
            if (value) {
                bytes += char(*value);
                i += 4;
            } else {
                // For "\x\n" this writes "\x" and then reads "\n" as the escape for LF; for "\xZ1"
                // the Z and the 1 follow as ordinary characters.
                bytes += "\\x";  // as typed; reading goes on right after the x
                i += 2;
            }
        } else {
            // An unknown escape keeps its backslash: "\q" stays the two bytes "\q".
            bytes += '\\';
            bytes += next.toUtf8();
            i += 2;
        }
    }
    return bytes;
}

size_t qHash(const CustomShortcut& shortcut, size_t seed) {
    // Hashes the same four fields the defaulted equality compares; an absent combination counts as
    // 0.
    return qHashMulti(seed, shortcut.id, shortcut.name,
                      shortcut.combo ? qHash(*shortcut.combo) : size_t(0), shortcut.text);
}
