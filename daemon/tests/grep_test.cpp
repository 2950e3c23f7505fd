/*
 * These tests cover how a word must stand alone in a line, how git grep's output is parsed, and
 * how git_grep picks its words, caps its results and names its paths. Each output record is path,
 * NUL, line number, NUL, text; the text is trimmed and cut at 200 bytes. Words are trimmed, and no
 * more than twenty are used. Matches stop at 300, with a flag telling that more existed, and paths
 * are given from the repository's top. The GitGrep fixture makes a repository for each test, and
 * the tests commit or write files in it before searching.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "git_fixture.hpp"
#include "grep.hpp"

namespace pivrad::testing {
namespace {

TEST(WholeWord, AWordInsideALongerIdentifierDoesNotCount) {
    struct Row {
        const char* name;
        std::string text;
        bool expected;
    };
    // A neighbour makes the match part of a longer identifier when it is a letter, a digit, an
    // underscore or a non-ASCII byte such as those of "\xC3\xA9". A failed first occurrence does
    // not end the search, so "foox foo" matches at its second occurrence.
    const std::vector<Row> rows = {
        {"alone", "foo", true},
        {"between blanks and punctuation", "x = foo(1);", true},
        {"letter after", "foobar", false},
        {"digit before", "1foo", false},
        {"underscore before", "_foo", false},
        {"non-ASCII letter before",
         "\xC3\xA9"
         "foo",
         false},
        {"non-ASCII letter after", "foo\xC3\xA9", false},
        {"second occurrence counts", "foox foo", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(has_whole_word(row.text, "foo"), row.expected);
    }
}

TEST(GrepOutput, LinesAreParsedAttributedAndBounded) {
    std::vector<std::string_view> words{"alpha", "beta"};
    using namespace std::string_literals;
    std::string out =
        "a.c\0"
        "3\0  beta and alpha  \r\n"
        "no separator here\n"
        "b.c\0x\0alpha\n"
        "b.c\0+7\0alpha\n"
        "c.c\0"
        "9\0alphabet only\n"
        "d.c\0"
        "4294967296\0alpha\n"
        "e.c\0"
        "1\0a:b alpha\n"s;
    auto r = parse_grep_output(out, words);
    ASSERT_EQ(r.matches.size(), 3u);
    // Both words occur in the text; alpha is reported because it comes first in the list of words,
    // not in the line.
    EXPECT_EQ(r.matches[0].word, "alpha") << "the first requested word wins";
    EXPECT_EQ(r.matches[0].path, "a.c");
    EXPECT_EQ(r.matches[0].line, 3u);
    EXPECT_EQ(r.matches[0].text, "beta and alpha");
    EXPECT_EQ(r.matches[1].line, 7u);
    EXPECT_EQ(r.matches[2].text, "a:b alpha");
    EXPECT_FALSE(r.truncated);

    // "alpha " is 6 bytes, so with 193 x's the text fills 199 bytes. The two bytes of é would be
    // bytes 200 and 201, so a 200-byte cut would split the character. It is dropped whole, leaving
    // 199 bytes.
    std::string long_line =
        "f.c\0"
        "1\0alpha "s +
        std::string(193, 'x') + "\xC3\xA9" + "rest\n";
    auto cut = parse_grep_output(long_line, words);
    ASSERT_EQ(cut.matches.size(), 1u);
    EXPECT_EQ(cut.matches[0].text.size(), 199u) << "a character crossing byte 200 is left out";
}

class GitGrep : public ::testing::Test {
  protected:
    GitFixture fx;
    std::string repo = fx.make_repo("repo");
};

TEST_F(GitGrep, WordsAreTrimmedAndAtMostTwentyAreUsed) {
    std::string text;
    for (int i = 1; i <= 21; ++i)
        text += "w" + std::to_string(i) + "\n";
    fx.commit_file(repo, "words.txt", text);
    std::vector<std::string> words{"  w1  ", "", " \t ", "has\nnewline"};
    for (int i = 2; i <= 21; ++i)
        words.push_back("w" + std::to_string(i));
    auto r = git_grep(fx.env(), repo, words);
    ASSERT_TRUE(r.ok()) << r.error().full_text();
    ASSERT_EQ(r->matches.size(), 20u) << "the 21st usable word is dropped";
    EXPECT_EQ(r->matches[0].word, "w1");
    EXPECT_EQ(r->matches[0].path, "words.txt");
    EXPECT_EQ(r->matches[19].word, "w20");
}

TEST_F(GitGrep, BlankWordsNeedNoRepositoryAndOutsideOneIsRefused) {
    // When no usable word remains, the result is empty and not truncated, even outside a
    // repository; with a real word the same folder is refused.
    auto blank = git_grep(fx.env(), fx.root().string(), {" ", ""});
    ASSERT_TRUE(blank.ok());
    EXPECT_TRUE(blank->matches.empty());
    EXPECT_FALSE(blank->truncated);
    auto outside = git_grep(fx.env(), fx.root().string(), {"x"});
    ASSERT_FALSE(outside.ok());
    EXPECT_EQ(outside.error().full_text(), "Not a git repository.");
}

TEST_F(GitGrep, The301stMatchSetsTruncated) {
    std::string three_hundred;
    for (int i = 0; i < 300; ++i)
        three_hundred += "hit\n";
    fx.commit_file(repo, "a.txt", three_hundred);
    // Exactly 300 matches leave truncated false. One more hit in b.txt keeps 300 matches and sets
    // truncated, so the flag means some matches were left out.
    auto exact = git_grep(fx.env(), repo, {"hit"});
    ASSERT_TRUE(exact.ok());
    EXPECT_EQ(exact->matches.size(), 300u);
    EXPECT_FALSE(exact->truncated);
    fx.commit_file(repo, "b.txt", "hit\n");
    auto over = git_grep(fx.env(), repo, {"hit"});
    ASSERT_TRUE(over.ok());
    EXPECT_EQ(over->matches.size(), 300u);
    EXPECT_TRUE(over->truncated);
}

TEST_F(GitGrep, UntrackedFilesAreSearchedButIgnoredAndBinaryOnesAreNot) {
    fx.commit_file(repo, ".gitignore", "ignored.txt\n");
    fx.write(repo, "sub/loose.txt", "needle here\n");
    fx.write(repo, "ignored.txt", "needle here\n");
    fx.write(repo, "bin.dat", std::string("needle\0\1", 8));
    // The search starts in sub, yet the path comes back as sub/loose.txt, relative to the
    // repository's top. The single match is the untracked file; there is none from ignored.txt or
    // from bin.dat, whose NUL byte makes it binary.
    auto r = git_grep(fx.env(), repo + "/sub", {"needle"});
    ASSERT_TRUE(r.ok()) << r.error().full_text();
    ASSERT_EQ(r->matches.size(), 1u);
    EXPECT_EQ(r->matches[0].path, "sub/loose.txt") << "paths are from the repository's top";
    EXPECT_EQ(r->matches[0].line, 1u);
    EXPECT_EQ(r->matches[0].text, "needle here");
}

TEST_F(GitGrep, NamesWithSpacesTabsQuotesColonsAndNonAsciiComeOutExactly) {
    // The names carry blanks, a tab, quotes, colons, a backslash and non-ASCII bytes, and each
    // must come back byte for byte. Both lists are sorted because the order of the matches is not
    // what is tested.
    const std::vector<std::string> names = {"my file.txt",     "tab\there.txt",    "say \"hi\".txt",
                                            "caf\xc3\xa9.txt", "colon:3:name.txt", "back\\sl.txt"};
    for (const std::string& name : names)
        fx.commit_file(repo, name, "x\nneedle\n");
    auto r = git_grep(fx.env(), repo, {"needle"});
    ASSERT_TRUE(r.ok()) << r.error().full_text();
    std::vector<std::string> found;
    for (const Match& m : r->matches) {
        found.push_back(m.path);
        EXPECT_EQ(m.line, 2u) << m.path;
        EXPECT_EQ(m.text, "needle") << m.path;
    }
    std::vector<std::string> expected = names;
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace pivrad::testing
