/*
 * Maps UTF-16 text onto user-perceived characters. Each function first asks `isSimple`, which
 * treats every unit as one character, and only otherwise falls back to `QTextBoundaryFinder`'s
 * grapheme boundaries. So the finder runs only for text holding a unit at or above U+0300 or a
 * carriage return directly before a line feed.
 */
#include "Model/Diff/PatchCharacters.hpp"

#include <QTextBoundaryFinder>

namespace PatchCharacters {

namespace {

// Below U+0300 (where the combining marks begin) nothing joins a character to its neighbour, save
// a carriage return directly before a line feed.
constexpr char16_t kFirstJoining = 0x300;

}  // namespace

bool isSimple(QStringView text) {
    const char16_t* p = text.utf16();
    const char16_t* end = p + text.size();
    for (; p != end; ++p) {
        // Any unit from U+0300 up (combining marks, surrogates, most non-Latin scripts) sends the
        // text to the finder, even where the unit would stand alone; a false answer costs only
        // speed.
        if (*p >= kFirstJoining)
            return false;
        if (*p == u'\r' && p + 1 != end && p[1] == u'\n')
            return false;
    }
    return true;
}

qsizetype firstLength(QStringView text) {
    if (text.size() <= 1)
        return text.size();
    // The first two units decide it: the first character is longer than one unit only when the
    // second joins it, so "ab" gives 1 while "e" followed by U+0301 goes to the finder and gives
    // 2.
    if (isSimple(text.first(2)))
        return 1;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    const qsizetype next = finder.toNextBoundary();
    // When the finder reports no boundary (it returns -1), the whole text counts as one character.
    return next > 0 ? next : text.size();
}

QList<qsizetype> starts(QStringView text) {
    QList<qsizetype> result;
    if (isSimple(text)) {
        result.resize(text.size() + 1);
        for (qsizetype i = 0; i <= text.size(); ++i)
            result[i] = i;
        return result;
    }
    result.reserve(text.size() + 1);
    result.append(0);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    // The loop stops when the finder returns -1. For "e", U+0301, "x" the result is {0, 2, 3}; the
    // check after the loop guarantees the text's length is the last entry.
    for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary())
        result.append(next);
    if (result.back() != text.size())
        result.append(text.size());
    return result;
}

qsizetype count(QStringView text) {
    if (isSimple(text))
        return text.size();
    // The trailing length entry is not a character, hence the minus one.
    return starts(text).size() - 1;
}

char32_t codePointAt(QStringView text, qsizetype offset) {
    // A high surrogate followed by a low one gives the pair's combined code point; a lone
    // surrogate, or one at the text's end, is returned as its own unit.
    const char16_t unit = text[offset].unicode();
    if (QChar::isHighSurrogate(unit) && offset + 1 < text.size() &&
        QChar::isLowSurrogate(text[offset + 1].unicode()))
        return QChar::surrogateToUcs4(unit, text[offset + 1].unicode());
    return unit;
}

}  // namespace PatchCharacters
