// Typing latency: letters go into the app's terminal view as key events while the session runs
// `cat` in raw mode; each trial ends with the first paint that shows the echo. Beside it, the
// daemon's own echo of one byte through a bridge of the benchmark's (`pivrad bridge`, as the app
// runs it): what the app adds is the difference.
#include <QJsonArray>
#include <QJsonDocument>

#include "terminal_bench.hpp"
#include "terminal_session.hpp"
#include "ui/UiHarness.hpp"

using namespace std::chrono_literals;

namespace terminalbench {

void measureLatency(const Options& options, Results& results) {
    BenchSession session;
    uitest::XServer x;
    if (!session.start(QStringLiteral("stty raw -echo; exec cat")) || !x.start()) {
        results.notes << QStringLiteral("latency: the daemon or Xvfb did not start");
        return;
    }
    uitest::App app(session.daemon(), x);
    if (!app.start({QStringLiteral("pivra://open?session=") + session.id()}) ||
        !linktest::waitUntil([&] { return app.terminal("Terminal").has_value(); })) {
        results.notes << QStringLiteral("latency: the app did not start");
        return;
    }
    // The two take turns in blocks, so that the machine's other work weighs on both alike.
    constexpr int kBlock = 25;
    std::vector<double> daemon;
    std::vector<double> view;
    QStringList lost;
    app.ask({{"cmd", "typeLatency"}, {"name", "Terminal"}, {"count", 20}}, 120s);  // warm-up
    for (int done = 0; done < options.latencyTrips; done += kBlock) {
        for (int i = 0; i < kBlock; ++i) {
            if (const auto ms = session.echo(static_cast<char>('a' + i % 26)))
                daemon.push_back(*ms);
        }
        const QJsonObject answer =
            app.ask({{"cmd", "typeLatency"}, {"name", "Terminal"}, {"count", kBlock}}, 120s);
        for (const auto& value : answer.value("times").toArray())
            view.push_back(value.toDouble());
        for (const auto& value : answer.value("lost").toArray())
            lost << value.toString();
    }
    if (!lost.isEmpty())
        results.notes << QStringLiteral("latency: echoes not painted within 5 s, cursor at %1")
                             .arg(lost.join(QStringLiteral(" ")));
    if (view.empty() || daemon.empty()) {
        results.notes << QStringLiteral("latency: no figures");
        return;
    }
    for (const double fraction : {0.5, 0.99}) {
        const double shown = percentile(view, fraction);
        const double bridge = percentile(daemon, fraction);
        Figure figure{QStringLiteral("Typing latency p%1, key event to echo painted")
                          .arg(fraction == 0.5 ? 50 : 99),
                      QStringLiteral("ms"),
                      shown,
                      bridge,
                      std::nullopt,
                      QString(),
                      std::nullopt};
        if (fraction == 0.5) {
            figure.goal = QStringLiteral("app adds < 2 ms");
            figure.met = shown - bridge < 2.0;
        }
        results.figures.push_back(figure);
    }
    results.notes << QStringLiteral(
                         "Latency: %1 letters typed into the view as key events, each once the "
                         "last was painted, at a typist's pace; the daemon column is one byte "
                         "through the benchmark's own `pivrad bridge` to `cat` and back (%2 "
                         "trips), the two taking turns in blocks of %3. The app adds %4 ms at the "
                         "median.")
                         .arg(view.size())
                         .arg(daemon.size())
                         .arg(kBlock)
                         .arg(percentile(view, 0.5) - percentile(daemon, 0.5), 0, 'f', 2);
}

}  // namespace terminalbench
