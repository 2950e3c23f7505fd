// The session terminal's benchmarks: render throughput of the real app under Xvfb beside xterm and
// qterminal on the same display, typing latency from a key event in the view to its echo painted
// beside the daemon's own echo through a bridge, and memory per attached session with a full
// scrollback, and the processor time of the app idly showing a session. Run by
// `pivra_bench_terminal`; never part of the tests.
//
// The app runs as the UI tests run it (app/tests/ui: a private Xvfb, a private daemon, the app's
// probe); figures swing on a shared machine, so only ratios within one run count.
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <vector>

namespace terminalbench {

struct Options {
    int inputMb = 50;
    int runs = 3;
    int latencyTrips = 200;
    int sessions = 20;
    int scrollbackLines = 10000;
    int idleSeconds = 20;
    QString dataDir;
    QString out;
    QStringList only;  // measures to run; empty runs all
    QStringList peers{QStringLiteral("xterm"), QStringLiteral("qterminal")};  // render's peers
};

struct Figure {
    QString measure;
    QString unit;
    std::optional<double> pivra;
    std::optional<double> peerA;  // xterm, or the daemon's own figure
    std::optional<double> peerB;  // qterminal
    QString goal;
    std::optional<bool> met;
};

struct Results {
    std::vector<Figure> figures;
    QStringList notes;
    QString markdown(const QString& peerA, const QString& peerB) const;
};

// The input of the render measure: `megabytes` of 20-76 letter lines, every fifth with colour
// escapes (kept in `dataDir` between runs).
QString mixedOutputFile(const QString& dataDir, int megabytes);

double percentile(std::vector<double> values, double fraction);
// Resident memory of this process, in bytes.
qint64 residentBytes();

void measureRender(const Options& options, Results& results);
void measureLatency(const Options& options, Results& results);
void measureMemory(const Options& options, Results& results);
void measureIdle(const Options& options, Results& results);

}  // namespace terminalbench
