// Helpers of the syntax tests: spans drawn as one letter per character, so that a table row shows
// at a glance which characters take which colour; and spans pinned in files under
// tests/data/syntax, so that a change to the highlighters that alters any colour of a real file
// fails.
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

// A file of the grammar packages (relative to the npm fixtures folder) or of tests/data/syntax.
QString npmFixture(const QString& relative);
QString dataFile(const QString& name);

// The lines of a UTF-8 file, without line ends (a last empty line after a final newline is kept,
// as the patch view would show it).
QStringList fileLines(const QString& path);

// Spans in the pinned form: one line per text line, each span "start-end letter", spaces between.
std::string pinText(const SyntaxLines& spans);

// Compares the spans of `lines` with the pin file `pin` in tests/data/syntax, reporting the first
// lines that differ with their text. With PIVRA_WRITE_SYNTAX_PINS=1 in the environment it writes
// the pin file instead (only after checking by eye that the new colours are right).
void expectPinned(const QString& pin, const QStringList& lines, const SyntaxLines& spans);

}  // namespace syntaxtest
