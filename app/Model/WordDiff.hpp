// The word-level comparison of two lines behind side-by-side pairing and changed-word marks: both
// lines are cut into tokens (runs of word characters, runs of white space, single other
// characters), a shortest token edit script is found (Myers), and the removed and inserted tokens
// become character ranges. Lines that differ too much (more than 60 % of their characters) are
// "not similar" and give no result.
//
// Pure functions; any thread.
#pragma once

#include <QList>
#include <QStringView>

#include <optional>

#include "Model/PatchLine.hpp"

class WordDiff {
  public:
    // One token: a view into the text it came from, and its length in characters.
    struct Token {
        QStringView text;
        qsizetype characters = 0;
        bool space = false;  // a run of white space
    };

    // The changed ranges of both sides, ascending, none of them touching.
    struct Changes {
        QList<TextRange> oldRanges;
        QList<TextRange> newRanges;
        friend bool operator==(const Changes&, const Changes&) = default;
    };

    // Lines longer than this many characters are never compared.
    static constexpr qsizetype kMaxCharacters = 1000;

    // The changed ranges of two lines, or none when they are not similar (equal lines included).
    static std::optional<Changes> changes(QStringView oldText, QStringView newText);

    // The tokens of `text`, in order; together they make up the whole text.
    static QList<Token> tokens(QStringView text);

  private:
    static QList<TextRange> ranges(const QList<Token>& tokens, const std::vector<char>& marked);
};
