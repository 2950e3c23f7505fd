// The word comparison: tokens, the changed ranges of similar lines, and the similarity limit.
#include <gtest/gtest.h>

#include "Model/Diff/WordDiff.hpp"
#include "PatchTestSupport.hpp"

using namespace patchtest;

TEST(WordDiff, CutsTextIntoWordSpaceAndSingleCharacterTokens) {
    struct Row {
        const char* name;
        QString text;
        QStringList tokens;
    };
    const Row rows[] = {
        {"empty", "", {}},
        {"words, runs of space, single others",
         "foo_bar1  +=\tx(",
         {"foo_bar1", "  ", "+", "=", "\t", "x", "("}},
        {"letters and numbers of any script join",
         "gr\u00F6\u00DFe\u00BD \u0436\u0438\u0437\u043D\u044C",
         {"gr\u00F6\u00DFe\u00BD", " ", "\u0436\u0438\u0437\u043D\u044C"}},
        {"a non-breaking space is white space", "a\u00A0\u2003b", {"a", "\u00A0\u2003", "b"}},
        {"an emoji with its modifier is one token",
         "a\U0001F44D\U0001F3FD\U0001F44Db",
         {"a", "\U0001F44D\U0001F3FD", "\U0001F44D", "b"}},
        {"a letter with a combining mark stays one word", "cafe\u0301!", {"cafe\u0301", "!"}},
    };
    // Each row lists the expected tokens in order, and the row's name is traced so that a failure
    // shows which case broke.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QStringList got;
        // toString turns each token's text into a QString, so the list can be compared with the
        // row's QStringList.
        for (const auto& token : WordDiff::tokens(row.text))
            got << token.text.toString();
        EXPECT_EQ(got, row.tokens);
        // Joining the tokens must give back the input exactly. This means the tokens cover every
        // character once, with none dropped or overlapped, and the empty text gives no tokens.
        EXPECT_EQ(got.join(QString()), row.text);
    }
}

TEST(WordDiff, GivesTheChangedRangesOfSimilarLinesOnly) {
    struct Row {
        const char* name;
        QString oldText;
        QString newText;
        const char* oldRanges;  // nullptr: not similar
        const char* newRanges;
    };
    // Ranges read as start-end offsets with the end excluded. In "let x = 1" the x stands at 4, so
    // both sides give 4-5. In "f(a, b)" the inserted ", b" spans 3-6, while the old side has no
    // range and prints as empty.
    const Row rows[] = {
        {"one word replaced", "let x = 1", "let y = 1", "4-5", "4-5"},
        {"a single space joins two changed words; exactly 60 % passes", "a b c", "x y c", "0-3",
         "0-3"},
        {"more than 60 % changed", "a b c d", "w x y d", nullptr, nullptr},
        {"nothing in common", "abc", "xyz", nullptr, nullptr},
        {"equal lines", "same", "same", nullptr, nullptr},
        {"an inserted word", "f(a)", "f(a, b)", "", "3-6"},
        {"one white-space token of any length joins changed words", "a  b c d e", "x  y c d e",
         "0-4", "0-4"},
        {"more than one token between changed words keeps them apart", "a + b c d e", "x + y c d e",
         "0-1 4-5", "0-1 4-5"},
        {"ranges count user-perceived characters", "x = \U0001F44D\U0001F3FD + 1",
         "x = \U0001F44E + 1", "4-5", "4-5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto changes = WordDiff::changes(row.oldText, row.newText);
        // A null oldRanges marks a pair that gives no result at all; newRanges is then null too
        // and is never read.
        if (!row.oldRanges) {
            EXPECT_FALSE(changes.has_value());
            continue;
        }
        // ASSERT ends the test here, so changes-> is never read from an empty optional.
        ASSERT_TRUE(changes.has_value());
        EXPECT_EQ(ranges(changes->oldRanges), row.oldRanges);
        EXPECT_EQ(ranges(changes->newRanges), row.newRanges);
    }
}

TEST(WordDiff, ALongSimilarLineJustUnderTheLimitIsCompared) {
    QString oldText;
    for (int i = 0; i < 199; ++i)
        oldText += QStringLiteral("w%1 ").arg(i % 10);  // 3 characters each: 597
    oldText += QString(403, u'z');                      // one word: 1000 characters
    QString newText = oldText;
    // The two lines differ only in their first word, so they stay similar and only their size is
    // under test.
    newText.replace(0, 2, QStringLiteral("v0"));
    const auto changes = WordDiff::changes(oldText, newText);
    ASSERT_TRUE(changes.has_value());
    EXPECT_EQ(ranges(changes->oldRanges), "0-2");
    // One more character on the old side, "!" as a token of its own, takes the pair past the
    // limit. No result comes back, although only the first word and the "!" differ.
    EXPECT_FALSE(WordDiff::changes(oldText + "!", newText).has_value());
}
