// Render throughput: a shell session prints a flood (the ASCII mix, then the non-Latin one of
// terminal_payload.hpp) and the clock runs until the app's terminal shows the line after it,
// painted. The peers (alacritty and qterminal; xterm on request) print the same file on the same
// display; their clock runs inside the terminal, around `cat FILE` in the shell they start, so
// their start-up (seconds under a busy Xvfb) is not part of it; when `cat` ends, all but what the
// pty holds (a few KiB) has been read by the terminal.
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <optional>

#include "Connection/DaemonCalls.hpp"
#include "terminal_bench.hpp"
#include "terminal_session.hpp"
#include "ui/UiHarness.hpp"

using namespace std::chrono_literals;

namespace terminalbench {
namespace {

// A home of their own for the peers: no settings of the user's, qterminal's window about as
// large as the app's and xterm's 120 x 36, and no session bus started on their behalf.
QProcessEnvironment peerEnvironment(const QString& display, const QString& home) {
    QDir().mkpath(home + QStringLiteral("/.config/qterminal.org"));
    QFile settings(home + QStringLiteral("/.config/qterminal.org/qterminal.ini"));
    if (settings.open(QIODevice::WriteOnly))
        settings.write("[MainWindow]\nsize=@Size(1240 600)\n");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    return environment;
}

// A peer's seconds for `file`, from inside it: its shell notes the time before and after `cat`.
struct PeerRun {
    QString program;
    QStringList arguments;  // before "-e"
    std::vector<double> seconds;

    bool installed() const { return !QStandardPaths::findExecutable(program).isEmpty(); }

    void run(const QProcessEnvironment& environment, const QString& script, const QString& file,
             const QString& clockFile) {
        QFile::remove(clockFile);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(program, arguments + QStringList{"-e", "sh", script, file, clockFile});
        if (!process.waitForFinished(600'000)) {
            process.kill();
            process.waitForFinished();
            return;
        }
        QFile clock(clockFile);
        if (!clock.open(QIODevice::ReadOnly))
            return;
        bool ok = false;
        const double nanoseconds = clock.readAll().trimmed().toDouble(&ok);
        if (ok && nanoseconds > 0)
            seconds.push_back(nanoseconds / 1e9);
    }
};

// The peers' shell script: `sh SCRIPT FILE CLOCK` prints FILE and writes the nanoseconds it took.
QString peerScript(const QString& dataDir) {
    const QString path = QDir(dataDir).filePath(QStringLiteral("peer-cat.sh"));
    QFile script(path);
    if (script.open(QIODevice::WriteOnly))
        script.write(
            "start=$(date +%s%N); cat \"$1\"; end=$(date +%s%N); "
            "echo $((end - start)) > \"$2\"\n");
    return path;
}

bool showsLine(uitest::App& app, const QString& prefix, bool painted) {
    const QJsonObject answer =
        app.ask({{"cmd", "terminal"}, {"name", "Terminal"}, {"cells", false}});
    const QJsonObject grid = answer.value("terminal").toObject();
    if (painted && grid.value("pendingFrame").toBool(true))
        return false;
    for (const auto& row : grid.value("text").toArray()) {
        if (row.toString().startsWith(prefix))
            return true;
    }
    return false;
}

// Seconds from typing the command to the marker after the file painted; none on a time-out.
std::optional<double> timePivra(BenchSession& session, uitest::App& app, const QString& file,
                                int run) {
    const QString marker = QStringLiteral("END-OF-RUN-%1").arg(run);
    session.type(QStringLiteral("clear; cat '%1'; echo %2\r").arg(file, marker));
    QElapsedTimer clock;
    clock.start();
    const QDeadlineTimer deadline(300'000);
    while (!showsLine(app, marker, true)) {
        if (deadline.hasExpired())
            return std::nullopt;
        QThread::msleep(5);
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

}  // namespace

namespace {

QString list(const std::vector<double>& values) {
    QStringList out;
    for (double v : values)
        out << QString::number(v, 'f', 2);
    return out.isEmpty() ? QStringLiteral("none") : out.join(QStringLiteral(", "));
}

// One flood: the app, the daemon and a bridge alone, and the peers, taking turns round by round.
void measureFlood(const Options& options, Results& results, BenchSession& session, uitest::App& app,
                  BenchSession* bare, const QString& name, const QString& file, const QString& size,
                  const QProcessEnvironment& peers) {
    const QString script = peerScript(options.dataDir);
    const QString clockFile = QDir(options.dataDir).filePath(QStringLiteral("peer-clock"));
    std::vector<double> pivra, bridge;
    std::vector<PeerRun> runs;
    for (const QString& peer : options.peers) {
        if (peer == QLatin1String("alacritty"))
            runs.push_back(
                {peer,
                 {"-o", "window.dimensions.columns=120", "-o", "window.dimensions.lines=36"},
                 {}});
        else if (peer == QLatin1String("xterm"))
            runs.push_back({peer, {"-geometry", "120x36"}, {}});
        else
            runs.push_back({peer, {}, {}});
    }
    for (int run = 0; run < options.runs; ++run) {
        if (const auto s = timePivra(session, app, file, run))
            pivra.push_back(*s);
        const QString marker = QStringLiteral("END-OF-BRIDGE-%1").arg(run);
        const QString command = QStringLiteral("cat '%1'; echo %2\r").arg(file, marker);
        if (const auto s = bare ? bare->runUntil(command, marker.toUtf8()) : std::nullopt)
            bridge.push_back(*s);
        for (PeerRun& peer : runs) {
            if (peer.installed())
                peer.run(peers, script, file, clockFile);
        }
    }
    const double megabytes = static_cast<double>(QFileInfo(file).size()) / 1e6;
    auto median = [](const std::vector<double>& seconds) -> std::optional<double> {
        if (seconds.empty())
            return std::nullopt;
        return percentile(seconds, 0.5);
    };
    auto peerMedian = [&](int index) -> std::optional<double> {
        return index < static_cast<int>(runs.size())
                   ? median(runs[static_cast<size_t>(index)].seconds)
                   : std::nullopt;
    };
    Figure figure{QStringLiteral("Render, %1 MB of %2, seconds (median)").arg(size, name),
                  QStringLiteral("s"),
                  median(pivra),
                  peerMedian(0),
                  peerMedian(1),
                  QStringLiteral("≤ both"),
                  std::nullopt};
    if (figure.pivra && figure.peerA && figure.peerB)
        figure.met = *figure.pivra <= *figure.peerA && *figure.pivra <= *figure.peerB;
    results.figures.push_back(figure);
    QString note = QStringLiteral(
                       "Render rounds, %1 (%2 MB, seconds in round order): Pivra %3; "
                       "the daemon and a bridge alone %4")
                       .arg(name)
                       .arg(megabytes, 0, 'f', 1)
                       .arg(list(pivra), list(bridge));
    for (const PeerRun& peer : runs) {
        note += peer.installed()
                    ? QStringLiteral("; %1 %2").arg(peer.program, list(peer.seconds))
                    : QStringLiteral("; %1 is not installed (scripts/setup-bench installs it)")
                          .arg(peer.program);
    }
    results.notes << note + QLatin1Char('.');
    QStringList ratios;
    for (const PeerRun& peer : runs) {
        if (figure.pivra && !peer.seconds.empty())
            ratios << QStringLiteral("%1× %2's time")
                          .arg(*figure.pivra / percentile(peer.seconds, 0.5), 0, 'f', 2)
                          .arg(peer.program);
    }
    if (!ratios.isEmpty())
        results.notes << QStringLiteral("Render ratios, %1: Pivra takes %2.")
                             .arg(name, ratios.join(QStringLiteral(", ")));
}

}  // namespace

void measureRender(const Options& options, Results& results) {
    const QString ascii = mixedOutputFile(options.dataDir, options.inputMb);
    const QString nonLatin = nonLatinOutputFile(options.dataDir, options.nonLatinMb);
    BenchSession session;
    uitest::XServer x;
    if (ascii.isEmpty() || nonLatin.isEmpty() || !session.start(QString()) || !x.start()) {
        results.notes << QStringLiteral("render: the daemon, the input or Xvfb did not start");
        return;
    }
    uitest::App app(session.daemon(), x);
    if (!app.start({QStringLiteral("pivra://open?session=") + session.id()})) {
        results.notes << QStringLiteral("render: the app did not start");
        return;
    }
    // About as large as the peers' 120 x 36.
    app.ask({{"cmd", "window"}, {"width", 1240}, {"height", 600}});
    linktest::waitUntil([&] { return showsLine(app, QString(), false); });
    session.type(QStringLiteral("PS1='$ '\r"));
    linktest::waitUntil([&] { return showsLine(app, QStringLiteral("$ "), true); }, 30s);
    const QJsonObject grid = app.ask({{"cmd", "terminal"}, {"name", "Terminal"}, {"cells", false}})
                                 .value("terminal")
                                 .toObject();
    const QProcessEnvironment peers =
        peerEnvironment(x.display(), QDir(options.dataDir).filePath(QStringLiteral("peer-home")));
    // The daemon and a bridge alone, the output read as the app reads it and dropped: what the
    // app's own work adds is the difference.
    BenchSession bare;
    BenchSession* bareSession = bare.start(QString()) ? &bare : nullptr;
    measureFlood(options, results, session, app, bareSession, QStringLiteral("non-Latin lines"),
                 nonLatin, QString::number(options.nonLatinMb), peers);
    measureFlood(options, results, session, app, bareSession, QStringLiteral("ASCII lines"), ascii,
                 QString::number(options.inputMb), peers);
    results.notes << QStringLiteral(
                         "Pivra's clock runs from typing `cat FILE; echo MARKER` to the marker "
                         "painted in its terminal (%1 x %2), through the daemon and its bridge; "
                         "the peers' inside their shell, around `cat FILE`.")
                         .arg(grid.value("cols").toInt())
                         .arg(grid.value("rows").toInt());
}

}  // namespace terminalbench
