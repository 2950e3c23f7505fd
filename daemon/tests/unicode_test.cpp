// The one UTF-8 validator of the daemon, and the text helpers built on it.
#include "base/unicode.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pivrad {
namespace {

using Lines = std::vector<std::string_view>;

// True when part's bytes lie inside whole's range, which shows that nonblank_lines returned views
// of the text and not copies.
bool is_view_into(std::string_view part, std::string_view whole) {
    return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

TEST(UnicodeTest, ValidUtf8HasNoOverlongFormsSurrogatesOrValuesPastTheLastCodePoint) {
    struct Row {
        const char* name;
        std::string text;
        bool valid;
    };
    // The overlong case is a two-byte encoding of a one-byte character, the surrogate is in the
    // range UTF-8 excludes, and the last case is one step past the highest code point.
    const std::vector<Row> rows = {
        {"ascii", "info", true},
        {"two bytes", "caf\xc3\xa9", true},
        {"four bytes", "\xf0\x9f\x98\x80", true},
        {"lone continuation", "\x80", false},
        {"cut short at the end", "ab\xe2\x82", false},
        {"overlong slash", "\xc0\xaf", false},
        {"surrogate", "\xed\xa0\x80", false},
        {"past U+10FFFF", "\xf4\x90\x80\x80", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(is_valid_utf8(row.text), row.valid);
    }
}

TEST(UnicodeTest, NonBlankLinesAreViewsOfWholeLinesWithoutTheirEndings) {
    struct Case {
        const char* name;
        std::string text;
        Lines nonblank;
    };
    // Lines split only at LF. A CR just before an LF belongs to the ending and is dropped, but a
    // lone CR stays in the line text.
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
        // Each line must point into c.text itself.
        for (auto line : forward) {
            EXPECT_TRUE(is_view_into(line, c.text));
        }
    }
}

TEST(UnicodeTest, LowerCasingUsesFullMappingsAndFinalSigmaWithoutLanguageRules) {
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    };
    // "text that grows" checks that output can be longer than input, because one code point maps
    // to two.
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
    // A truncated but valid prefix counts as one subpart and gets one replacement. A byte that can
    // never start a valid sequence, or a second byte out of range, gets one replacement per byte.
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
        // Text counts as valid exactly when the lossy conversion leaves it unchanged.
        EXPECT_EQ(is_valid_utf8(c.in), c.in == c.out);
    }
}

TEST(UnicodeTest, TrimmingRemovesWhiteSpaceOnlyAtTheEnds) {
    EXPECT_EQ(trim_white_space("\u3000 a b \u00a0\t\r"), "a b");
    EXPECT_EQ(trim_white_space("\u200bx"), "\u200bx");
    // The trailing invalid byte is not white space, so trimming stops there and the space before
    // it stays.
    EXPECT_EQ(trim_white_space("x \xff"), "x \xff");
    // U+2028 counts as white space, so this text trims to empty.
    EXPECT_EQ(trim_white_space(" \u2028 "), "");
    EXPECT_TRUE(is_blank("\u0085\u2029\v\f"));
    EXPECT_FALSE(is_blank("\xa0"));  // a lone continuation byte, not U+00A0
}

}  // namespace
}  // namespace pivrad
