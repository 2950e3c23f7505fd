// A change of 50,000 files reaching the window: the GUI thread's longest stall while the diff
// lands, for the feed alone, the session's changes panel and the Changes window's model, and
// for a poll that brings the same diff again. The goal: no stall longer than one frame (16.7 ms at
// 60 Hz), so the window keeps answering input while a large diff arrives.
//
// The daemon is a script that answers every "git.diff" with the same prepared reply at once (git's
// own time, most of a minute for such a change, is not the window's), offscreen. The decoding of
// the reply on one thread is shown beside: it is what the GUI thread did before replies this large
// were decoded on a worker.
//
// Before that, the memory of a large file's page (`bigfile_page.hpp`), while the heap is fresh.
//
// Usage: pivra_bigdiff_bench [--runs N] [--files N] [--out FILE]. Prints two tables.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "Connection/DaemonCalls.hpp"
#include "HostConnectionTestSupport.hpp"
#include "Model/Diff/DiffFeed.hpp"
#include "Model/Review/ChangesBrowserModel.hpp"
#include "Platform/DefaultsStore.hpp"
#include "Views/Diff/ChangesView.hpp"
#include "bigfile_page.hpp"
#include "table_output.hpp"

namespace {

using namespace linktest;

constexpr double kFrameMs = 1000.0 / 60.0;
// How long the watch goes on after a diff is in place.
constexpr qint64 kSettleMs = 500;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The result of "git.diff" for `count` changed files in 120 folders, each with a small patch.
QByteArray diffJson(int count) {
    QByteArray files;
    files.reserve(count * 220);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            files += ',';
        const QByteArray n = QByteArray::number(i);
        files += R"({"path":"src/module)" + QByteArray::number(i % 120) + "/part" +
                 QByteArray::number(i % 7) + "/file" + n +
                 R"(.ts","change":"modified","additions":2,"deletions":1,"binary":false,)"
                 R"("patch":"@@ -1,3 +1,4 @@\n export const value)" +
                 n + R"( = 1;\n-const old = 2;\n+const next = 3;\n+const more = 4;\n"})";
    }
    return R"({"root":"/work/repo","base":"HEAD","files":[)" + files + R"(],"truncated":false})";
}

// Watches the GUI thread: a timer that fires on every turn of the event loop notes the longest
// time between two turns.
class StallWatch {
  public:
    StallWatch() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { turn(); });
        m_timer.start(0);
        m_clock.start();
    }
    double longestMs() const { return double(m_longest) / 1e6; }

  private:
    void turn() {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

struct Row {
    QString measure;
    double ms;
    QString beside;
    bool met;
};

bool waitFor(const std::function<bool()>& done) {
    return waitUntil(done, std::chrono::seconds(120));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int runs = 5;
    int count = 50000;
    QString out;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--runs")
            runs = std::max(1, args[i + 1].toInt());
        if (args[i] == u"--files")
            count = std::max(1, args[i + 1].toInt());
        if (args[i] == u"--out")
            out = args[i + 1];
    }

    const QString pageTable = bigfilepage::measure();
    if (pageTable.isEmpty()) {
        std::fputs("the large file's page could not be measured\n", stderr);
        return 1;
    }

    QTemporaryDir dir;
    const QByteArray result = diffJson(count);
    const QString replyPath = dir.filePath("reply");
    QFile reply(replyPath);
    if (!reply.open(QIODevice::WriteOnly) ||
        reply.write(R"({"id":$id,"result":)" + result + "}\n") < 0) {
        std::fputs("could not write the reply\n", stderr);
        return 1;
    }
    reply.close();
    ManualClock clock;
    LinkTools tools;
    tools.daemonPath = scriptedBridge(
        dir,
        answer(infoReply(1)) + answer(R"({"id":2,"result":[]})") +
            "while read line; do\n  id=${line#*'\"id\":'}; id=${id%%,*}\n  sed \"s/[$]id/$id/\" '" +
            replyPath + "'\ndone\n");
    tools.clock = &clock;
    TestHost host(Host::local(), tools);
    host->connectToDaemon();
    if (!host.waitFor(HostConnection::State::Connected)) {
        std::fputs("the scripted daemon did not answer\n", stderr);
        return 1;
    }

    // Reference: what decoding the reply costs one thread.
    std::vector<double> decode;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray line = R"({"id":1,"result":)" + result + "}";
        auto parsed = Wire::parse(line);
        (void)decodeReply<DiffResult>(parsed.value());
        decode.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const double decodeMs = median(decode);
    const QString besideDecode = QStringLiteral("decoding the %1 MB reply on one thread: %2 ms")
                                     .arg(double(result.size()) / 1e6, 0, 'f', 1)
                                     .arg(decodeMs, 0, 'f', 1);

    std::vector<Row> rows;
    // `prepare` runs before the watch starts: what it lets go of is not the landing's cost.
    const auto measure = [&](const QString& name, const std::function<void()>& prepare,
                             const std::function<void()>& start,
                             const std::function<bool()>& landed) {
        std::vector<double> stalls;
        for (int i = 0; i < runs; ++i) {
            if (prepare)
                prepare();
            std::optional<StallWatch> watch;
            watch.emplace();
            start();
            if (!waitFor(landed)) {
                std::fprintf(stderr, "%s: the diff did not land\n", qPrintable(name));
                std::exit(1);
            }
            // What the window does after the diff is in place (laying out rows, painting) counts.
            QElapsedTimer settle;
            settle.start();
            while (settle.elapsed() < kSettleMs)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            stalls.push_back(watch->longestMs());
        }
        const double stall = median(stalls);
        rows.push_back({name, stall, besideDecode, stall <= kFrameMs});
    };

    {
        // The feed alone: a new diff each run (a fresh feed), then the same diff again.
        std::unique_ptr<DiffFeed> feed;
        measure(
            QStringLiteral("Feed: a new diff of %1 files lands").arg(count),
            [&] { feed = std::make_unique<DiffFeed>(clock); },
            [&] { feed->load(host.connection.get(), "s"); },
            [&] { return feed->diff().has_value() && !feed->loading(); });
        measure(
            QStringLiteral("Feed: the same diff again"), nullptr,
            [&] { feed->load(host.connection.get(), "s"); }, [&] { return !feed->loading(); });
    }
    {
        // The session's changes panel: shown, its first poll lands and lists the files.
        SessionInfo session;
        session.id = "s";
        ChangesView::Services services;
        services.clock = &clock;
        std::unique_ptr<ChangesView> view;
        measure(
            QStringLiteral("Changes panel: from shown to %1 files listed").arg(count),
            [&] {
                view = std::make_unique<ChangesView>(host.connection.get(), session, services);
                view->resize(420, 800);
            },
            [&] { view->show(); },
            [&] { return view->state() == ChangesView::State::Files && !view->feed().loading(); });
        measure(
            QStringLiteral("Changes panel: a poll that finds the same diff"), nullptr,
            [&] { clock.advance(DiffFeed::kPollInterval); },
            [&] { return !view->feed().loading() && clock.armedDelays().size() == 1; });
    }
    {
        // The Changes window's model: the tree, the order, the fingerprints and the analysis.
        DefaultsStore defaults(dir.filePath("defaults.json"));
        ReviewStore reviews(defaults);
        FeedbackStore feedback;
        SessionInfo session;
        session.id = "s";
        std::unique_ptr<ChangesBrowserModel> browser;
        measure(
            QStringLiteral("Changes window: a diff of %1 files reaches its model").arg(count),
            [&] {
                browser = std::make_unique<ChangesBrowserModel>(
                    reviews, feedback, host.connection.get(), session, clock);
            },
            [&] { browser->refresh(); },
            [&] { return !browser->tree().isEmpty() && !browser->feed().loading(); });
    }

    QString table;
    QTextStream stream(&table);
    stream << QStringLiteral(
                  "Median of %1 runs; goal for each: the GUI thread's longest stall "
                  "≤ one frame (%2 ms).\n\n")
                  .arg(runs)
                  .arg(kFrameMs, 0, 'f', 1);
    stream << "| Measure | Longest stall, ms | Beside | Met |\n|---|--:|---|---|\n";
    for (const Row& row : rows)
        stream << "| " << row.measure << " | " << QString::number(row.ms, 'f', 1) << " | "
               << row.beside << " | " << (row.met ? "yes" : "**no**") << " |\n";
    stream << "\nA large TypeScript file's page, its rows and colours in (resident memory of the "
              "process):"
              "\n\n"
           << pageTable;
    stream.flush();
    return benchtable::publish(table, out) ? 0 : 1;
}
