// A file too large to show whole on its page in the Changes window: against the real daemon and a
// real repository, every change of a 20 MB file is on the page under a notice that says why the
// rest is not; and what the page makes of each kind of reply, also an older daemon's cut whole
// file.
#include <gtest/gtest.h>

#include <QLabel>
#include <QToolButton>

#include "Model/Diff/PatchLine.hpp"
#include "Model/Review/WholeFileModel.hpp"
#include "ReviewTestSupport.hpp"
#include "Views/Diff/DiffWorkspace.hpp"
#include "Views/Diff/PatchView.hpp"
#include "Views/Review/ChangesWindow.hpp"
#include "Views/Review/FilePage.hpp"
#include "Views/Review/WholeFileView.hpp"

using namespace reviewtest;
using Reply = WholeFileModel::Reply;

namespace {

// A DiffWorkspace whose open, reveal and copyText do nothing, so the window's actions have no
// effect outside the test.
struct QuietWorkspace : DiffWorkspace {
    void open(const QString&) override {}
    void reveal(const QString&) override {}
    void copyText(const QString&) override {}
};

// `count` numbered lines of 50 bytes from `first` on.
QByteArray numberedLines(int first, int count) {
    QByteArray text;
    text.reserve(qsizetype(count) * 50);
    for (int i = first; i < first + count; ++i)
        text += QByteArray::number(i).rightJustified(8, '0').prepend("line ") +
                " of a file too large to show whole..\n";
    return text;
}

// True when any line of the view's patch holds `text` anywhere in it. A linear scan of the lines
// the view has parsed.
bool shows(const PatchView& view, const QString& text) {
    for (const PatchLine& line : view.lines()) {
        if (line.text.contains(text))
            return true;
    }
    return false;
}

}  // namespace

TEST(LargeFilePageTest, EveryChangeOfATwentyMegabyteFileIsOnItsPage) {
    ReviewHarness harness;
    ASSERT_TRUE(harness.start()) << harness.base.daemon.log().toStdString();
    QByteArray big = numberedLines(0, 400'000);
    // 400,000 lines of 50 bytes give exactly 20,000,000 bytes. This confirms the fixed line length
    // that the byte offsets of the replacements below rely on.
    ASSERT_EQ(big.size(), 20'000'000);
    const QString repo = harness.repository("shop", {{"big.txt", big}, {"small.txt", "a\n"}});
    ASSERT_FALSE(repo.isEmpty());
    auto session = harness.session(repo);
    ASSERT_TRUE(session);
    big.replace(2 * 50, 50, "a change near the start of the file..............\n");
    big.replace(220'000 * 50, 50, "a change 11 MB into the file, past any cut.......\n");
    ASSERT_TRUE(difftest::writeFile(repo + "/big.txt", big));

    QuietWorkspace workspace;
    ChangesBrowser::Services services;
    services.clock = &harness.base.clock;
    services.workspace = &workspace;
    // The window is opened on the session of the daemon named "local".
    ChangesWindow window(harness.model(), SessionSelection{QStringLiteral("local"), session->id},
                         nullptr, services);
    // The window lives on the stack, so closing it must not delete it as well.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    // The browser is created after the window is shown, so the test waits for it rather than
    // reading it at once.
    ASSERT_TRUE(waitUntil([&] { return window.browser(); }));
    window.browser()->model().select(QStringLiteral("big.txt"));
    ASSERT_TRUE(waitUntil([&] {
        return window.browser()->detail() == ChangesBrowser::Detail::File &&
               window.browser()->filePage();
    }));
    WholeFileView* body = window.browser()->filePage()->body();
    // Allows up to 60 s, because the daemon has to diff the 20 MB file before the model learns
    // that the file is too large.
    ASSERT_TRUE(waitUntil([&] { return body->model().tooLarge(); }, std::chrono::seconds(60)));
    PatchView* patch = body->patchView();
    // The patch is parsed asynchronously, so its lines are read only after parsing ends.
    ASSERT_TRUE(waitUntil([&] { return !patch->parsing(); }));
    EXPECT_TRUE(shows(*patch, "a change near the start")) << "the first change";
    EXPECT_TRUE(shows(*patch, "a change 11 MB into the file")) << "the change past the old cut";
    EXPECT_TRUE(shows(*patch, "line 00219999 of")) << "with the lines around it";
    EXPECT_FALSE(shows(*patch, "line 00100000 of")) << "not the whole file";
    // Two hunks with their context come to far fewer than 100 lines.
    EXPECT_LT(patch->lines().size(), 100);
    EXPECT_FALSE(body->showsWholeFile());
    EXPECT_TRUE(body->tooLargeNotice()->isVisibleTo(body));
    // The patch view's own notice stays hidden because the reply held every change.
    EXPECT_FALSE(patch->notice()->isVisibleTo(patch)) << "nothing is missing";

    // A file small enough comes whole, without the notice.
    window.browser()->model().select(QStringLiteral("small.txt"));
    // The file is written after it is selected, and the refresh then makes the browser load it
    // again.
    ASSERT_TRUE(difftest::writeFile(repo + "/small.txt", "b\n"));
    window.browser()->refreshButton()->click();
    // Waits until the page shows small.txt whole, because the page for big.txt may still be
    // current for a while.
    ASSERT_TRUE(waitUntil([&] {
        FilePage* page = window.browser()->filePage();
        return page && page->path() == "small.txt" && page->body()->showsWholeFile();
    }));
    body = window.browser()->filePage()->body();
    EXPECT_FALSE(body->tooLargeNotice()->isVisibleTo(body));
}

// An older daemon cuts a large file's whole diff at its limit instead of sending its changes: the
// page then shows whichever of that and the ordinary patch holds more of the change.
TEST(LargeFilePageTest, EachReplyShowsAsMuchOfTheChangeAsItCan) {
    const QString path = QStringLiteral("big.txt");
    const QString twoChanges = patchOf(path, {"a"}, {"b"}) + "@@ -900,1 +900,1 @@\n-y\n+z\n";
    const QString cutAfterOne = patchOf(path, {"a"}, {"b"}) + " c\n d\n";
    const QString cutAfterTwo = twoChanges;
    const DiffFile ordinary = entry(path, twoChanges, 2, 2);
    // An ordinary patch that holds only the first hunk.
    const DiffFile ordinaryCut = entry(path, patchOf(path, {"a"}, {"b"}), 3, 3);
    const struct {
        const char* name;
        FileDiffReply reply;
        DiffFile ordinary;
        Reply expected;
    } rows[] = {
        {"a whole file", {entry(path, twoChanges, 2, 2)}, ordinary, Reply::WholeFile},
        {"a newer daemon's changes of a file too large",
         {entry(path, twoChanges, 2, 2), true},
         ordinary,
         Reply::Changes},
        {"an older daemon's cut whole file beside a whole patch",
         {entry(path, cutAfterOne, 2, 2)},
         ordinary,
         Reply::TooLargeForOlderDaemon},
        {"an older daemon's cut whole file that holds more than the cut patch",
         {entry(path, cutAfterTwo, 3, 3)},
         ordinaryCut,
         Reply::WholeFile},
    };
    for (const auto& row : rows) {
        // Names the row in any failure message.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WholeFileModel::replyKind(row.reply, row.ordinary), row.expected);
    }
}

TEST(LargeFilePageTest, TheChangesOnlyMarkIsReadWhereSetAndFalseWhereAbsent) {
    // Builds a reply from the fields every reply carries, followed by `extra`, and decodes it.
    const auto decoded = [](const char* extra) {
        return Wire::decode<FileDiffReply>(nlohmann::json::parse(
            std::string(R"({"path":"a","change":"modified","additions":0,"deletions":0,)"
                        R"("binary":false,"patch":"")") +
            extra + "}"));
    };
    ASSERT_TRUE(decoded(R"(,"changes_only":true)"));
    EXPECT_TRUE(decoded(R"(,"changes_only":true)")->changesOnly);
    ASSERT_TRUE(decoded(""));
    EXPECT_FALSE(decoded("")->changesOnly) << "an older daemon's whole file";
    EXPECT_EQ(decoded("")->file.path, "a");
    // A non-boolean mark makes the whole decode fail rather than being coerced.
    EXPECT_FALSE(decoded(R"(,"changes_only":"yes")"));
}
