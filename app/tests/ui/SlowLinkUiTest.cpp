// The real app on a private X server, reaching the daemon as a server over a link that carries
// 1.5 MB a second (the test's own ssh runs this machine's bridge with its output through a relay
// that paces it): a full-screen program that draws far more than the link carries falls behind,
// and once it is done the app shows what the daemon's screen shows, the status line it changed
// halfway through included.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include "Model/Hosts/HostStore.hpp"
#include "Platform/DefaultsStore.hpp"
#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

// Runs the command of its arguments after the second and copies what it prints to standard output
// at no more than the first argument's bytes a second, and not at all while the file the second
// names exists (a link that stalls: how far behind the app falls then does not hang on how fast
// a busy machine runs the program).
const char* const kRelay = R"(import os, subprocess, sys, time
rate = float(sys.argv[1])
hold = sys.argv[2]
child = subprocess.Popen(sys.argv[3:], stdout=subprocess.PIPE)
due = time.monotonic()
while True:
    data = os.read(child.stdout.fileno(), 16384)
    if not data:
        break
    while os.path.exists(hold):
        time.sleep(0.05)
        due = time.monotonic()
    now = time.monotonic()
    if due > now:
        time.sleep(due - now)
    else:
        due = now
    due += len(data) / rate
    view = memoryview(data)
    while view:
        view = view[os.write(1, view):]
child.wait()
)";

// STATUS-A on the first row; once the file "go" exists, 32 blocks of about 1.4 MB of rows drawn
// at their places, STATUS-B on the first row a third of the way through; then E2ND on the bottom
// row, and the file "printed".
const char* const kProgram =
    R"(printf '\033[H\033[2JSTATUS-A'; while [ ! -e go ]; do sleep 0.05; done; )"
    R"(k=0; while [ $k -lt 32 ]; do [ $k -eq 10 ] && printf '\033[1;1HSTATUS-B\033[K'; )"
    R"(awk -v k=$k 'BEGIN { for (i = 0; i < 60000; i++) )"
    R"(printf "\033[%d;1Hbody %d %d\033[K", 2 + i % 20, k, i }'; k=$((k+1)); done; )"
    R"(printf '\033[99;1HE2ND\033[K'; : > printed; exec sleep 600)";

class SlowLinkUi : public UiTest {};

}  // namespace

TEST_F(SlowLinkUi, AFullScreenProgramThatOutrunsTheLinkEndsAsTheDaemonsScreenOfIt) {
    const QString folder = QDir(daemon.root()).filePath(QStringLiteral("program"));
    ASSERT_TRUE(QDir().mkpath(folder));
    CreateSessionParams params;
    params.cwd = folder;
    params.command = QStringLiteral("/bin/sh");
    params.args = {QStringLiteral("-c"), QString::fromLatin1(kProgram)};
    params.cols = 80;
    params.rows = 24;
    auto created = request<SessionInfo>(QStringLiteral("session.create"), params);
    ASSERT_TRUE(created.ok()) << created.error().description().toStdString();
    const QString id = created.value().id;

    // The server "slow.example": the test's own ssh, first on the app's PATH, runs the bridge
    // behind the relay and refuses anything else.
    const QString relay = QDir(daemon.root()).filePath(QStringLiteral("relay.py"));
    {
        QFile out(relay);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(kRelay) > 0);
    }
    const QString hold = QDir(daemon.root()).filePath(QStringLiteral("hold"));
    const QString bin = QDir(daemon.root()).filePath(QStringLiteral("slow-ssh"));
    ASSERT_TRUE(writeSsh(bin, QStringLiteral("#!/bin/sh\n"
                                             "case \"$*\" in\n"
                                             "*\"pivrad bridge\"*) exec /usr/bin/python3 '%1' "
                                             "1500000 '%2' '%3' bridge ;;\n"
                                             "esac\n"
                                             "echo 'ssh: only the bridge runs here' >&2\n"
                                             "exit 255\n")
                                  .arg(relay, hold, QStringLiteral(PIVRAD_BIN))
                                  .toUtf8()));
    const QString alias = QStringLiteral("slow.example");
    {
        DefaultsStore defaults(daemon.root() +
                               QStringLiteral("/config/dev.pivra.Pivra/defaults.json"));
        defaults.setData(
            QString::fromLatin1(HostStore::kKey),
            HostStore::encode({Host{QStringLiteral("ssh:") + alias, QStringLiteral("Slow Server"),
                                    Host::Kind::Ssh, alias}}));
    }

    App app(daemon, x);
    app.setEnvironment("PATH", bin + ":" + app.environment("PATH"));
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=%1&host=ssh:%2").arg(id, alias)}))
        << app.log().toStdString();
    const auto grid = [&] { return app.terminal(QStringLiteral("Agent Terminal")); };
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto shown = grid();
            return shown && screenText(*shown).startsWith(QStringLiteral("STATUS-A"));
        },
        60s))
        << app.log().toStdString();

    // The link stalls while the program draws: the app falls behind by far more than the daemon
    // holds for it, however fast the program runs.
    for (const QString& path : {hold, folder + QStringLiteral("/go")}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(
        waitUntil([&] { return QFile::exists(folder + QStringLiteral("/printed")); }, 120s));
    ASSERT_TRUE(QFile::remove(hold));

    // About 45 MB were drawn: far more than the link carried meanwhile.
    QString shown;
    QString expected;
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto now = grid();
            shown = now ? screenText(*now) : QString();
            expected = screen(id);
            return shown.contains(QStringLiteral("E2ND")) && shown == expected;
        },
        120s))
        << "app:\n"
        << shown.toStdString() << "\ndaemon:\n"
        << expected.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("STATUS-B")));
    EXPECT_FALSE(app.screenshot(QStringLiteral("terminal-slow-link")).isEmpty());
}
