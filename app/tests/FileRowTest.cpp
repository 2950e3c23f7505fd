// What a changed-file row shows: its badge, name, second line and trailing counts or word, and
// the texts of the line counts.
#include <gtest/gtest.h>

#include "Design/Theme.hpp"
#include "Views/Components/PrintableName.hpp"
#include "Views/Diff/DiffTheme.hpp"
#include "Views/Diff/FileRow.hpp"
#include "Views/Diff/LineCounts.hpp"

namespace {

// Builds a file modified by default with 3 lines added and none removed, and a patch that adds
// exactly those three lines, so each case below changes only the fields it is about.
DiffFile file(const QString& path, DiffFile::Change change = DiffFile::Change::Modified) {
    DiffFile f;
    f.path = path;
    f.change = change;
    f.additions = 3;
    f.deletions = 0;
    f.patch = "@@ -0,0 +1,3 @@\n+a\n+b\n+c\n";
    return f;
}

}  // namespace

TEST(FileRow, ShowsTheNameTheFolderOrTheOldPathAndTheCounts) {
    DiffFile renamed = file("src/new.cpp", DiffFile::Change::Renamed);
    renamed.oldPath = "src/old.cpp";
    DiffFile binary = file("img/logo.png");
    binary.binary = true;
    DiffFile folder = file("build/out/", DiffFile::Change::Untracked);
    DiffFile counted = folder;
    // A copy of the untracked folder that also carries FolderContents{1234, true, {}}; with these
    // values the row's trailing text becomes "1,234+ files" instead of the word "folder".
    counted.folder = FolderContents{1234, true, {}};
    struct Row {
        const char* name;
        DiffFile file;
        bool showsDirectory;
        // showsDirectory is passed to secondLine: false drops the folder from the second line, but
        // a rename's "from" path is still shown.
        QString shownName, second, trailing, badge;
    };
    const Row rows[] = {
        {"a file in a folder", file("src/app/main.cpp"), true, "main.cpp", "src/app", "", "M"},
        {"the folder only when asked", file("src/app/main.cpp"), false, "main.cpp", "", "", "M"},
        {"a file at the root has no second line", file("README.md", DiffFile::Change::Added), true,
         "README.md", "", "", "A"},
        {"a rename shows where it came from, even in a flat list", renamed, false, "new.cpp",
         "from src/old.cpp", "", "R"},
        {"a binary file", binary, true, "logo.png", "img", "binary", "M"},
        {"an untracked folder without a summary", folder, true, "out/", "build", "folder", "U"},
        {"an untracked folder with a count", counted, true, "out/", "build", "1,234+ files", "U"},
        {"a deleted file", file("gone.txt", DiffFile::Change::Deleted), true, "gone.txt", "", "",
         "D"},
        {"a line feed in a name stays visible", file("docs/old\nnew.txt"), true,
         "old\u2039LF\u203anew.txt", "docs", "", "M"},
        {"control characters in a folder", file("a\tb\x7f/c\rd"), true, "c\u2039CR\u203ad",
         "a\u2039HT\u203ab\u2039DEL\u203a", "", "M"},
        {"a right-to-left override cannot turn the name around",
         file("odd/rtl\u202etxt.exe\u200f.md"), true, "rtl\u2039RLO\u203atxt.exe\u2039RLM\u203a.md",
         "odd", "", "M"},
    };
    // Each row is checked against four static functions, so no widget is built. The badge is
    // compared only by its letter, so a default QPalette is enough here.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FileRow::name(row.file), row.shownName);
        EXPECT_EQ(FileRow::secondLine(row.file, row.showsDirectory), row.second);
        EXPECT_EQ(FileRow::trailingText(row.file), row.trailing);
        EXPECT_EQ(FileRow::badge(row.file.change, QPalette()).letter, row.badge);
    }
    // The help text and the accessible text are each checked on one case. The accessible text
    // joins the change word, the name, the second line and the spoken counts.
    EXPECT_EQ(FileRow::badge(DiffFile::Change::Untracked, QPalette()).help,
              "New, not yet added to git");
    EXPECT_EQ(FileRow::accessibleText(renamed, true),
              "Renamed, new.cpp, from src/old.cpp, 3 lines added, 0 removed");
}

// Every character that draws nothing or turns the text around becomes its own mark; letters of
// every script, and joiners inside emoji, stay as they are.
TEST(FileRow, NamesShowControlsAndDirectionMarksAsMarks) {
    struct Case {
        const char* name;
        QString text;
        QString shown;
    };
    const Case cases[] = {
        {"plain names stay", "src/main.cpp", "src/main.cpp"},
        {"C0 controls by their names", QString("a") + QChar(0) + "\x1b\x1f", "a‹NUL›‹ESC›‹US›"},
        {"DEL", "a\x7f", "a‹DEL›"},
        {"C1 controls by their code", "a\u0085b\u009f", "a‹U+0085›b‹U+009F›"},
        {"line and paragraph separators", "a\u2028b\u2029", "a‹LS›b‹PS›"},
        {"embeddings and overrides", "\u202a\u202b\u202c\u202d\u202e", "‹LRE›‹RLE›‹PDF›‹LRO›‹RLO›"},
        {"isolates", "\u2066\u2067\u2068\u2069", "‹LRI›‹RLI›‹FSI›‹PDI›"},
        {"direction marks", "\u200e\u200f\u061c", "‹LRM›‹RLM›‹ALM›"},
        {"right-to-left letters stay", "\u05e9\u05dc\u05d5\u05dd.md",
         "\u05e9\u05dc\u05d5\u05dd.md"},
        {"an emoji joined by a zero-width joiner stays", "\U0001F469\u200D\U0001F4BB.txt",
         "\U0001F469\u200D\U0001F4BB.txt"},
    };
    // hasMarks must be true exactly when of() changes the text, so the two functions cannot
    // disagree on any case in the table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PrintableName::of(c.text), c.shown);
        EXPECT_EQ(PrintableName::hasMarks(c.text), c.text != c.shown);
    }
}

TEST(FileRow, BadgesAndCountsStayReadableOnASelectedRow) {
    using Change = DiffFile::Change;
    // In both the light and the dark theme, the colours for a selected row (the extra true
    // argument) must reach a contrast of at least 3.0 against the palette's Highlight colour.
    for (const bool dark : {false, true}) {
        const QPalette palette = Theme::windowPalette(dark);
        const QColor selection = palette.color(QPalette::Highlight);
        struct Mark {
            std::string name;
            QColor color;
        };
        std::vector<Mark> marks{{"additions", LineCounts::additionsColor(palette, true)},
                                {"deletions", LineCounts::deletionsColor(palette, true)}};
        for (const Change change :
             {Change::Modified, Change::Added, Change::Deleted, Change::Renamed, Change::Untracked})
            marks.push_back({FileRow::badge(change, palette).letter.toStdString(),
                             FileRow::badge(change, palette, true).color});
        for (const Mark& mark : marks)
            EXPECT_GE(DiffTheme::contrast(mark.color, selection), 3.0)
                << (dark ? "dark " : "light ") << mark.name;
    }
    // Unselected rows show the theme's text colours, readable on the window and a field.
    for (const bool dark : {false, true}) {
        const QPalette palette = Theme::windowPalette(dark);
        // Unselected colours must reach the stricter 4.5 against both Window and Base, since a row
        // may be drawn on either background.
        for (const QColor& colour :
             {LineCounts::additionsColor(palette), LineCounts::deletionsColor(palette),
              FileRow::badge(Change::Modified, palette).color}) {
            EXPECT_GE(DiffTheme::contrast(colour, palette.color(QPalette::Window)), 4.5);
            EXPECT_GE(DiffTheme::contrast(colour, palette.color(QPalette::Base)), 4.5);
        }
    }
}

TEST(FileRow, LineCountsShowBothSignsAlsoForZero) {
    LineCounts counts;
    // No deletions still gives a signed count: "−0" uses U+2212, the minus sign, not a hyphen. A
    // count of zero is shown, not left out.
    counts.setCounts(12, 0);
    EXPECT_EQ(LineCounts::additionsText(12), "+12");
    EXPECT_EQ(LineCounts::deletionsText(0), "\u22120");
    EXPECT_EQ(counts.accessibleName(), "12 lines added, 0 removed");
    EXPECT_GT(counts.sizeHint().width(), 0);
}

// A row narrower than its name and counts (the Changes window's tree at 900 by 600, a German tag
// longer than "cut") keeps about ten characters of the file's name: the tag gives way first, then
// the counts, and the badge, name and counts never overlap or leave the row.
TEST(FileRow, ANarrowRowKeepsTheNameAndGivesUpTheTagThenTheCounts) {
    DiffFile cut = file("src/payments/checkout_session_handler_for_the_eu.py");
    cut.additions = 2000;
    // Counts far above the three lines the patch holds make the row tagged, and the assertion
    // makes sure the tag cases below really test a tag.
    cut.deletions = 2000;  // the patch shows 3 of them: "cut"
    ASSERT_FALSE(FileRow::shownTag(PatchShown::of(cut)).isEmpty());
    const FileRow row(false);
    const QFontMetrics nameMetrics(Theme::bodyFont());
    const QFontMetrics metadata(Theme::metadataFont());
    // The name's share is its own width, capped at ten average characters, so a long path does not
    // demand its full length.
    const int readable = std::min(nameMetrics.horizontalAdvance(FileRow::name(cut)),
                                  nameMetrics.averageCharWidth() * 10);
    const int counts = LineCounts::width(cut.additions, cut.deletions);
    // The tag needs its text width in the metadata font plus 6 pixels.
    const int tag = metadata.horizontalAdvance(FileRow::shownTag(PatchShown::of(cut))) + 6;
    // Padding, badge and gaps around the name.
    const int frame = 8 + 14 + 8 + 4 + 8;
    // Each row is one pixel either side of a threshold. At frame + readable + counts + tag
    // everything fits; one pixel less drops the tag. At frame + readable + counts − 1 the counts
    // go too. The last row leaves the name only readable / 2.
    const struct {
        const char* name;
        int width;
        bool tag, counts;
    } rows[] = {
        {"room for all", frame + readable + counts + tag + 200, true, true},
        {"just room for all", frame + readable + counts + tag, true, true},
        {"no room for the tag", frame + readable + counts + tag - 1, false, true},
        {"no room for the counts", frame + readable + counts - 1, false, false},
        {"narrower than the name's part", frame + readable / 2, false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QRect rect(0, 0, r.width, 40);
        const FileRow::Geometry g = row.geometry(rect, cut);
        EXPECT_EQ(g.showsTag, r.tag);
        EXPECT_EQ(g.showsTrailing, r.counts);
        // For wide rows the name keeps its readable share. In the narrowest row, r.width − frame
        // is readable / 2, so the name must take all the space that is left.
        EXPECT_GE(g.name.width(), std::min(readable, r.width - frame)) << "the name keeps room";
        EXPECT_GT(g.name.left(), g.badge.right()) << "the name starts after the badge";
        if (g.showsTrailing) {
            EXPECT_LT(g.name.right(), g.trailing.left()) << "the name ends before the counts";
            // When the tag is shown it shares the trailing rectangle with the counts, so that
            // rectangle must be wide enough for both.
            EXPECT_GE(g.trailing.width(), counts + (r.tag ? tag : 0));
        }
        // Whatever is dropped, the badge and the name, and the trailing part when it is shown,
        // must stay inside the row's rectangle.
        EXPECT_TRUE(rect.contains(g.badge) && rect.contains(g.name)) << "inside the row";
        if (g.showsTrailing) {
            EXPECT_TRUE(rect.contains(g.trailing));
        }
    }
}
