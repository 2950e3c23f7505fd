// Characters as the diff views count them: user-perceived characters (extended grapheme clusters),
// which is the unit of every offset and range of the patch model, of word changes and of syntax
// spans. Text lives in UTF-16 `QString`s; these helpers map between the two.
//
// Most code is plain ASCII or Latin text in which every UTF-16 unit is one character; `isSimple`
// finds that case in one pass so that the boundary finder runs only for the rest.
//
// Pure functions; any thread.
#pragma once

#include <QList>
#include <QStringView>

namespace PatchCharacters {

// True when every UTF-16 unit of `text` is one character of its own.
bool isSimple(QStringView text);

// The UTF-16 length of the first character of `text` (0 for an empty text).
qsizetype firstLength(QStringView text);

// The UTF-16 offset at which each character starts, followed by the text's length: one more entry
// than `text` has characters.
QList<qsizetype> starts(QStringView text);

// The number of characters of `text`.
qsizetype count(QStringView text);

// The first code point of the character that starts at `offset`.
char32_t codePointAt(QStringView text, qsizetype offset);

}  // namespace PatchCharacters
