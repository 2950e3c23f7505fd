// Memory: panes of the app attached to `sessions` sessions of a private daemon, each of which
// prints more lines of 120 columns than the scrollback keeps; the increase of this process's
// resident memory per session. The panes live in this process (offscreen), with the app's code.
#include <QCoreApplication>
#include <QWidget>

#include "Connection/DaemonCalls.hpp"

#include "Model/Hosts/HostConnection.hpp"
#include "Views/Terminal/PivraTerminalView.hpp"
#include "Views/Terminal/TerminalPane.hpp"
#include "terminal_bench.hpp"
#include "terminal_session.hpp"

#include <malloc.h>

using namespace std::chrono_literals;

namespace terminalbench {

// Creates the sessions one after another, waiting for each reply, then reads resident memory
// before and after building one pane per created session. A session whose creation fails is left
// out, so the figure divides by the sessions actually attached.
void measureMemory(const Options& options, Results& results) {
    linktest::TestDaemon daemon;
    if (!daemon.start()) {
        results.notes << QStringLiteral("memory: the daemon did not start");
        return;
    }
    HostConnection host(Host::local(),
                        HostConnection::Services::forTools(linktest::toolsFor(daemon, nullptr)));
    host.connectToDaemon();
    if (!linktest::waitUntil([&] { return host.state() == HostConnection::State::Connected; })) {
        results.notes << QStringLiteral("memory: no connection");
        return;
    }
    // Each session waits for the attach's resize, then prints. Put together without `arg`, which
    // knows no "%%": it read the "%01" of printf's "%0120d" as its own and made every line
    // thousands of times as long.
    const QString script = QStringLiteral(
                               "trap 'go=1' WINCH; while [ -z \"$go\" ]; do sleep 0.05; "
                               "done; i=0; while [ $i -lt ") +
                           QString::number(options.scrollbackLines + 100) +
                           QStringLiteral(
                               " ]; do printf '%0120d\\n' $i; i=$((i+1)); done; "
                               "echo done; exec sleep 600");
    QStringList ids;
    // Each script prints scrollbackLines + 100 lines, more than the scrollback keeps, so every
    // screen ends with a full scrollback.
    for (int i = 0; i < options.sessions; ++i) {
        auto connection = host.requireConnection();
        CreateSessionParams params;
        params.cwd = daemon.root();
        params.command = QStringLiteral("/bin/sh");
        params.args = {QStringLiteral("-c"), script};
        params.cols = 80;
        params.rows = 24;
        std::optional<LinkResult<SessionInfo>> created;
        callDaemon<SessionInfo>(*connection.value(), QStringLiteral("session.create"), params,
                                [&](LinkResult<SessionInfo> r) { created = std::move(r); });
        // The wait's result is not checked: a timeout leaves `created` empty, and that session is
        // skipped.
        linktest::waitUntil([&] { return created.has_value(); });
        if (created && created->ok())
            ids << created->value().id;
    }
    // glibc's malloc_trim hands freed heap pages back to the system, so memory released while the
    // sessions were created does not linger in the baseline.
    malloc_trim(0);
    const qint64 before = residentBytes();
    // The panes share one window, as in the app (one backing store, not one per pane).
    QWidget window;
    std::vector<TerminalPane*> panes;
    for (const QString& id : ids) {
        // Each pane is a child of the window, which owns it and deletes it with itself.
        auto* pane = new TerminalPane(host, id, false, &window);
        TerminalConfig config;
        config.scrollback = options.scrollbackLines;
        pane->setConfig(config);
        // The pane is sized for a 120 x 36 grid plus margins, unlike the 80 x 24 the session was
        // created with, and the script's 120-column lines fit it.
        pane->resize(pane->view()->sizeForGrid(120, 36) +
                     QSize(2 * TerminalPane::kHorizontalMargin, 2 * TerminalPane::kVerticalMargin));
        // All panes share one size, so the window ends up the size of a single pane.
        window.resize(pane->size());
        panes.push_back(pane);
    }
    window.show();
    auto rowText = [](const TerminalScreen& screen, int index) {
        TerminalRow row;
        screen.line(index, row);
        QString text;
        for (const TerminalCell& cell : row)
            text += cell.text();
        return text.trimmed();
    };
    // A session counts as finished when "done" appears on any visible row of its screen, and every
    // pane must show it.
    auto done = [&] {
        for (const TerminalPane* pane : panes) {
            const TerminalScreen& screen = pane->view()->screen();
            bool shown = false;
            for (int row = 0; row < screen.rows() && !shown; ++row)
                shown = rowText(screen, row) == QLatin1String("done");
            if (!shown)
                return false;
        }
        return true;
    };
    // The printing gets up to 600 s. On a timeout, the first pane's bottom row goes into the note
    // and no figure is recorded.
    if (!linktest::waitUntil(done, 600s)) {
        const TerminalScreen& screen = panes.front()->view()->screen();
        const QString last = rowText(screen, screen.rows() - 1);
        results.notes << QStringLiteral(
                             "memory: the sessions did not finish printing (the first "
                             "one's %1 x %2 screen ends with \"%3\")")
                             .arg(screen.cols())
                             .arg(screen.rows())
                             .arg(last);
        return;
    }
    // Pending events are handled first, so allocations from the last output they deliver count in
    // the after figure.
    QCoreApplication::processEvents();
    const qint64 after = residentBytes();
    size_t estimate = 0;
    int scrollback = 0;
    // The screens' own memory estimates and scrollback counts are summed for the note, beside the
    // process-wide figure.
    for (const TerminalPane* pane : panes) {
        estimate += pane->view()->screen().memoryEstimate();
        scrollback += pane->view()->screen().scrollbackSize();
    }
    // The growth is given in MiB per created session, with the max guarding against zero sessions.
    // For example, 40 MiB grown over 20 sessions gives 2.0, which meets the goal of under 4.
    const double perSession =
        static_cast<double>(after - before) / (1 << 20) / std::max<qsizetype>(ids.size(), 1);
    Figure figure{QStringLiteral("Memory per attached session, full scrollback at 120 columns"),
                  QStringLiteral("MiB"),
                  perSession,
                  std::nullopt,
                  std::nullopt,
                  QStringLiteral("< 4 MiB"),
                  perSession < 4.0};
    results.figures.push_back(figure);
    results.notes
        << QStringLiteral(
               "Memory: %1 panes (120 x 36) attached to sessions that printed %2 lines of "
               "120 columns each; resident memory of the process %3 MiB before the panes, "
               "%4 MiB after; the screens' own count %5 MiB per session, %6 scrollback "
               "lines each on average.")
               .arg(ids.size())
               .arg(options.scrollbackLines + 100)
               .arg(static_cast<double>(before) / (1 << 20), 0, 'f', 1)
               .arg(static_cast<double>(after) / (1 << 20), 0, 'f', 1)
               .arg(static_cast<double>(estimate) / (1 << 20) / std::max<qsizetype>(ids.size(), 1),
                    0, 'f', 2)
               .arg(scrollback / std::max<qsizetype>(ids.size(), 1));
}

}  // namespace terminalbench
