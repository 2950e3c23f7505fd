// Render throughput: a shell session prints the mixed output file and the clock runs until the
// app's terminal shows the line after it, painted; xterm and qterminal print the same file with
// `-e cat` on the same display, timed from their start to their end (they end once they have
// read and drawn it) less their start-up and exit.
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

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

// Seconds until `program` with `arguments` ends; none when it failed or hung.
std::optional<double> timeProgram(const QProcessEnvironment& environment, const QString& program,
                                  const QStringList& arguments) {
    if (QStandardPaths::findExecutable(program).isEmpty())
        return std::nullopt;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForFinished(600'000)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

// A peer's seconds for `file`, less its start-up and exit (the same program with `-e true`):
// the app's clock runs only from the command typed in a session already shown.
struct PeerRun {
    QString program;
    QStringList arguments;  // before "-e"
    std::vector<double> seconds;
    std::vector<double> startup;

    void run(const QProcessEnvironment& environment, const QString& file) {
        const auto idle = timeProgram(environment, program, arguments + QStringList{"-e", "true"});
        const auto busy =
            timeProgram(environment, program, arguments + QStringList{"-e", "cat", file});
        if (idle && busy) {
            startup.push_back(*idle);
            seconds.push_back(std::max(0.001, *busy - *idle));
        }
    }
};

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

void measureRender(const Options& options, Results& results) {
    const QString file = mixedOutputFile(options.dataDir, options.inputMb);
    BenchSession session;
    uitest::XServer x;
    if (file.isEmpty() || !session.start(QString()) || !x.start()) {
        results.notes << QStringLiteral("render: the daemon, the input or Xvfb did not start");
        return;
    }
    uitest::App app(session.daemon(), x);
    if (!app.start({QStringLiteral("pivra://open?session=") + session.id()})) {
        results.notes << QStringLiteral("render: the app did not start");
        return;
    }
    // About as large as xterm's 120 x 36.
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
    const bool bareStarted = bare.start(QString());
    std::vector<double> pivra, bridge;
    PeerRun xterm{QStringLiteral("xterm"), {"-geometry", "120x36"}, {}, {}};
    PeerRun qterminal{QStringLiteral("qterminal"), {}, {}, {}};
    for (int run = 0; run < options.runs; ++run) {
        if (const auto s = timePivra(session, app, file, run))
            pivra.push_back(*s);
        const QString marker = QStringLiteral("END-OF-BRIDGE-%1").arg(run);
        const QString command = QStringLiteral("cat '%1'; echo %2\r").arg(file, marker);
        if (const auto s = bareStarted ? bare.runUntil(command, marker.toUtf8()) : std::nullopt)
            bridge.push_back(*s);
        for (PeerRun* peer : {&xterm, &qterminal}) {
            if (options.peers.contains(peer->program))
                peer->run(peers, file);
        }
    }
    const double megabytes = static_cast<double>(QFileInfo(file).size()) / 1e6;
    auto rate = [&](const std::vector<double>& seconds) -> std::optional<double> {
        if (seconds.empty())
            return std::nullopt;
        return megabytes / percentile(seconds, 0.5);
    };
    Figure figure{
        QStringLiteral("Render throughput, %1 MB of mixed lines").arg(megabytes, 0, 'f', 0),
        QStringLiteral("MB/s"),
        rate(pivra),
        rate(xterm.seconds),
        rate(qterminal.seconds),
        QStringLiteral("≥ xterm and ≥ qterminal"),
        std::nullopt};
    if (figure.pivra && figure.peerA && figure.peerB)
        figure.met = *figure.pivra >= *figure.peerA && *figure.pivra >= *figure.peerB;
    results.figures.push_back(figure);
    auto list = [](const std::vector<double>& values) {
        QStringList out;
        for (double v : values)
            out << QString::number(v, 'f', 2);
        return out.join(QStringLiteral(", "));
    };
    results.notes
        << QStringLiteral(
               "Render runs (seconds, the median counts): Pivra %1 (terminal %2 x %3, "
               "from typing the command to the line after the file painted, through the "
               "daemon and its bridge); xterm %4 and qterminal %5 (`-e cat FILE` less "
               "the same with `-e true`: start-up and exit took %6 and %7); the daemon and a "
               "bridge alone, the output decoded and dropped, %8.")
               .arg(list(pivra))
               .arg(grid.value("cols").toInt())
               .arg(grid.value("rows").toInt())
               .arg(list(xterm.seconds), list(qterminal.seconds), list(xterm.startup),
                    list(qterminal.startup))
               .arg(list(bridge));
    if (figure.pivra && figure.peerA && figure.peerB)
        results.notes << QStringLiteral("Render ratios: %1× xterm, %2× qterminal.")
                             .arg(*figure.pivra / *figure.peerA, 0, 'f', 2)
                             .arg(*figure.pivra / *figure.peerB, 0, 'f', 2);
}

}  // namespace terminalbench
