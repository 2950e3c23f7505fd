// The sidebar with many sessions: the main window (offscreen, in this process) over a private
// daemon holding N sessions (300 by default), and the GUI thread's time for what a user meets at
// that size: one session's status changing (the sidebar shown again and painted), a click on a
// row (until the row is painted selected, and until the session is shown), and a session added.
// Each is the median and the 90th percentile of several rounds.
//
// Usage: pivra_sidebar_bench [--sessions N] [--runs N] [--out FILE]. Prints a table.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "App/SessionCommands.hpp"
#include "AppModelTestSupport.hpp"
#include "Model/Hosts/HostConnection.hpp"
#include "Views/Sessions/SessionDetailView.hpp"
#include "Views/Sidebar/SidebarList.hpp"
#include "Views/Sidebar/SidebarRowWidget.hpp"
#include "Views/Sidebar/SidebarView.hpp"
#include "Views/Window/ContentView.hpp"
#include "Views/Window/MainWindow.hpp"
#include "table_output.hpp"

using namespace std::chrono_literals;

namespace {

struct Figure {
    QString measure;
    double median = 0;
    double p90 = 0;
    QString goal;
};

double percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(fraction * double(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

Figure figure(const QString& measure, const std::vector<double>& times, const QString& goal) {
    return {measure, percentile(times, 0.5), percentile(times, 0.9), goal};
}

double msSince(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e6;
}

// Runs what the event loop has queued (the sidebar's rebuild waits for one turn).
void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Waits until the daemon sends no session change for a second (the sessions' statuses settle).
void waitForQuiet(HostConnection& host) {
    QElapsedTimer quiet;
    quiet.start();
    const auto connection =
        QObject::connect(&host, &HostConnection::sessionsChanged, [&] { quiet.restart(); });
    QElapsedTimer limit;
    limit.start();
    while (quiet.elapsed() < 1000 && limit.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QObject::disconnect(connection);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int sessions = 300;
    int runs = 21;
    QString out;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--sessions")
            sessions = std::max(2, args[i + 1].toInt());
        else if (args[i] == "--runs")
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == "--out")
            out = args[i + 1];
    }

    apptest::ModelHarness h;
    if (!h.startDaemon() || (h.build(), !h.connectLocal())) {
        std::fputs("the daemon did not start\n", stderr);
        return 1;
    }
    AppModel& model = h.model();
    HostConnection& local = *h.local();
    QList<SessionInfo> made;
    for (int i = 0; i < sessions; ++i) {
        // `cat` waits for input and prints nothing: sessions that stay as they are.
        const auto session =
            h.create(QStringLiteral("session %1").arg(i, 3, 10, QLatin1Char('0')), h.daemon.root(),
                     std::nullopt, std::nullopt, QStringLiteral("/bin/cat"));
        if (!session) {
            std::fputs("a session was not made\n", stderr);
            return 1;
        }
        made << *session;
    }
    MainWindow window(model);
    SessionCommands::install(window, model, *window.focusedActions());
    window.resize(1100, 700);
    window.show();
    SidebarView* sidebar = window.sidebar();
    linktest::waitUntil([&] { return sidebar->rows().size() > sessions; }, 60s);
    waitForQuiet(local);
    settle();

    std::vector<Figure> figures;
    // One session's status: the row that shows it changes, the others do not.
    std::vector<double> update;
    for (int run = 0; run < runs; ++run) {
        SessionInfo changed = *h.listed(made.at(run % made.size()).id);
        changed.status =
            changed.status == SessionStatus::Blocked ? SessionStatus::Idle : SessionStatus::Blocked;
        QElapsedTimer clock;
        clock.start();
        local.upsert(changed);
        settle();
        sidebar->repaint();
        update.push_back(msSince(clock));
    }
    figures.push_back(figure(QStringLiteral("One session's status changes: rows shown and painted"),
                             update, QStringLiteral("< 16 ms")));

    // A click on a visible row: until the row is painted as selected, then until the session is
    // shown in the detail.
    std::vector<double> selected;
    std::vector<double> shown;
    for (int run = 0; run < runs; ++run) {
        const SessionInfo& target = made.at(run % 8);
        const int index = sidebar->indexOf(QStringLiteral("session:local/") + target.id);
        SidebarRowWidget* row = sidebar->rowWidget(index);
        if (!row)
            continue;
        sidebar->list()->ensureWidgetVisible(row);
        settle();
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->rect().center());
        sidebar->repaint();
        selected.push_back(msSince(clock));
        settle();
        window.repaint();
        shown.push_back(msSince(clock));
        if (!row->isSelected() || !window.content()->sessionDetail())
            std::fputs("a click did not select its session\n", stderr);
    }
    figures.push_back(figure(QStringLiteral("A click on a row: the row painted selected"), selected,
                             QStringLiteral("< 16 ms")));
    figures.push_back(figure(QStringLiteral("A click on a row: the session shown and painted"),
                             shown, QString()));

    // A session added to the list (a made-up record: the daemon is not asked).
    std::vector<double> added;
    for (int run = 0; run < runs; ++run) {
        SessionInfo extra = made.first();
        extra.id = QStringLiteral("bench-extra-%1").arg(run);
        extra.name = QStringLiteral("added %1").arg(run);
        extra.createdAt += 1'000'000 + quint64(run);
        QElapsedTimer clock;
        clock.start();
        local.upsert(extra);
        settle();
        sidebar->repaint();
        added.push_back(msSince(clock));
    }
    figures.push_back(figure(QStringLiteral("A session added: rows shown and painted"), added,
                             QStringLiteral("< 16 ms")));

    QString table = QStringLiteral(
                        "Sidebar with %1 sessions (offscreen, %2 rounds each)\n\n"
                        "| Measure | median ms | p90 ms | Goal |\n|---|--:|--:|---|\n")
                        .arg(sessions)
                        .arg(runs);
    for (const Figure& f : figures)
        table += QStringLiteral("| %1 | %2 | %3 | %4 |\n")
                     .arg(f.measure)
                     .arg(f.median, 0, 'f', 2)
                     .arg(f.p90, 0, 'f', 2)
                     .arg(f.goal);
    return benchtable::publish(table, out) ? 0 : 1;
}
