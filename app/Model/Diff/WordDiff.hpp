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

#include <array>
#include <optional>

#include "Model/Diff/PatchLine.hpp"

class WordDiff {
  public:
    // One token: a view into the text it came from, and its length in characters.
    struct Token {
        QStringView text;
        qsizetype characters = 0;
        bool space = false;  // a run of white space
        size_t hash = 0;     // of `text`, so that most unequal tokens differ at a glance
    };

    // A line cut into tokens once, to be compared with many others.
    struct Tokenized {
        QList<Token> tokens;
        qsizetype characters = 0;
        bool tooLong = false;  // more than `kMaxCharacters`: never compared
        // Bounds of how many characters two lines can have in common, taken before comparing
        // them in order; only for lines compared with many others (`prepareBounds`). The token
        // hashes folded into 64 buckets of characters, and, made on first use, each distinct
        // token's hash with its length and count, sorted by hash.
        struct Kind {
            size_t hash;
            qsizetype characters;
            qsizetype count;
        };
        bool bounded = false;
        std::array<quint16, 64> buckets{};
        mutable std::optional<QList<Kind>> bag;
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

    // The same for lines cut beforehand; the texts they view must still be alive.
    static std::optional<Changes> changes(const Tokenized& oldLine, const Tokenized& newLine);

    // The tokens of `text`, in order; together they make up the whole text.
    static QList<Token> tokens(QStringView text);
    static Tokenized tokenize(QStringView text);
    static void prepareBounds(Tokenized& line);

  private:
    static QList<TextRange> ranges(const QList<Token>& tokens, const std::vector<char>& marked);
};
