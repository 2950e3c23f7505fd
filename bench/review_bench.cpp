// The Changes window's goals beside the work git and the daemon do for the same change:
//   1. A change of 300 files (270 tracked files edited, 30 new ones): from opening the window to
//      its Overview of the 300 files (the daemon's "git.diff" included), beside `git diff HEAD`
//      with the new files read, `git diff --stat` + `git grep` run directly and the daemon's own
//      "git.diff" + "git.grep" for the same repository; and the daemon's "git.diff" alone beside
//      `git diff HEAD` with the new files read (what it cannot do without).
//   2. The impact analysis of 1,000 changed paths (with their patches), beside `git diff --stat`
//      of those 1,000 files.
//   3. Typing into the comment composer on the page of a 5,000-line file: the time each key
//      takes to be handled and painted, beside the same keys in a bare text editor.
// Each figure is a median of several runs on the real daemon in a private folder (offscreen).
//
// Usage: pivra_review_bench [--runs N] [--out FILE]. Prints a table.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "AppModelTestSupport.hpp"
#include "Model/Review/ImpactAnalysis.hpp"
#include "Views/Diff/CommentComposer.hpp"
#include "Views/Diff/PatchView.hpp"
#include "Views/Review/ChangesWindow.hpp"
#include "Views/Review/ImpactOverview.hpp"
#include "table_output.hpp"

namespace {

using namespace apptest;

// Returns the upper middle for an even count (4 values give the third smallest), and 0 rather than
// NaN when there are no values.
double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// p is a fraction here, not a percent: 10 values at p = 0.5 give index 5, the sixth smallest, and
// the min keeps p = 1 on the last value.
double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(double(values.size()) * p))];
}

// Wall-clock time of work in milliseconds, taken from nanoseconds so that work under a millisecond
// still shows its fraction.
double timedMs(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// True only when the program finished within 120 s with exit code 0; a failed start or a timeout
// also gives false.
bool run(const QString& folder, const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    return process.waitForFinished(120000) && process.exitCode() == 0;
}

// A repository with `count` source files committed, then each changed in a few lines, and
// `fresh` new files beside them.
QString changedRepository(const QString& root, int count, int fresh = 0) {
    // The folder is named after count, so the 270-file and the 1,000-file repositories sit side by
    // side under the same root.
    const QString repo = QDir(root).filePath(QStringLiteral("repo%1").arg(count));
    QDir().mkpath(repo);
    run(repo, "git", {"init", "-q", "-b", "main"});
    // Spreads the count files over 12 module folders, each file holding eight two-line functions;
    // with changed set, functions 0, 3 and 6 return value + 100, 103 and 106 instead of + 0, 3 and
    // 6, so every file differs from the commit in three places.
    const auto writeAll = [&](bool changed) {
        for (int i = 0; i < count; ++i) {
            const QString folder = QStringLiteral("%1/src/module%2").arg(repo).arg(i % 12);
            QDir().mkpath(folder);
            QFile file(QStringLiteral("%1/file%2.py").arg(folder).arg(i));
            file.open(QIODevice::WriteOnly);
            for (int f = 0; f < 8; ++f) {
                file.write(QStringLiteral("def handler_%1_%2(value):\n    return value + %3\n\n")
                               .arg(i)
                               .arg(f)
                               .arg(changed && f % 3 == 0 ? f + 100 : f)
                               .toUtf8());
            }
        }
    };
    writeAll(false);
    run(repo, "git", {"add", "-A"});
    // The identity is passed with -c so that the commit works without any git configuration on the
    // machine.
    run(repo, "git",
        {"-c", "user.name=B", "-c", "user.email=b@example.com", "commit", "-q", "-m", "base"});
    // Rewrites the same files after the commit, leaving them modified and unstaged, which is the
    // state git diff HEAD and the daemon then read.
    writeAll(true);
    // The new files are never added, so git lists them as untracked; 270 edited files plus 30 new
    // ones make the 300 files the window waits for.
    for (int i = 0; i < fresh; ++i) {
        QFile file(QStringLiteral("%1/src/new%2.py").arg(repo).arg(i));
        file.open(QIODevice::WriteOnly);
        for (int f = 0; f < 8; ++f)
            file.write(QStringLiteral("def fresh_%1_%2(value):\n    return value * %2\n\n")
                           .arg(i)
                           .arg(f)
                           .toUtf8());
    }
    return repo;
}

// `git diff HEAD` in `repo` and a read of each file git lists as untracked: the least any
// working-tree diff with new files does.
void gitDiffWithNewFiles(const QString& repo) {
    run(repo, "git", {"diff", "HEAD"});
    QProcess listing;
    listing.setWorkingDirectory(repo);
    // -z separates names with NUL bytes, so names holding spaces or newlines split correctly; the
    // trailing NUL leaves an empty last name, which the loop skips.
    listing.start("git", {"ls-files", "--others", "--exclude-standard", "-z"});
    listing.waitForFinished(120000);
    for (const QByteArray& name : listing.readAllStandardOutput().split('\0')) {
        if (name.isEmpty())
            continue;
        QFile file(repo + u'/' + QString::fromUtf8(name));
        if (file.open(QIODevice::ReadOnly))
            (void)file.readAll();
    }
}

// ms is the headline figure and met the goal check made by the measure itself; main prints every
// row with yes or a bold no.
struct Row {
    QString measure;
    double ms;
    QString beside;  // what it is compared with, and the ratio
    QString goal;
    bool met;
};

// Each run times five things in a fixed order on the same repository: the plain git baseline, the
// daemon's diff alone, git's stat and grep, the daemon's diff and grep, and a new window up to its
// painted Overview. The medians make two rows: the window beside three baselines, and the daemon's
// diff beside the plain baseline, with a goal of at most 1.3 times it.
std::vector<Row> overviewOfAChange(ModelHarness& harness, int runs) {
    const QString repo = changedRepository(harness.dir.path(), 270, 30);
    const auto session = harness.create(QStringLiteral("bench"), repo);
    std::vector<double> window, daemon, git, diff, plain;
    for (int i = 0; i < runs; ++i) {
        plain.push_back(timedMs([&] { gitDiffWithNewFiles(repo); }));
        diff.push_back(timedMs(
            [&] { (void)harness.request<DiffResult>("git.diff", SessionRef{session->id}); }));
        git.push_back(timedMs([&] {
            run(repo, "git", {"diff", "--stat"});
            // -w and -F match the name as a whole word and as a literal string; handler_7_3 is one
            // of the functions written into file 7.
            run(repo, "git", {"grep", "-n", "-w", "-F", "-e", "handler_7_3"});
        }));
        daemon.push_back(timedMs([&] {
            (void)harness.request<DiffResult>("git.diff", SessionRef{session->id});
            (void)harness.request<GrepResult>("git.grep", GrepParams{session->id, {"handler_7_3"}});
        }));
        window.push_back(timedMs([&] {
            // A new window is built in each run, so its construction counts; WA_DeleteOnClose is
            // cleared because the window is a stack object.
            ChangesWindow shown(harness.model(), SessionSelection{"local", session->id}, nullptr);
            shown.setAttribute(Qt::WA_DeleteOnClose, false);
            shown.show();
            // The timing ends only once the browser shows the Overview with all 300 files, so the
            // daemon's diff falls inside the figure.
            linktest::waitUntil([&] {
                return shown.browser() &&
                       shown.browser()->detail() == ChangesBrowser::Detail::Overview &&
                       shown.browser()->overview()->input().fileCount == 300;
            });
            // Painted, as the user sees it.
            (void)shown.grab();
        }));
    }
    const double w = median(window);
    const double d = median(daemon);
    const double g = median(git);
    const double f = median(diff);
    const double p = median(plain);
    // Each ratio divides the window's median by a baseline's median, so 240 ms beside 80 ms prints
    // 3.00×.
    return {{"Open the window to its Overview of 300 changed files", w,
             QStringLiteral("git diff HEAD + reading the new files %1 ms (%2×); daemon git.diff + "
                            "git.grep %3 ms (%4×); git diff --stat + git grep %5 ms (%6×)")
                 .arg(p, 0, 'f', 1)
                 .arg(w / p, 0, 'f', 2)
                 .arg(d, 0, 'f', 1)
                 .arg(w / d, 0, 'f', 2)
                 .arg(g, 0, 'f', 1)
                 .arg(w / g, 0, 'f', 2),
             "< 300 ms", w < 300},
            {"The daemon's git.diff of the same 300 files", f,
             QStringLiteral("git diff HEAD + reading the new files %1 ms (%2×)")
                 .arg(p, 0, 'f', 1)
                 .arg(f / p, 0, 'f', 2),
             "≤ 1.3× git diff HEAD + reads", f <= 1.3 * p}};
}

// The 1,000 paths cycle through ten shapes (sources, tests, manifests, lock files, docs, config,
// migrations, images, a folder, certificates), each with a two-line patch, so every shape occurs
// 100 times.
Row analysisOfPaths(ModelHarness& harness, int runs) {
    const char* const shapes[] = {"src/app/%1.py",        "tests/test_%1.py", "web/%1/package.json",
                                  "web/%1/yarn.lock",     "docs/%1.md",       "config/%1.yml",
                                  "db/migrations/%1.sql", "assets/%1.png",    "build/%1/",
                                  "certs/%1.pem"};
    QList<DiffFile> files;
    for (int i = 0; i < 1000; ++i) {
        DiffFile file;
        file.path = QString::fromLatin1(shapes[i % 10]).arg(i);
        file.additions = i % 50;
        file.deletions = i % 7;
        file.patch = QStringLiteral("@@ -1,2 +1,2 @@\n-old %1\n+new %1\n context\n").arg(i);
        files << file;
    }
    std::vector<double> times;
    // The analysis runs five times as many rounds as the git baseline, which is the count main's
    // heading states.
    for (int i = 0; i < runs * 5; ++i)
        times.push_back(timedMs([&] { (void)ImpactAnalysis::of(ImpactFile::from(files)); }));
    // The baseline repository holds 1,000 files with three edited places each, the same number of
    // changed paths as the analysis sees.
    const QString repo = changedRepository(harness.dir.path(), 1000);
    std::vector<double> git;
    for (int i = 0; i < runs; ++i)
        git.push_back(timedMs([&] { run(repo, "git", {"diff", "--stat"}); }));
    const double a = median(times);
    const double g = median(git);
    // Three decimals keep a small ratio readable: 2 ms beside 400 ms prints 0.005×.
    return {"Impact analysis of 1,000 changed paths", a,
            QStringLiteral("git diff --stat of 1,000 changed files %1 ms (%2×)")
                .arg(g, 0, 'f', 1)
                .arg(a / g, 0, 'f', 3),
            "< 50 ms", a < 50};
}

// The keys of `text` typed into `target`, each handled and painted before the next; the time of
// each.
std::vector<double> typeInto(QWidget* target, QWidget* window, const QString& text) {
    std::vector<double> times;
    for (const QChar c : text) {
        // Each key's press and release are sent straight to the target, then pending events run
        // and the window is grabbed, so the layout and painting a key causes fall inside its own
        // time.
        times.push_back(timedMs([&] {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
            QApplication::sendEvent(target, &release);
            QApplication::processEvents();
            (void)window->grab();
        }));
    }
    return times;
}

// Builds a 5,000-line patch with a one-line change on every 100th line (50 additions, 50
// deletions). Each run then types the same sentence into the composer on a split, folded view, and
// into a bare editor in a separate window.
Row typingOnALargePage(int runs) {
    DiffFile file;
    file.path = QStringLiteral("src/large.py");
    QString patch = QStringLiteral(
        "diff --git a/src/large.py b/src/large.py\n"
        "--- a/src/large.py\n+++ b/src/large.py\n@@ -1,5000 +1,5000 @@\n");
    for (int i = 1; i <= 5000; ++i) {
        if (i % 100 == 0) {
            patch += QStringLiteral("-    value_%1 = compute(%1)\n+    value_%1 = compute(%1, 2)\n")
                         .arg(i);
            ++file.additions;
            ++file.deletions;
        } else {
            patch += QStringLiteral("     value_%1 = compute(%1)\n").arg(i);
        }
    }
    file.patch = patch;
    const QString text = QStringLiteral(
        "Please keep the old signature; callers in the report "
        "module still pass one argument.");
    std::vector<double> page, bare;
    for (int r = 0; r < runs; ++r) {
        QWidget window;
        window.resize(1100, 750);
        auto* view = new PatchView(nullptr, &window);
        view->resize(1100, 750);
        view->setPatchLayout(PatchLayout::Split);
        view->setFolds(true);
        CommentContext context;
        // Callbacks that do nothing: the measure types into the composer but never saves or
        // removes a comment.
        context.add = [](const QList<PatchLine>&, const QString&) {};
        context.remove = [](const QUuid&) {};
        view->setComments(context);
        view->setFile(file);
        window.show();
        QApplication::processEvents();
        view->pick(view->lines()[100].id, false);
        QApplication::processEvents();
        CommentComposer* composer = view->findChild<CommentComposer*>();
        // A run with no composer is skipped and adds no samples to either list; if every run is
        // skipped, both lists stay empty and percentile gives 0.
        if (!composer)
            continue;
        for (double t : typeInto(composer->editor()->viewport(), &window, text))
            page.push_back(t);

        // The bare editor is typed into in the same run, right after the page, so both sets of
        // samples are taken under the same conditions.
        QWidget plain;
        plain.resize(1100, 750);
        auto* editor = new QPlainTextEdit(&plain);
        editor->resize(600, 100);
        plain.show();
        QApplication::processEvents();
        for (double t : typeInto(editor->viewport(), &plain, text))
            bare.push_back(t);
    }
    // The keys of all runs are pooled: the sentence has 84 characters, so 5 runs give 420 samples,
    // and p = 0.99 picks index 415.
    const double p = percentile(page, 0.99);
    const double b = percentile(bare, 0.99);
    return {"Typing in the comment composer on a 5,000-line file's page, p99 per key", p,
            QStringLiteral("median %1 ms; a bare text editor p99 %2 ms (%3×)")
                .arg(median(page), 0, 'f', 2)
                .arg(b, 0, 'f', 2)
                .arg(p / b, 0, 'f', 2),
            "< 16 ms", p < 16};
}

}  // namespace

int main(int argc, char** argv) {
    // Set before the QApplication is built, because the platform plugin is chosen then; the
    // offscreen plugin needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int runs = 5;
    QString out;
    const QStringList args = app.arguments();
    // A flag is read only when a value follows it, so a lone trailing flag is ignored; a --runs
    // value below 1, or one that is not a number, becomes 1.
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--runs")
            runs = std::max(1, args[i + 1].toInt());
        if (args[i] == u"--out")
            out = args[i + 1];
    }
    ModelHarness harness;
    // The daemon must start, and after the build must answer, before any measure runs; either
    // failure exits with 1 and prints no table.
    if (!harness.startDaemon()) {
        std::fputs("the daemon did not start\n", stderr);
        return 1;
    }
    harness.build();
    if (!harness.connectLocal()) {
        std::fputs("the daemon did not answer\n", stderr);
        return 1;
    }
    // The table lists rows in call order: the two overview rows, then the analysis, then the
    // typing.
    std::vector<Row> rows = overviewOfAChange(harness, runs);
    rows.push_back(analysisOfPaths(harness, runs));
    rows.push_back(typingOnALargePage(runs));

    QString table;
    QTextStream stream(&table);
    stream
        << QStringLiteral("Median of %1 runs (the analysis: of %2).\n\n").arg(runs).arg(runs * 5);
    stream << "| Measure | ms | Beside | Goal | Met |\n|---|--:|---|---|---|\n";
    for (const Row& row : rows)
        stream << "| " << row.measure << " | " << QString::number(row.ms, 'f', 2) << " | "
               << row.beside << " | " << row.goal << " | " << (row.met ? "yes" : "**no**")
               << " |\n";
    stream.flush();
    // The exit code is 0 whenever the table is published; a missed goal does not change it.
    return benchtable::publish(table, out) ? 0 : 1;
}
