// Helpers of the syntax tests: spans drawn as one letter per character, so that a table row shows
// at a glance which characters take which colour.
#pragma once

#include "Model/Syntax/SyntaxPainter.hpp"

#include <QStringList>

#include <string>
#include <vector>

namespace syntaxtest {

// One letter per token: k keyword, s string, c comment, n constant, t type, f function,
// h heading; "." for an uncoloured character.
char tokenLetter(SyntaxToken token);

// Each line as letters, one per character (grapheme cluster) of the line.
std::vector<std::string> drawn(const QStringList& lines, const SyntaxLines& spans);

// The token letters of the characters of `word` at its first occurrence in line `line` ("kk"
// for a keyword "if"); empty when the word is not there.
std::string lettersOf(const QStringList& lines, const SyntaxLines& spans, int line,
                      const QString& word);

}  // namespace syntaxtest
