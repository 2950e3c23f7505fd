// Idle processor time: the app showing a shell session that prints nothing, on a display with the
// machine's own fonts (ghostscript's among them where installed). The app's user and system time
// over the measuring window, from /proc, once it has started and its font catalog has settled.
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QThread>

#include <unistd.h>

#include "terminal_bench.hpp"
#include "terminal_session.hpp"
#include "ui/UiHarness.hpp"

using namespace std::chrono_literals;

namespace terminalbench {
namespace {

// User and system time of process `pid` so far, in seconds; none when it is gone.
std::optional<double> processorSeconds(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    // The fields after the command's closing parenthesis: utime and stime are the 12th and 13th.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    const double ticks = double(::sysconf(_SC_CLK_TCK));
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) / ticks;
}

}  // namespace

void measureIdle(const Options& options, Results& results) {
    BenchSession session;
    uitest::XServer x;
    if (!session.start(QString()) || !x.start()) {
        results.notes << QStringLiteral("idle: the daemon or Xvfb did not start");
        return;
    }
    uitest::App app(session.daemon(), x);
    const auto settled = [&] {
        const QJsonObject fonts = app.ask({{"cmd", "fonts"}});
        return fonts.value("scans").toInt() >= 1 && !fonts.value("scanning").toBool(true) &&
               app.terminal(QStringLiteral("Terminal")).has_value();
    };
    if (!app.start({QStringLiteral("pivra://open?session=") + session.id()}) ||
        !linktest::waitUntil(settled, 120s)) {
        results.notes << QStringLiteral("idle: the app did not start or its fonts never settled");
        return;
    }
    // Start-up's last work (attaching, first paints) is over before the window opens.
    QThread::sleep(2);
    const auto before = processorSeconds(app.processId());
    QElapsedTimer clock;
    clock.start();
    QThread::sleep(static_cast<unsigned long>(options.idleSeconds));
    const auto after = processorSeconds(app.processId());
    if (!before || !after) {
        results.notes << QStringLiteral("idle: the app ended while it was measured");
        return;
    }
    const double percent = (*after - *before) / (double(clock.nsecsElapsed()) / 1e9) * 100.0;
    const QJsonObject fonts = app.ask({{"cmd", "fonts"}});
    results.figures.push_back(
        {QStringLiteral("Idle processor time, the app showing a session over %1 s")
             .arg(options.idleSeconds),
         QStringLiteral("% of a core"), percent, std::nullopt, std::nullopt,
         QStringLiteral("< 1 %"), percent < 1.0});
    results.notes << QStringLiteral("idle: %1 font scans taken, %2 families, unusable: %3")
                         .arg(fonts.value("scans").toInt())
                         .arg(fonts.value("families").toArray().size())
                         .arg(fonts.value("unusable").toVariant().toStringList().join(", "));
}

}  // namespace terminalbench
