// The session terminal's benchmarks: render time of the real app under Xvfb beside alacritty and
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
    int nonLatinMb = 10;
    // The render's peers: the first two fill the table's columns, any further ones the notes.
    QStringList peers{QStringLiteral("alacritty"), QStringLiteral("qterminal")};
};

struct Figure {
    QString measure;
    QString unit;
    std::optional<double> pivra;
    std::optional<double> peerA;  // the first peer, or the daemon's own figure
    std::optional<double> peerB;  // the second peer
    QString goal;
    std::optional<bool> met;
};

struct Results {
    std::vector<Figure> figures;
    QStringList notes;
    QString markdown(const QString& peerA, const QString& peerB) const;
};

// The inputs of the render measure, `megabytes` of the floods of terminal_payload.hpp (kept in
// `dataDir` between runs): the ASCII mix, and the non-Latin one.
QString mixedOutputFile(const QString& dataDir, int megabytes);
QString nonLatinOutputFile(const QString& dataDir, int megabytes);

double percentile(std::vector<double> values, double fraction);
// Resident memory of this process, in bytes.
qint64 residentBytes();

void measureRender(const Options& options, Results& results);
void measureLatency(const Options& options, Results& results);
void measureMemory(const Options& options, Results& results);
void measureIdle(const Options& options, Results& results);

}  // namespace terminalbench
