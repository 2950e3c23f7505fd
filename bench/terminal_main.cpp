// pivra_bench_terminal: the session terminal's benchmarks (see terminal_bench.hpp).
//   pivra_bench_terminal [render] [latency] [memory] [idle] [--input-mb N] [--non-latin-mb N]
//                        [--runs N]
//                        [--latency-trips N] [--sessions N] [--scrollback N] [--idle-seconds N]
//                        [--data-dir DIR]
//                        [--peers alacritty,qterminal,xterm|none] [--display :N] [--out FILE]
#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

#include "terminal_bench.hpp"

int main(int argc, char** argv) {
    // The panes of the memory measure live here, without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    terminalbench::Options options;
    options.dataDir = QDir::temp().filePath(QStringLiteral("pivra-bench-data"));
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const QString value = i + 1 < args.size() ? args[i + 1] : QString();
        if (arg == QLatin1String("--input-mb")) {
            options.inputMb = value.toInt();
            ++i;
        } else if (arg == QLatin1String("--non-latin-mb")) {
            options.nonLatinMb = value.toInt();
            ++i;
        } else if (arg == QLatin1String("--runs")) {
            options.runs = value.toInt();
            ++i;
        } else if (arg == QLatin1String("--latency-trips")) {
            options.latencyTrips = value.toInt();
            ++i;
        } else if (arg == QLatin1String("--sessions")) {
            options.sessions = value.toInt();
            ++i;
        } else if (arg == QLatin1String("--scrollback")) {
            options.scrollbackLines = value.toInt();
            ++i;
        } else if (arg == QLatin1String("--idle-seconds")) {
            options.idleSeconds = std::max(1, value.toInt());
            ++i;
        } else if (arg == QLatin1String("--data-dir")) {
            options.dataDir = value;
            ++i;
        } else if (arg == QLatin1String("--peers")) {
            // Which terminals print beside the app (alacritty, qterminal, xterm; "none" for the
            // app alone).
            options.peers = value == QLatin1String("none")
                                ? QStringList()
                                : value.split(QLatin1Char(','), Qt::SkipEmptyParts);
            ++i;
        } else if (arg == QLatin1String("--display")) {
            // The X display the app and its peers draw on (else the first free one).
            qputenv("PIVRA_UI_DISPLAY", value.toLocal8Bit());
            ++i;
        } else if (arg == QLatin1String("--out")) {
            options.out = value;
            ++i;
        } else {
            options.only << arg;
        }
    }
    terminalbench::Results results;
    auto wanted = [&](const char* name) {
        return options.only.isEmpty() || options.only.contains(QLatin1String(name));
    };
    if (wanted("render"))
        terminalbench::measureRender(options, results);
    if (wanted("latency"))
        terminalbench::measureLatency(options, results);
    if (wanted("memory"))
        terminalbench::measureMemory(options, results);
    if (wanted("idle"))
        terminalbench::measureIdle(options, results);
    const QString table = results.markdown(
        options.peers.value(0, QStringLiteral("—")) + QStringLiteral(" / daemon echo"),
        options.peers.value(1, QStringLiteral("—")));
    std::fputs(table.toUtf8().constData(), stdout);
    if (!options.out.isEmpty()) {
        QFile out(options.out);
        if (out.open(QIODevice::WriteOnly))
            out.write(table.toUtf8());
    }
    return 0;
}
