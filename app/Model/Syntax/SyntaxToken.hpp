// The seven kinds of token the diff views colour, the mapping from tree-sitter capture names to
// them, and `SyntaxSpan`, one coloured range of one line. Pure values and functions; any thread.
#pragma once

#include <QtGlobal>

#include <optional>
#include <string_view>

// Raw value 0 stands for "no token" in the painter's map; 1 to 7 are the tokens.
enum class SyntaxToken : quint8 {
    Keyword = 1,
    String = 2,
    Comment = 3,
    Constant = 4,
    Type = 5,
    Function = 6,
    Heading = 7,
};

// The token of a raw value; none for anything but 1 to 7.
std::optional<SyntaxToken> syntaxTokenFromRaw(int raw);

// The token a highlight query's capture name stands for ("keyword.function" is a keyword,
// "markup.heading.1" a heading); none for names the views leave uncoloured ("variable",
// "punctuation.bracket"). Only the first two dot-separated pieces count; comparison is exact.
std::optional<SyntaxToken> syntaxTokenForCapture(std::string_view name);

// One coloured range of one line: characters (grapheme clusters) [start, end) from the line's
// start, never empty.
struct SyntaxSpan {
    int start = 0;
    int end = 0;
    SyntaxToken token = SyntaxToken::Keyword;

    friend bool operator==(const SyntaxSpan&, const SyntaxSpan&) = default;
};
