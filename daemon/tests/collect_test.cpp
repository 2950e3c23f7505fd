/*
 * Tests for the text and listing helpers, checked against small case tables and real temporary
 * folders. Each table test loops over its cases under SCOPED_TRACE, so a failure names the case
 * that broke. Several checks use is_view_into to confirm that the returned string_views point into
 * the caller's own buffer. Those results are therefore only valid while the input string lives.
 * The Unicode tests pin down the white space set, full lower-casing and how invalid UTF-8 is
 * replaced, which the collecting tests also rely on.
 */
#include "repo/collect.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/unicode.hpp"

namespace pivrad {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string_view>;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
  public:
    // mkdtemp overwrites the six X's in place and creates the folder under that unique name. That
    // is why it needs the writable buffer of a local string, not a temporary.
    TempFolder() {
        std::string tmpl = (fs::temp_directory_path() / "pivrad-collect-XXXXXX").string();
        path_ = ::mkdtemp(tmpl.data());
    }
    // The error_code overload of remove_all reports failure through ec instead of throwing, which
    // a destructor must not do.
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    void write(const std::string& name, const std::string& bytes) const {
        // Binary mode writes bytes such as "\xe9" and "\r\n" unchanged. The unnamed stream is
        // closed at the end of the statement, so the file is complete before the test reads it.
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }

  private:
    fs::path path_;
};

// Compares addresses, not contents. For a whole "a\nb" at address p, the part "b" starts at p+2
// and ends at p+3, which lies within p..p+3, so it counts as a view into whole. An equal string
// held in another buffer does not.
bool is_view_into(std::string_view part, std::string_view whole) {
    return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

TEST(LineStepsTest, KeepNonBlankLinesWholeAndDropTheirEndings) {
    struct Case {
        const char* name;
        std::string text;
        Lines nonblank;  // text order; last_nonblank_lines gives them reversed
    };
    // Only a carriage return directly before a line feed belongs to the ending. In "x\ry\nz\r" the
    // first one sits inside a line and the last has no line feed after it, so both stay.
    const std::vector<Case> cases = {
        {"empty text has no lines", "", {}},
        {"line feed at the end starts no line", "a\n", {"a"}},
        {"final line without line feed is a line", "a\nb", {"a", "b"}},
        {"carriage return before line feed is part of the ending", "a\r\n\r\nb", {"a", "b"}},
        {"lone carriage return stays in the line", "x\ry\nz\r", {"x\ry", "z\r"}},
        {"tabs and spaces only is blank", "a\n \t \nb", {"a", "b"}},
        {"leading and inner spaces are kept", "  a  b \n", {"  a  b "}},
        {"only line feeds", "\n\n\n", {}},
        {"no-break and ideographic spaces are white space", "\u00a0\u3000\nx", {"x"}},
        {"zero width space is not white space", "\u200b\n", {"\u200b"}},
        {"blank lines at the end are skipped", "a\nb\n  \n\t\n", {"a", "b"}},
        {"leading line feed makes a blank first line", "\nx", {"x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Lines forward = nonblank_lines(c.text);
        EXPECT_EQ(forward, c.nonblank);
        Lines reversed(c.nonblank.rbegin(), c.nonblank.rend());
        // A limit of 15 is above every case's line count, so this must return all the nonblank
        // lines, only reversed.
        EXPECT_EQ(last_nonblank_lines(c.text, 15), reversed);
        for (auto line : forward) {
            EXPECT_TRUE(is_view_into(line, c.text));
        }
    }
}

TEST(LineStepsTest, LastNonBlankLinesStopsAtTheCount) {
    std::string text;
    for (int i = 1; i <= 20; ++i) {
        text += "line " + std::to_string(i) + "\n\n";
    }
    const Lines last = last_nonblank_lines(text, 15);
    ASSERT_EQ(last.size(), 15u);
    EXPECT_EQ(last.front(), "line 20");
    EXPECT_EQ(last.back(), "line 6");
    EXPECT_EQ(last_nonblank_lines(text, 0), Lines{});
    EXPECT_EQ(last_nonblank_lines("a\nb", 15), (Lines{"b", "a"}));
}

TEST(ParseEnvOutputTest, KeepsThePairsInOrderAndDropsPiecesWithoutEquals) {
    using Pairs = std::vector<EnvPair>;
    struct Case {
        const char* name;
        std::string bytes;
        Pairs expected;
    };
    // Pieces are separated only by NUL, so a line feed inside a value such as "x=y\nz" stays part
    // of that value.
    const std::vector<Case> cases = {
        {"empty output", "", {}},
        {"ending with NUL ignores the empty final piece",
         std::string("A=1\0B=2\0", 8),
         {{"A", "1"}, {"B", "2"}}},
        {"final piece without NUL is taken", std::string("A=1\0B=2", 7), {{"A", "1"}, {"B", "2"}}},
        {"piece without equals is dropped", std::string("junk\0A=1", 8), {{"A", "1"}}},
        {"split at the first equals; value keeps the rest",
         std::string("A=x=y\nz", 7),
         {{"A", "x=y\nz"}}},
        {"empty name", std::string("=v", 2), {{"", "v"}}},
        {"duplicates are kept as they come", std::string("A=1\0A=2", 7), {{"A", "1"}, {"A", "2"}}},
        {"invalid UTF-8 becomes U+FFFD", std::string("N\xff=1", 4), {{"N\ufffd", "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse_env_output(c.bytes), c.expected);
    }
}

TEST(GrepWordsTest, KeepsTheFirstTwentyUsableWordsTrimmed) {
    std::vector<std::string> words = {"  ", "", "two\nlines", "\u00a0spaced\t"};
    for (int i = 1; i <= 25; ++i) {
        words.push_back("w" + std::to_string(i));
        words.push_back(" \n ");  // a line feed that trims away is not a line feed in the word
    }
    const auto kept = collect_grep_words(words, 20);
    ASSERT_EQ(kept.size(), 20u);
    EXPECT_EQ(kept[0], "spaced");
    EXPECT_EQ(kept[1], "w1");
    EXPECT_EQ(kept[19], "w19");
    EXPECT_TRUE(is_view_into(kept[0], words[3]));
}

TEST(GrepWordsTest, NextGrepWordConsumesTheListUpToTheWordItGives) {
    const std::vector<std::string> words = {" ", "a b", "x\ny", "c"};
    std::span<const std::string> rest(words);
    // The skipped " " is consumed along with "a b", leaving {"x\ny", "c"}. The next call skips
    // "x\ny" and gives "c", and a call on an empty list gives nullopt.
    EXPECT_EQ(next_grep_word(rest), "a b");
    EXPECT_EQ(rest.size(), 2u);
    EXPECT_EQ(next_grep_word(rest), "c");
    EXPECT_EQ(next_grep_word(rest), std::nullopt);
    EXPECT_TRUE(rest.empty());
}

TEST(ReadExistingFilesTest, LeavesOutMissingUnreadableAndNonUtf8Files) {
    TempFolder dir;
    dir.write("good", "KillUserProcesses=no\n");
    dir.write("bad", "caf\xe9");
    dir.write("empty", "");
    fs::create_directory(dir.path() / "folder");
    const auto p = [&](const char* name) { return (dir.path() / name).string(); };
    // A missing path, a folder and a non-UTF-8 file are left out. An empty file is kept as "", and
    // the results keep the order of the input.
    EXPECT_EQ(read_existing_files({p("missing"), p("good"), p("bad"), p("folder"), p("empty")}),
              (std::vector<std::string>{"KillUserProcesses=no\n", ""}));
}

TEST(RelativePathsTest, KeepsTheRestOfPathsInsideTheBaseByWholeComponents) {
    const std::vector<std::string> paths = {
        "/a/b/c/d", "/a/b", "/a/bc", "/a/b/", "/a//b/./e/", "/x/a/b/c", "a/b/c", "/a/b/\xff.txt",
    };
    // "/a/bc" shares text with the base but not a whole component, so it is dropped, as are
    // "/x/a/b/c" and the relative "a/b/c". "/a//b/./e/" normalizes to "e", and the invalid byte
    // becomes U+FFFD. A trailing slash on the base changes nothing.
    EXPECT_EQ(collect_relative_paths(paths, "/a/b"),
              (std::vector<std::string>{"c/d", "", "", "e", "\ufffd.txt"}));
    EXPECT_EQ(collect_relative_paths(paths, "/a/b/"),
              (std::vector<std::string>{"c/d", "", "", "e", "\ufffd.txt"}));
    EXPECT_EQ(collect_relative_paths({}, "/a"), std::vector<std::string>{});
}

TEST(TakeStepsTest, TakeTheFirstExactMatchOrNone) {
    std::vector<DiffFile> files(3);
    files[0].path = "src/a.cpp";
    files[0].additions = 1;
    files[1].path = "src/b.cpp";
    files[1].old_path = "src/old.cpp";
    files[2].path = "src/a.cpp";
    files[2].additions = 2;
    // Two entries share "src/a.cpp", and the first one, with 1 addition, is the one returned.
    // Matching is exact and case-sensitive.
    auto first = take_file_by_path(files, "src/a.cpp");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->additions, 1u);
    EXPECT_FALSE(take_file_by_path(files, "src/old.cpp"));  // the former path is not consulted
    EXPECT_FALSE(take_file_by_path(files, "SRC/a.cpp"));
    EXPECT_FALSE(take_file_by_path({}, "src/a.cpp"));

    std::vector<TaskInfo> tasks(2);
    tasks[0].branch = "feature";
    tasks[0].path = "/w/1";
    tasks[1].branch = "feature";
    tasks[1].path = "/w/2";
    // Both tasks are on "feature", so the first path is returned. A prefix such as "feat" does not
    // match.
    auto task = take_worktree_entry(tasks, "feature");
    ASSERT_TRUE(task);
    EXPECT_EQ(task->path, "/w/1");
    EXPECT_FALSE(take_worktree_entry(tasks, "feat"));
}

TEST(FolderEntriesTest, KeepsFoldersAndLinksToFoldersWithTheirRepoFlag) {
    TempFolder dir;
    const auto& root = dir.path();
    fs::create_directory(root / "plain");
    fs::create_directory(root / ".hidden");
    fs::create_directories(root / "repo" / ".git");
    fs::create_directory(root / "worktree");
    std::ofstream(root / "worktree" / ".git") << "gitdir: /elsewhere\n";
    fs::create_directory_symlink(root / "repo", root / "link");
    fs::create_symlink(root / "nowhere", root / "broken");
    std::ofstream(root / "file.txt") << "x";
    // A name with an invalid byte is listed with U+FFFD in its place.
    fs::create_directory(root / std::string("bad\xff", 4));

    // Only folders and links to folders are listed, so the broken link and file.txt never appear.
    // A ".git" that is either a folder or a file marks the entry as a repo, and a link takes the
    // flag of its target.
    auto listed = [&](bool hidden) {
        auto entries = collect_folder_entries(fs::directory_iterator(root), hidden);
        std::vector<std::string> out;
        for (const auto& e : entries) {
            out.push_back(e.name + (e.repo ? " (repo)" : ""));
        }
        std::sort(out.begin(), out.end());  // the listing order is the system's
        return out;
    };
    EXPECT_EQ(listed(false), (std::vector<std::string>{"bad\ufffd", "link (repo)", "plain",
                                                       "repo (repo)", "worktree (repo)"}));
    EXPECT_EQ(listed(true), (std::vector<std::string>{".hidden", "bad\ufffd", "link (repo)",
                                                      "plain", "repo (repo)", "worktree (repo)"}));
}

TEST(UnicodeTest, LowerCasingUsesFullMappingsAndFinalSigmaWithoutLanguageRules) {
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"ASCII", "Docs_10", "docs_10"},
        {"dotted capital I becomes two code points", "\u0130", "i\u0307"},
        {"final sigma at the end of a word", "\u039f\u0394\u039f\u03a3",
         "\u03bf\u03b4\u03bf\u03c2"},
        {"lone sigma is not final", "\u03a3", "\u03c3"},
        {"capital sharp s", "\u1e9e", "\u00df"},
        {"plain I is not Turkish", "I", "i"},
        {"text that grows", std::string(10, 'A') + "\u0130", std::string(10, 'a') + "i\u0307"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(to_lower_full(c.in), c.out);
    }
}

TEST(UnicodeTest, LossyConversionReplacesEachMaximalSubpart) {
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"valid text unchanged", "caf\u00e9", "caf\u00e9"},
        {"stray byte",
         "a\xff"
         "b",
         "a\ufffd"
         "b"},
        {"truncated four-byte sequence is one subpart", "\xf0\x9f\x98", "\ufffd"},
        {"overlong lead counts per byte", "\xc0\x80", "\ufffd\ufffd"},
        {"invalid second byte ends the subpart", "\xe0\x80\x80", "\ufffd\ufffd\ufffd"},
        {"surrogate", "\xed\xa0\x80", "\ufffd\ufffd\ufffd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8_lossy(c.in), c.out);
        // Ties the two helpers together: text is valid exactly when the lossy conversion leaves it
        // unchanged.
        EXPECT_EQ(is_valid_utf8(c.in), c.in == c.out);
    }
}

TEST(UnicodeTest, TrimmingRemovesWhiteSpaceOnlyAtTheEnds) {
    EXPECT_EQ(trim_white_space("\u3000 a b \u00a0\t\r"), "a b");
    EXPECT_EQ(trim_white_space("\u200bx"), "\u200bx");
    // The trailing "\xff" is invalid rather than white space, so trimming stops there and the
    // space before it stays.
    EXPECT_EQ(trim_white_space("x \xff"), "x \xff");
    EXPECT_EQ(trim_white_space(" \u2028 "), "");
    EXPECT_TRUE(is_blank("\u0085\u2029\v\f"));
    EXPECT_FALSE(is_blank("\xa0"));  // a lone continuation byte, not U+00A0
}

}  // namespace
}  // namespace pivrad
