/*
 * Measures the resident memory of WholeFileView pages built over synthetic patches of a large
 * file. The patches use fixed-width lines. `measure` starts a scripted daemon that answers every
 * "git.file_diff" request by reading one reply file. Before each page it rewrites that file, then
 * calls `show`. `show` reads VmRSS, resets the peak, builds the page and waits until it is
 * decided, parsed, coloured and done finding uses. It then reads the memory again, closes the page
 * and takes a last reading. One PatchGrammars object serves every showing.
 */
#include "bigfile_page.hpp"

#include <malloc.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include "HostConnectionTestSupport.hpp"
#include "Model/Diff/PatchGrammars.hpp"
#include "Views/Diff/PatchView.hpp"
#include "Views/Review/WholeFileView.hpp"

namespace bigfilepage {

namespace {

using namespace linktest;

// 8 × 1024 × 1024 bytes, the cut applied to the second page's whole-file patch.
constexpr qsizetype kOldCut = 8'388'608;

// Line `i` of the file, 50 bytes with its line feed, in a language with a built-in grammar.
QByteArray line(qsizetype i) {
    // Eight zero-padded digits keep every line at exactly 50 bytes below 100,000,000 lines, so
    // 400,000 lines make 20,000,000 bytes.
    return "const value_" + QByteArray::number(i).rightJustified(8, '0') +
           " = 1; // a large file .......\n";
}

// Also 50 bytes, so a changed line keeps the file's size.
QByteArray changedLine(qsizetype i) {
    return "const value_" + QByteArray::number(i).rightJustified(8, '0') +
           " = 2; // as it is now .......\n";
}

// A unified patch of `lines` lines changed at `changes`, with `context` lines around each change
// (the whole file in one hunk when `context` is that large), cut at `cut` bytes when given.
QByteArray patchOf(qsizetype lines, const QList<qsizetype>& changes, qsizetype context,
                   qsizetype cut = -1) {
    QByteArray patch =
        "diff --git a/big.ts b/big.ts\nindex 1111111..2222222 100644\n"
        "--- a/big.ts\n+++ b/big.ts\n";
    // Each change gets a window of `context` lines. A window merges into the previous one when it
    // overlaps or touches it, which assumes `changes` is ascending. With 400,000 lines, changes
    // {2, 220000} and context 3, this gives hunks [0,5] and [219997,220003]. With context equal to
    // the line count, both windows cover the whole file and merge into one hunk.
    QList<std::pair<qsizetype, qsizetype>> hunks;
    for (qsizetype at : changes) {
        const qsizetype first = std::max<qsizetype>(0, at - context);
        const qsizetype last = std::min(lines - 1, at + context);
        if (!hunks.isEmpty() && first <= hunks.back().second + 1)
            hunks.back().second = last;
        else
            hunks.append({first, last});
    }
    for (const auto& [first, last] : hunks) {
        // Each change replaces one line with one, so the old and new ranges are equal: hunk [0,5]
        // gives "@@ -1,6 +1,6 @@".
        const QByteArray span =
            QByteArray::number(first + 1) + "," + QByteArray::number(last - first + 1);
        patch += "@@ -" + span + " +" + span + " @@\n";
        for (qsizetype i = first; i <= last; ++i) {
            if (changes.contains(i))
                patch += '-' + line(i) + '+' + changedLine(i);
            else
                patch += ' ' + line(i);
            // Checked after each line, so at most one line pair overshoots. The result keeps
            // everything up to the last line feed at or before byte `cut`, which drops any partial
            // line.
            if (cut >= 0 && patch.size() > cut)
                return patch.left(patch.lastIndexOf('\n', cut) + 1);
        }
    }
    return patch;
}

// The record as the daemon writes it: JSON text of a patch with its counts.
QByteArray record(const QByteArray& patch, qsizetype changed, bool changesOnly) {
    QByteArray escaped = patch;
    // Backslashes are escaped first, so the ones added for quotes and line feeds are not doubled.
    escaped.replace("\\", "\\\\").replace("\"", "\\\"").replace("\n", "\\n");
    // Each change is one deletion plus one addition, so both counts equal `changed`.
    return R"({"path":"big.ts","change":"modified","additions":)" + QByteArray::number(changed) +
           R"(,"deletions":)" + QByteArray::number(changed) + R"(,"binary":false,"patch":")" +
           escaped + '"' + (changesOnly ? R"(,"changes_only":true})" : "}");
}

// VmRSS or VmHWM of this process, in MiB.
double statusMiB(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& row : status.readAll().split('\n')) {
        // A row reads like "VmHWM:   204800 kB". The first token after the key is in kB and is
        // divided by 1024, giving 200.0 MiB. The function answers 0 when the file cannot be read
        // or the key is absent.
        if (row.startsWith(key))
            return row.mid(qstrlen(key)).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // On Linux, writing 5 to clear_refs resets VmHWM to the current resident size. If the open
    // fails, the peak is left as it was.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void settle(qint64 ms) {
    QElapsedTimer timer;
    timer.start();
    // Runs pending events in 10 ms slices, so queued work and deferred deletions happen before the
    // next reading.
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

struct Page {
    QString name;
    qsizetype lines;
    QList<qsizetype> changes;
    QByteArray reply;  // the "git.file_diff" result
};

// One page built, shown until its rows and colours are in, and closed.
struct Showing {
    double before = 0;  // MiB resident before the page
    double shown = 0;   // once its rows, colours and uses are in
    double peak = 0;    // the peak while it was built (VmHWM)
    double closed = 0;  // a second after it was closed
    QString shows;
};

// `trimBefore` returns free heap to the system before the first reading. The repeated rounds pass
// false, so memory kept by the allocator from the previous page shows up in their "before".
std::optional<Showing> show(const Page& page, HostConnection* host, PatchGrammars& grammars,
                            bool trimBefore) {
    DiffFile ordinary;
    ordinary.path = QStringLiteral("big.ts");
    ordinary.additions = ordinary.deletions = page.changes.size();
    // The list entry always carries a context-3 patch. The page's own reply arrives through the
    // scripted daemon.
    ordinary.patch = QString::fromUtf8(patchOf(page.lines, page.changes, 3));
    if (trimBefore)
        malloc_trim(0);
    Showing showing;
    showing.before = statusMiB("VmRSS:");
    // Reset after the "before" reading, so peak minus before is the growth while the page is
    // built.
    resetPeak();
    WholeFileView::Input input;
    input.host = host;
    input.sessionID = QStringLiteral("s");
    input.file = ordinary;
    input.grammars = &grammars;
    auto view = std::make_unique<WholeFileView>(std::move(input));
    view->resize(1200, 900);
    view->show();
    PatchView* patch = view->patchView();
    const auto done = [&] {
        const bool decided = view->showsWholeFile() || view->model().tooLarge();
        const auto& syntax = patch->syntax();
        // A patch too long to colour whole is coloured around the rows on screen only.
        const bool coloured =
            syntax && syntax->patch == patch->file().patch &&
            (syntax->whole || patch->file().patch.size() > PatchView::kColouredWhole);
        // Uses are still being found while `isFinding` is true. All four conditions must hold at
        // once.
        return decided && !patch->parsing() && coloured && !view->model().usage().isFinding();
    };
    if (!waitUntil(done, std::chrono::seconds(120))) {
        std::fprintf(stderr,
                     "%s: the page did not settle (decided %d, parsing %d, coloured %d, "
                     "finding uses %d)\n",
                     qPrintable(page.name), int(view->showsWholeFile() || view->model().tooLarge()),
                     int(patch->parsing()), int(patch->syntax().has_value()),
                     int(view->model().usage().isFinding()));
        // `measure` turns this into an empty table.
        return std::nullopt;
    }
    settle(500);
    showing.shown = statusMiB("VmRSS:");
    showing.peak = statusMiB("VmHWM:");
    showing.shows = view->showsWholeFile()
                        ? QStringLiteral("the whole file, %1 rows").arg(patch->lines().size())
                        : QStringLiteral("its changes, %1 rows").arg(patch->lines().size());
    // Destroying the view and then waiting one second lets deferred deletions finish before the
    // "closed" reading.
    view.reset();
    settle(1000);
    showing.closed = statusMiB("VmRSS:");
    return showing;
}

bool writeReply(const QString& path, const Page& page) {
    QFile reply(path);
    // The script substitutes the request's id for `$id` each time it reads this file.
    return reply.open(QIODevice::WriteOnly) &&
           reply.write(R"({"id":$id,"result":)" + page.reply + "}\n") >= 0;
}

QString mib(double value) {
    return QString::number(value, 'f', 1);
}

}  // namespace

QString measure() {
    QTemporaryDir dir;
    const QString replyPath = dir.filePath("reply");
    ManualClock clock;
    LinkTools tools;
    // After the two prepared answers, each request line has its id cut out. For
    // `{"id":7,"method":...}`, stripping through `"id":` and then from the first comma leaves 7.
    // "git.file_diff" gets the reply file with that id; every other request gets error -32601.
    tools.daemonPath = scriptedBridge(
        dir,
        answer(infoReply(1)) + answer(R"({"id":2,"result":[]})") +
            "while read line; do\n  id=${line#*'\"id\":'}; id=${id%%,*}\n"
            "  case \"$line\" in\n    *git.file_diff*) sed \"s/[$]id/$id/\" '" +
            replyPath +
            "' ;;\n    *) printf '{\"id\":%s,\"error\":{\"code\":-32601,\"message\":\"no\"}}\\n' "
            "\"$id\" ;;\n  esac\ndone\n");
    tools.clock = &clock;
    TestHost host(Host::local(), tools);
    host->connectToDaemon();
    if (!host.waitFor(HostConnection::State::Connected))
        return QString();
    PatchGrammars grammars;

    const qsizetype bigLines = 400'000;  // 20 MB
    const QList<qsizetype> bigChanges{2, 220'000};
    const qsizetype wholeLines = 160'000;  // 8 MB
    const QList<qsizetype> wholeChanges{2, 100'000};
    // Page 1 sends context 3 marked changes_only. Page 2 sends the whole file cut at kOldCut. Page
    // 3, reused by the repeated rounds through `pages.back()`, sends the whole 8 MB file.
    const std::vector<Page> pages = {
        {QStringLiteral("20 MB file, two changes: its changes with the usual context"), bigLines,
         bigChanges, record(patchOf(bigLines, bigChanges, 3), 2, true)},
        {QStringLiteral("20 MB file, two changes: an older daemon's whole diff cut at 8 MiB"),
         bigLines, bigChanges, record(patchOf(bigLines, bigChanges, bigLines, kOldCut), 2, false)},
        {QStringLiteral("8 MB file, two changes: shown whole"), wholeLines, wholeChanges,
         record(patchOf(wholeLines, wholeChanges, wholeLines), 2, false)},
    };

    QString table;
    QTextStream stream(&table);
    stream << "| Page | Before, MiB | Shown, MiB | Growth, MiB | Peak growth, MiB | Shows |\n"
              "|---|--:|--:|--:|--:|---|\n";
    for (const Page& page : pages) {
        // A reply that cannot be written counts as a failed page.
        const auto showing = writeReply(replyPath, page)
                                 ? show(page, host.connection.get(), grammars, true)
                                 : std::nullopt;
        if (!showing)
            return QString();
        stream << "| " << page.name << " | " << mib(showing->before) << " | " << mib(showing->shown)
               << " | " << mib(showing->shown - showing->before) << " | "
               << mib(showing->peak - showing->before) << " | " << showing->shows << " |\n";
    }
    // The 8 MB file shown whole four times in a row, as a user opens and leaves its page, with
    // nothing trimmed in between: what a page took comes back when it closes.
    stream << "\nThe 8 MB file shown whole four times in a row (resident memory, MiB):\n\n"
              "| Showing | Before | Shown | Growth | Peak growth | A second after closing |\n"
              "|---|--:|--:|--:|--:|--:|\n";
    // Nothing is trimmed and the reply file is not rewritten, since it still holds the last page's
    // reply.
    for (int round = 1; round <= 4; ++round) {
        const auto showing = show(pages.back(), host.connection.get(), grammars, false);
        if (!showing)
            return QString();
        stream << "| " << round << " | " << mib(showing->before) << " | " << mib(showing->shown)
               << " | " << mib(showing->shown - showing->before) << " | "
               << mib(showing->peak - showing->before) << " | " << mib(showing->closed) << " |\n";
    }
    stream.flush();
    return table;
}

}  // namespace bigfilepage
