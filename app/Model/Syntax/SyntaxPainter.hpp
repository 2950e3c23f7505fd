// Turns the captures of a highlight query into coloured character ranges per line. Both
// highlighters (the linked grammars and the downloaded WebAssembly ones) hand their captures here,
// so every file is coloured by the same rules: at each position the shortest capture covering it
// decides; among captures of equal length the one earlier in the list; a capture without a token
// erases the colour of longer captures under it. Pure functions; any thread.
#pragma once

#include "Model/Syntax/SyntaxToken.hpp"

#include <QStringList>

#include <optional>
#include <vector>

// Per line of a text, its spans in line order, each list sorted by position.
using SyntaxLines = std::vector<std::vector<SyntaxSpan>>;

class SyntaxPainter {
  public:
    SyntaxPainter() = delete;

    // One capture of a highlight query, in UTF-16 units of the whole text (the lines joined by
    // "\n"). A capture whose name maps to no token has none. Both parsers count in 32 bits, and a
    // large file has millions of captures, so they are kept small.
    struct Capture {
        qint32 location = 0;
        qint32 length = 0;
        std::optional<SyntaxToken> token;
    };

    // One list of spans per line; no lines give no lists. Captures reaching outside the text are
    // clipped to it. Spans count characters (grapheme clusters) of their line; a character of
    // several UTF-16 units takes the token of its last unit.
    static SyntaxLines spans(const QStringList& lines, const std::vector<Capture>& captures);
};

// The number of characters (grapheme clusters) of a line, counted as the spans count them.
int syntaxCharacterCount(QStringView line);
