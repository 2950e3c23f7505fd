/*
 * Tests the parts under the highlighter that need no grammar: mapping capture names and raw
 * numbers to tokens, choosing a language from a file path, and SyntaxPainter::spans, which turns
 * captures into per-line spans. A capture is a location and a length in UTF-16 units across the
 * whole text, with each line break counted as one unit, plus an optional token; a capture without
 * a token erases colour. The painting rules checked are that the shortest capture wins, equal
 * lengths go to the one earlier in the list, adjacent spans merge and sort, and units map to
 * grapheme clusters.
 */
#include "Model/Syntax/SyntaxLanguage.hpp"
#include "Model/Syntax/SyntaxPainter.hpp"
#include "SyntaxTestSupport.hpp"

#include <gtest/gtest.h>

using syntaxtest::drawn;
using Capture = SyntaxPainter::Capture;
using Lines = std::vector<std::string>;

namespace {

// One-letter names keep the table rows short; `none` is the empty optional, a capture that gives
// no colour.
constexpr auto K = SyntaxToken::Keyword;
constexpr auto S = SyntaxToken::String;
constexpr auto C = SyntaxToken::Comment;
const std::optional<SyntaxToken> none;

}  // namespace

TEST(SyntaxToken, CaptureNamesMapByTheirFirstTwoPieces) {
    // The rows pin down the mapping: matching is case-sensitive ("Keyword" gives none), leading
    // and doubled dots are passed over ("keyword..x" and "..text..title" still map), and a bare
    // "text" or "markup" gives none while "text.title" and "markup.heading.1" are headings.
    const struct {
        const char* capture;
        std::optional<SyntaxToken> token;
    } rows[] = {
        {"keyword", K},
        {"keyword.function", K},
        {"keyword..x", K},
        {"conditional", K},
        {"storageclass.lifetime", K},
        {"string.special.key", S},
        {"character", S},
        {"escape", S},
        {"comment.documentation", C},
        {"number", SyntaxToken::Constant},
        {"constant.builtin", SyntaxToken::Constant},
        {"boolean", SyntaxToken::Constant},
        {"type.builtin", SyntaxToken::Type},
        {"constructor", SyntaxToken::Type},
        {"tag.attribute", SyntaxToken::Type},
        {"namespace", SyntaxToken::Type},
        {"function.builtin", SyntaxToken::Function},
        {"method.call", SyntaxToken::Function},
        {"text.title", SyntaxToken::Heading},
        {"markup.heading.1", SyntaxToken::Heading},
        {"text.literal", S},
        {"markup.raw.block", S},
        {"..text..title", SyntaxToken::Heading},
        {"variable", none},
        {"property", none},
        {"operator", none},
        {"punctuation.bracket", none},
        {"label", none},
        {"markup", none},
        {"text", none},
        {"text.uri", none},
        {"Keyword", none},
        {"", none},
        {".", none},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.capture);
        EXPECT_EQ(syntaxTokenForCapture(row.capture), row.token);
    }
}

TEST(SyntaxToken, RawValuesOneToSevenAreTokens) {
    EXPECT_EQ(syntaxTokenFromRaw(0), none);
    EXPECT_EQ(syntaxTokenFromRaw(1), K);
    EXPECT_EQ(syntaxTokenFromRaw(7), SyntaxToken::Heading);
    // 8 is one past the last token and -1 below any, and both give no token.
    EXPECT_EQ(syntaxTokenFromRaw(8), none);
    EXPECT_EQ(syntaxTokenFromRaw(-1), none);
}

TEST(SyntaxLanguage, ChosenByTheLowerCasedExtensionOfTheLastComponent) {
    // Only the last extension of the last path component counts: "archive.tar.gz" ends in gz and
    // maps to nothing, "dir.rs/README" has no extension in its last component, "build.gradle.kts"
    // is Kotlin by kts, and "Component.TSX" shows the extension is lower-cased before matching.
    const struct {
        const char* path;
        std::optional<SyntaxLanguage> language;
    } rows[] = {
        {"main.swift", SyntaxLanguage::Swift},
        {"src/lib.rs", SyntaxLanguage::Rust},
        {"a/b.mts", SyntaxLanguage::TypeScript},
        {"Component.TSX", SyntaxLanguage::Tsx},
        {"src/App.JSX", SyntaxLanguage::JavaScript},
        {"stubs.pyi", SyntaxLanguage::Python},
        {"build.gradle.kts", SyntaxLanguage::Kotlin},
        {"tsconfig.jsonc", SyntaxLanguage::Json},
        {".github/ci.yml", SyntaxLanguage::Yaml},
        {"notes.markdown", SyntaxLanguage::Markdown},
        {"Makefile", std::nullopt},
        {"Dockerfile", std::nullopt},
        {"archive.tar.gz", std::nullopt},
        {"dir.rs/README", std::nullopt},
        {"trailing.", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(syntaxLanguageForPath(QString::fromUtf8(row.path)), row.language);
    }
    // Every language must round-trip through its raw value string.
    for (SyntaxLanguage language : allSyntaxLanguages) {
        EXPECT_EQ(syntaxLanguageFromRawValue(syntaxLanguageRawValue(language)), language);
    }
    EXPECT_EQ(syntaxLanguageRawValue(SyntaxLanguage::Tsx), QStringLiteral("tsx"));
}

TEST(SyntaxPainter, NoLinesGiveNoListsAndAnEmptyLineGivesAnEmptyList) {
    // No lines give no lists even when a capture is present; a single empty line gives one empty
    // list, since the capture has nothing to paint.
    EXPECT_TRUE(SyntaxPainter::spans({}, {{0, 3, K}}).empty());
    const SyntaxLines one = SyntaxPainter::spans({QString()}, {{0, 3, K}});
    ASSERT_EQ(one.size(), 1U);
    EXPECT_TRUE(one[0].empty());
}

TEST(SyntaxPainter, ShortestCaptureWinsAndEqualOnesGoToTheEarlierInTheList) {
    // The first line has 7 characters and its line break counts as one unit, so the second line
    // starts at offset 8 and {8, 3, S} colours "abc".
    const QStringList lines{QStringLiteral("// if x"), QStringLiteral("abc def")};
    // {4, 8, S} covers offsets 4 to 11: characters 4 to 6 of the first line, the break at 7, then
    // characters 0 to 3 of the second.
    const struct {
        const char* name;
        std::vector<Capture> captures;
        Lines expected;
    } rows[] = {
        {"string before variable keeps the string",
         {{8, 3, S}, {8, 3, none}},
         {".......", "sss...."}},
        {"variable before string erases it", {{8, 3, none}, {8, 3, S}}, {".......", "......."}},
        {"keyword inside a comment", {{0, 7, C}, {3, 2, K}}, {"ccckkcc", "......."}},
        {"capture over the line break is cut per line", {{4, 8, S}}, {"....sss", "ssss..."}},
        {"negative location is clipped", {{-5, 7, K}}, {"kk.....", "......."}},
        {"past the end is clipped", {{12, 100, K}}, {".......", "....kkk"}},
        {"zero length paints nothing", {{1, 0, K}}, {".......", "......."}},
        {"tokenless capture erases a longer one",
         {{0, 15, C}, {8, 1, none}},
         {"ccccccc", ".cccccc"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(drawn(lines, SyntaxPainter::spans(lines, row.captures)), row.expected);
    }
}

// Long captures (a block comment, a multi-line string) are ordered apart from the many short ones;
// the rules must hold across both and between lengths on either side of any cut-off.
TEST(SyntaxPainter, LongCapturesFollowTheSameRulesAsShortOnes) {
    // A single 3000-character line carrying captures from 5 to 3000 long, with lengths 1023, 1024
    // and 1025 next to one another.
    const QStringList lines{QString(3000, u'x')};
    const std::vector<Capture> captures{
        {0, 3000, C},   {0, 2000, S},    {0, 2000, K}, {100, 1023, K},
        {100, 1024, S}, {2500, 5, none}, {10, 5, K},   {1500, 1025, K},
    };
    // The expected string is painted from the longest capture down, so each shorter capture
    // overwrites the longer ones beneath it, which is the result the painter must reach.
    std::string expected(3000, 'c');
    // string::replace with a count and a character swaps the range for that many copies, so the
    // string stays 3000 long.
    const auto paint = [&expected](int from, int length, char letter) {
        expected.replace(static_cast<size_t>(from), static_cast<size_t>(length),
                         static_cast<size_t>(length), letter);
    };
    paint(0, 2000, 's');     // the earlier of two equal lengths
    paint(1500, 1025, 'k');  // shorter than both above where it overlaps them
    paint(100, 1024, 's');
    // Character 1123 shows the one-unit difference: {100, 1023, K} ends just before it, so it
    // keeps the 's' of {100, 1024, S}.
    paint(100, 1023, 'k');
    paint(10, 5, 'k');
    // {2500, 5, none} is the shortest capture where it lies, so it clears the 'k' that {1500,
    // 1025, K} painted there.
    paint(2500, 5, '.');
    EXPECT_EQ(drawn(lines, SyntaxPainter::spans(lines, captures)),
              std::vector<std::string>{expected});
}

TEST(SyntaxPainter, SpansOfAdjacentEqualTokensMergeAndAreSortedByPosition) {
    const QStringList lines{QStringLiteral("abcdef")};
    // The S captures at 0 and 2 touch and merge into one span 0 to 4; the K capture, listed first,
    // still comes last because spans sort by start. Span ends are exclusive.
    const SyntaxLines spans = SyntaxPainter::spans(lines, {{4, 2, K}, {0, 2, S}, {2, 2, S}});
    const std::vector<SyntaxSpan> expected{{0, 4, S}, {4, 6, K}};
    EXPECT_EQ(spans[0], expected);
}

TEST(SyntaxPainter, CountsCharactersAndGivesAWideCharacterTheTokenOfItsLastUnit) {
    // "a", U+1F600 (two UTF-16 units), "b"; then an "e" with a combining acute accent.
    const QStringList lines{QStringLiteral("a\U0001F600b"), QStringLiteral("e\u0301x")};
    // Offsets are UTF-16 units: "a" 0, U+1F600 1 and 2, "b" 3, the break 4, then "e" 5, the accent
    // 6, "x" 7; spans are in characters. A character takes the token of its last unit, so a
    // capture of unit 2 alone colours the emoji and one of unit 1 alone colours nothing.
    const struct {
        const char* name;
        std::vector<Capture> captures;
        std::vector<std::vector<SyntaxSpan>> expected;
    } rows[] = {
        {"both units", {{1, 2, S}}, {{{1, 2, S}}, {}}},
        {"second unit only", {{2, 1, S}}, {{{1, 2, S}}, {}}},
        {"first unit only", {{1, 1, S}}, {{}, {}}},
        {"to the end", {{1, 3, K}}, {{{1, 3, K}}, {}}},
        {"accent with its letter is one character", {{5, 2, K}}, {{}, {{0, 1, K}}}},
        {"after a combined character", {{7, 1, K}}, {{}, {{1, 2, K}}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SyntaxPainter::spans(lines, row.captures), row.expected);
    }
    // Counts grapheme clusters: three for "a", the emoji and "b", and two for "e" with its accent
    // and "x".
    EXPECT_EQ(syntaxCharacterCount(lines[0]), 3);
    EXPECT_EQ(syntaxCharacterCount(lines[1]), 2);
}
