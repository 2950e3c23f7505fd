// The patch model and the patch view on a 1 MiB patch (the daemon's cap for one diff): parsing
// with word changes, side-by-side pairing, folding, and the time from handing the view the file
// to its first painted screen, each the median of several runs. The patch is made from the
// project's own C++ sources: every line kept as context, with a seeded mix of edited lines (one
// word changed), replaced blocks, insertions and deletions, as an agent's change reads.
//
// Usage: pivra_patch_bench [--runs N] [--out FILE]. Runs offscreen; prints a table.
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "Model/Diff/PatchGrammars.hpp"
#include "Model/Diff/PatchLine.hpp"
#include "Model/Diff/PatchSegment.hpp"
#include "Model/Diff/SplitRow.hpp"
#include "Model/Diff/WordDiff.hpp"
#include "Model/Syntax/CodeGrammar.hpp"
#include "Model/Syntax/InstalledLanguage.hpp"
#include "Views/Diff/PatchCanvas.hpp"
#include "Views/Diff/PatchView.hpp"
#include "table_output.hpp"

namespace {

constexpr qsizetype kPatchBytes = 1'048'576;

QStringList sourceLines() {
    QStringList lines;
    QDirIterator it(QStringLiteral(PIVRA_SOURCE_DIR "/daemon"), {"*.cpp", "*.hpp"}, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    files.sort();
    for (const QString& path : files) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            lines += QString::fromUtf8(file.readAll()).split(u'\n');
    }
    return lines;
}

// One word of `line` replaced, as an edit that keeps the line similar.
QString edited(const QString& line, QRandomGenerator& random) {
    const auto tokens = WordDiff::tokens(line);
    QList<qsizetype> words;
    qsizetype offset = 0;
    QList<qsizetype> starts;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        starts << offset;
        offset += tokens[i].text.size();
        if (tokens[i].text.front().isLetter())
            words << i;
    }
    if (words.isEmpty())
        return line + QStringLiteral(" // changed");
    const qsizetype pick = words[random.bounded(int(words.size()))];
    QString result = line;
    result.replace(starts[pick], tokens[pick].text.size(), QStringLiteral("renamed_value"));
    return result;
}

// A patch of `source`'s lines in turn, each kept as context, with a change every few lines, until
// it holds `bytes` of text or `lines` lines of the new file (whichever is set).
QString makePatch(const QStringList& source, const QString& path, qsizetype bytes,
                  qint64 lines = 0) {
    QRandomGenerator random(20261214);
    QString body;
    qint64 oldLine = 1;
    qint64 newLine = 1;
    qsizetype at = 0;
    while (lines > 0 ? newLine <= lines : body.size() < bytes) {
        const QString& line = source[at++ % source.size()];
        const int roll = random.bounded(100);
        if (roll < 8) {  // an edited line
            body += u'-' + line + u'\n' + u'+' + edited(line, random) + u'\n';
            ++oldLine;
            ++newLine;
        } else if (roll < 10) {  // a replaced block
            const int removed = random.bounded(1, 6);
            const int added = random.bounded(1, 8);
            for (int i = 0; i < removed; ++i, ++oldLine)
                body += u'-' + source[(at + i) % source.size()] + u'\n';
            for (int i = 0; i < added; ++i, ++newLine)
                body += u'+' + edited(source[(at + 40 + i) % source.size()], random) + u'\n';
            at += removed;
        } else if (roll < 11) {  // inserted lines
            const int added = random.bounded(1, 12);
            for (int i = 0; i < added; ++i, ++newLine)
                body += u'+' + source[(at + 500 + i) % source.size()] + u'\n';
        } else {
            body += u' ' + line + u'\n';
            ++oldLine;
            ++newLine;
        }
    }
    return QStringLiteral("diff --git a/%1 b/%1\n--- a/%1\n+++ b/%1\n@@ -1,%2 +1,%3 @@\n")
               .arg(path)
               .arg(oldLine - 1)
               .arg(newLine - 1) +
           body;
}

// Shows `view` and waits until its window can be painted.
void showExposed(QWidget& view) {
    view.show();
    QElapsedTimer waited;
    waited.start();
    while (!(view.windowHandle() && view.windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The worst case of the pairing: blocks of 50 removed and 50 added lines, none like another, so
// that every block tries all 2,500 pairs. Lines are source lines from far apart.
QString makeUnlikePatch(qsizetype bytes) {
    const QStringList source = sourceLines();
    QString body;
    qsizetype at = 0;
    while (body.size() < bytes) {
        body += u' ' + source[at++ % source.size()] + u'\n';
        for (int i = 0; i < 50; ++i)
            body += u'-' + source[(at + i) % source.size()] + u'\n';
        for (int i = 0; i < 50; ++i)
            body += u'+' + source[(at + 7919 + i * 13) % source.size()] + u'\n';
        at += 50;
    }
    return QStringLiteral("@@ -1 +1 @@\n") + body;
}

double medianMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// From handing a shown view the file to its first screen painted into the window's backing
// store (parse included).
double firstScreenMs(const DiffFile& file, PatchLayout layout, bool folds, int runs) {
    return medianMs(runs, [&] {
        PatchView view;
        view.resize(1100, 750);
        view.setPatchLayout(layout);
        view.setFolds(folds);
        showExposed(view);
        view.setFile(file);
        view.repaint();
        if (view.canvas()->laidOutLines() == 0)
            qFatal("the first screen was not painted");
    });
}

// One screen painted into the window's backing store after moving a page down.
double pageScrollMs(const DiffFile& file, PatchLayout layout, int pages) {
    PatchView view;
    view.resize(1100, 750);
    view.setPatchLayout(layout);
    view.setFile(file);
    showExposed(view);
    view.repaint();
    QScrollBar* bar = view.canvas()->verticalScrollBar();
    std::vector<double> times;
    for (int page = 0; page < pages; ++page) {
        QElapsedTimer timer;
        timer.start();
        bar->setValue(bar->value() + bar->pageStep());
        view.canvas()->viewport()->repaint();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct Row {
    QString measure;
    double ms;
    QString goal;
};

// The app's grammars, and for C++ files a downloaded grammar: tree-sitter-cpp compiled to
// WebAssembly with C's highlights query and C++'s after it, as a user would install it.
class BenchGrammars : public PatchGrammarSource {
  public:
    explicit BenchGrammars(InstalledLanguage cpp) : m_cpp(std::move(cpp)) {}
    quint64 revision() const override { return 0; }
    std::optional<PatchGrammar> grammarFor(const QString& path) const override {
        if (path.endsWith(QLatin1String(".cpp")))
            return m_grammars.patchGrammar(CodeGrammar::downloaded(m_cpp));
        return m_grammars.grammarFor(path);
    }

  private:
    PatchGrammars m_grammars;
    InstalledLanguage m_cpp;
};

// Whether every line on the view's screen has its colours.
bool screenColoured(const PatchView& view) {
    const auto& syntax = view.syntax();
    if (!syntax || syntax->patch != view.file().patch)
        return false;
    const auto window = view.canvas()->linesInView(0, 0);
    for (int id = window ? window->first : 0; window && id <= window->last; ++id) {
        if (view.lines()[id].kind != PatchLine::Kind::Hunk && !syntax->spans.contains(id))
            return false;
    }
    return true;
}

// Runs the event loop until `done` holds after a `syntaxChanged` of `view`, or 20 s passed.
void waitForSyntax(PatchView& view, const std::function<bool()>& done) {
    if (done())
        return;
    QEventLoop loop;
    QObject::connect(&view, &PatchView::syntaxChanged, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
}

struct FirstPaint {
    double painted = 0;
    double coloured = 0;
    double whole = 0;  // every line's colours in, painted or not
};

// From handing a shown view a file, as a click on the file's row does, to its first screen
// painted, to that screen painted with its colours, and to the whole file's colours (applied in the
// background); the medians of `runs`, each in a new view
// after a first run that loads the grammar (`cold` gets that run's figures).
FirstPaint firstPaint(PatchGrammarSource& grammars, const DiffFile& file, int runs,
                      FirstPaint* cold = nullptr) {
    std::vector<double> painted;
    std::vector<double> coloured;
    std::vector<double> whole;
    for (int run = 0; run <= runs; ++run) {
        PatchView view(&grammars);
        view.resize(1100, 750);
        showExposed(view);
        QElapsedTimer timer;
        timer.start();
        view.setFile(file);
        view.repaint();
        const double paintedMs = timer.nsecsElapsed() / 1e6;
        if (!screenColoured(view)) {
            waitForSyntax(view, [&] { return screenColoured(view); });
            view.repaint();
        }
        const double colouredMs = timer.nsecsElapsed() / 1e6;
        if (!screenColoured(view))
            qFatal("the first screen of %s was not coloured", qPrintable(file.path));
        // The background pass of this run ends before the next run starts.
        waitForSyntax(view, [&] { return view.syntax() && view.syntax()->whole; });
        const double wholeMs = timer.nsecsElapsed() / 1e6;
        if (run == 0) {
            if (cold)
                *cold = {paintedMs, colouredMs, wholeMs};
            continue;
        }
        painted.push_back(paintedMs);
        coloured.push_back(colouredMs);
        whole.push_back(wholeMs);
    }
    const auto median = [](std::vector<double>& times) {
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    };
    return {median(painted), median(coloured), median(whole)};
}

QStringList fileLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return QString::fromUtf8(file.readAll()).split(u'\n');
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int runs = 15;
    QString out;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--runs")
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == "--out")
            out = args[i + 1];
    }

    DiffFile file;
    file.path = QStringLiteral("big.cpp");
    file.patch = makePatch(sourceLines(), file.path, kPatchBytes);
    const QList<PatchLine> lines = PatchLine::parse(file.patch);
    qsizetype changed = 0;
    qsizetype marked = 0;
    for (const PatchLine& line : lines) {
        changed += line.isChange();
        marked += !line.changes.isEmpty();
    }

    std::vector<Row> rows;
    const double parse = medianMs(runs, [&] { (void)PatchLine::parse(file.patch); });
    const double pair = medianMs(runs, [&] { (void)SplitRow::rows(lines); });
    const double fold = medianMs(runs, [&] { (void)PatchSegment::fold(lines, {}); });
    rows.push_back({"Parse with word changes (pairs and compares every block)", parse, ""});
    rows.push_back({"Side-by-side rows of the parsed lines", pair, ""});
    rows.push_back({"Folding of the parsed lines", fold, ""});
    rows.push_back({"Patch model: parse + pair + fold", parse + pair + fold, "< 50 ms"});
    const QString unlike = makeUnlikePatch(kPatchBytes);
    const QList<PatchLine> unlikeLines = PatchLine::parse(unlike);
    const double unlikeParse = medianMs(runs, [&] { (void)PatchLine::parse(unlike); });
    const double unlikePair = medianMs(runs, [&] { (void)SplitRow::rows(unlikeLines); });
    rows.push_back({"Worst case: 1 MiB of 50-by-50 blocks of unlike lines, parse + pair",
                    unlikeParse + unlikePair, ""});
    rows.push_back({"First screen, unified", firstScreenMs(file, PatchLayout::Unified, false, runs),
                    "< 100 ms"});
    rows.push_back(
        {"First screen, split", firstScreenMs(file, PatchLayout::Split, false, runs), "< 100 ms"});
    rows.push_back({"First screen, unified, folded",
                    firstScreenMs(file, PatchLayout::Unified, true, runs), "< 100 ms"});
    rows.push_back({"One page down, painted (median of 200 pages), unified",
                    pageScrollMs(file, PatchLayout::Unified, 200), "< 16 ms"});
    rows.push_back({"One page down, painted (median of 200 pages), split",
                    pageScrollMs(file, PatchLayout::Split, 200), "< 16 ms"});

    // A click on a changed file: its whole-file diff (every line, a change every few lines).
    QTemporaryDir dir;
    QFile highlights(dir.filePath(QStringLiteral("highlights.scm")));
    if (!highlights.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(highlights.fileName()));
    for (const char* query : {PIVRA_BENCH_C_HIGHLIGHTS, PIVRA_BENCH_CPP_HIGHLIGHTS}) {
        QFile part(QString::fromUtf8(query));
        if (!part.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", query);
        highlights.write(part.readAll() + '\n');
    }
    highlights.close();
    BenchGrammars grammars({QStringLiteral("cpp"), QStringLiteral("bench"),
                            QStringLiteral(PIVRA_BENCH_CPP_GRAMMAR), highlights.fileName()});
    struct Click {
        QString name;
        QString path;
        QStringList source;
        bool goal;
    };
    const std::vector<Click> clicks{
        {"TypeScript (linked grammar)", "grammar.ts",
         fileLines(QStringLiteral(PIVRA_BENCH_TYPESCRIPT_FILE)), true},
        {"Python (linked grammar)", "shop.py", fileLines(QStringLiteral(PIVRA_BENCH_PYTHON_FILE)),
         true},
        {"C++ (downloaded grammar)", "big.cpp", sourceLines(), false},
    };
    const int clickRuns = std::max(3, runs / 2);
    for (const Click& click : clicks) {
        for (const int count : {2, 2000, 5000}) {
            DiffFile clicked;
            clicked.path = click.path;
            clicked.patch = makePatch(click.source, click.path, 0, count);
            FirstPaint cold;
            const FirstPaint warm =
                firstPaint(grammars, clicked, clickRuns, count == 2 ? &cold : nullptr);
            const QString what = QStringLiteral("%1-line %2 file")
                                     .arg(QLocale(QLocale::English).toString(count), click.name);
            if (count == 2) {
                rows.push_back({"Click to first screen painted and coloured, the first " + what +
                                    " (grammar loads)",
                                cold.coloured, ""});
            }
            rows.push_back({"Click to first screen painted, " + what, warm.painted, ""});
            const bool goal = click.goal && count == 5000;
            rows.push_back({"Click to first screen painted and coloured, " + what, warm.coloured,
                            goal ? "< 100 ms" : ""});
            if (count == 5000)
                rows.push_back(
                    {"Click to every line coloured (in the background), " + what, warm.whole, ""});
        }
    }

    QString table;
    QTextStream stream(&table);
    stream << QStringLiteral(
                  "Patch of %1 bytes, %2 lines (%3 changed, %4 with word changes); "
                  "median of %5 runs.\n\n")
                  .arg(file.patch.toUtf8().size())
                  .arg(lines.size())
                  .arg(changed)
                  .arg(marked)
                  .arg(runs);
    stream << "| Measure | ms | Goal | Met |\n|---|--:|---|---|\n";
    for (const Row& row : rows) {
        const double limit = row.goal.isEmpty() ? 0 : row.goal.mid(2).split(' ')[0].toDouble();
        const QString met = row.goal.isEmpty() ? QString() : row.ms < limit ? "yes" : "**no**";
        stream << "| " << row.measure << " | " << QString::number(row.ms, 'f', 2) << " | "
               << row.goal << " | " << met << " |\n";
    }
    stream.flush();
    return benchtable::publish(table, out) ? 0 : 1;
}
