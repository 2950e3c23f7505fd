// A terminal view attached to a session of the real `pivrad` through a local bridge: the
// snapshot and the output around it arrive once and in order, the view attaches again after a
// reconnect without losing or repeating output, a view whose connection fell far behind starts
// again from the session's screen below a mark of what it missed, its size reaches the daemon,
// and a failed or abandoned attach behaves.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <QRegularExpression>

#include <chrono>
#include <csignal>
#include <thread>

#include "Connection/DaemonCalls.hpp"
#include "HostConnectionTestSupport.hpp"
#include "Views/Terminal/TerminalAttachment.hpp"

using namespace linktest;

namespace {

// The daemon's reply to session.screen: the text its screen shows.
struct ScreenText {
    QString text;
};

}  // namespace

namespace Wire {
template <>
Result<ScreenText> decode<ScreenText>(const nlohmann::json& value) {
    if (!value.is_object() || !value.contains("text") || !value["text"].is_string())
        return Error(QStringLiteral("text: missing"));
    return ScreenText{QString::fromStdString(value["text"].get<std::string>())};
}
}  // namespace Wire

namespace {

// Prints "tick-0" to "tick-<count - 1>", one line every `pause` seconds, then "done". It starts
// with a line break: typed ahead, the loop's echo comes before the shell's prompt, which would
// otherwise share a line with the first tick.
QString countingLoop(int count, const char* pause) {
    return QStringLiteral(
               "echo; i=0; while [ $i -lt %1 ]; do echo \"tick-$i\"; i=$((i+1)); "
               "sleep %2; done; echo done")
        .arg(count)
        .arg(QLatin1String(pause));
}

class TerminalAttachmentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(daemon.start()) << daemon.log().toStdString();
        host = std::make_unique<TestHost>(Host::local(), toolsFor(daemon, &clock));
        view.resize(view.sizeForGrid(60, 12));
        view.setScrollbackLines(20000);
        view.show();
    }

    void connectHost() {
        (*host)->connectToDaemon();
        ASSERT_TRUE(host->waitFor(HostConnection::State::Connected));
    }

    // A session that runs `script`; without one the login shell (a session whose output the
    // daemon keeps and replays).
    QString createSession(const QString& script = QString()) {
        CreateSessionParams params;
        params.cwd = daemon.root();
        if (!script.isEmpty()) {
            params.command = QStringLiteral("/bin/sh");
            params.args = {QStringLiteral("-c"), script};
        }
        params.cols = 80;
        params.rows = 24;
        auto created = request<SessionInfo>(QStringLiteral("session.create"), params);
        EXPECT_TRUE(created.ok()) << (created ? "" : created.error().description().toStdString());
        return created ? created.value().id : QString();
    }

    // Types into the session through the host's connection.
    void type(const QString& id, const QString& text) {
        auto connection = (*host)->requireConnection();
        ASSERT_TRUE(connection.ok());
        (void)sendDaemon(*connection.value(), QStringLiteral("session.write"),
                         WriteParams{id, Wire::encodeBase64(text.toUtf8())});
    }

    template <class R, class P>
    LinkResult<R> request(const QString& method, const P& params) {
        auto connection = (*host)->requireConnection();
        if (!connection)
            return connection.error();
        std::optional<LinkResult<R>> reply;
        callDaemon<R>(*connection.value(), method, params,
                      [&](LinkResult<R> r) { reply = std::move(r); });
        EXPECT_TRUE(waitUntil([&] { return reply.has_value(); }));
        return reply ? std::move(*reply) : LinkResult<R>(LinkError::closed());
    }

    // Every line of the view, scrollback first.
    QStringList lines() const {
        QStringList out;
        const TerminalScreen& screen = view.screen();
        for (int i = -screen.scrollbackSize(); i < screen.rows(); ++i)
            out << TerminalText::between(screen, {screen.lineId(i), 0}, {screen.lineId(i + 1), 0});
        return out;
    }

    bool shows(const QString& text) const { return lines().contains(text); }

    // The rows of the screen as the daemon's session.screen gives them: trailing blanks and
    // blank rows at the bottom left out.
    QString screenText() const {
        QStringList rows = lines().mid(view.screen().scrollbackSize());
        for (QString& row : rows) {
            while (row.endsWith(u' '))
                row.chop(1);
        }
        while (!rows.isEmpty() && rows.back().isEmpty())
            rows.removeLast();
        return rows.join(u'\n');
    }

    // The numbers of the "tick-<i>" lines, in the order shown.
    std::vector<int> numbers() const {
        static const QRegularExpression tick(QStringLiteral("^tick-(\\d+)$"));
        std::vector<int> out;
        for (const QString& line : lines()) {
            const auto match = tick.match(line);
            if (match.hasMatch())
                out.push_back(match.captured(1).toInt());
        }
        return out;
    }

    // Ends the bridge of the host's connection and waits until the host has connected again.
    void reconnect() {
        const qint64 before = (*host)->generation();
        auto connection = (*host)->requireConnection();
        ASSERT_TRUE(connection.ok());
        ASSERT_EQ(::kill(static_cast<pid_t>(connection.value()->processId()), SIGKILL), 0);
        ASSERT_TRUE(
            waitUntil([&] { return (*host)->state() != HostConnection::State::Connected; }));
        // The reconnect waits on the manual clock.
        ASSERT_TRUE(advanceUntil(clock, [&] { return (*host)->generation() > before; }));
    }

    TestDaemon daemon;
    ManualClock clock;
    std::unique_ptr<TestHost> host;
    PivraTerminalView view;
};

std::vector<int> upTo(int count) {
    std::vector<int> out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        out[static_cast<size_t>(i)] = i;
    return out;
}

}  // namespace

TEST_F(TerminalAttachmentTest, ShowsTheSnapshotThenLiveOutputOnceAndInOrder) {
    connectHost();
    const QString id = createSession();
    // Output flows while the view attaches: some is in the snapshot, some waits behind it.
    type(id, countingLoop(600, "0.002") + "\n");
    TerminalAttachment attachment(*host->connection, id, view);
    QSignalSpy ready(&attachment, &TerminalAttachment::ready);
    attachment.attach(false);
    EXPECT_FALSE(attachment.isReady());
    ASSERT_TRUE(waitUntil([&] { return shows(QStringLiteral("done")); }, 60s))
        << lines().join("|").toStdString();
    EXPECT_EQ(ready.size(), 1);
    EXPECT_EQ(numbers(), upTo(600));
}

TEST_F(TerminalAttachmentTest, AttachesAgainAfterAReconnectWithNothingLostOrRepeated) {
    connectHost();
    const QString id = createSession();
    type(id, countingLoop(300, "0.01") + "\n");
    TerminalAttachment attachment(*host->connection, id, view);
    QSignalSpy ready(&attachment, &TerminalAttachment::ready);
    attachment.attach(false);
    ASSERT_TRUE(waitUntil([&] { return numbers().size() > 50; }, 60s));
    reconnect();
    ASSERT_TRUE(waitUntil([&] { return shows(QStringLiteral("done")); }, 60s));
    EXPECT_EQ(ready.size(), 2);
    EXPECT_EQ(attachment.attachedGeneration(), (*host)->generation());
    EXPECT_EQ(numbers(), upTo(300));
}

TEST_F(TerminalAttachmentTest, KeepsItsScrollbackWhenTheDaemonCanOnlyRedrawTheScreen) {
    connectHost();
    // Not a login shell: the daemon keeps no output, and a new attach gets the screen only.
    const QString id = createSession(countingLoop(300, "0.01") + "; exec sleep 600");
    TerminalAttachment attachment(*host->connection, id, view);
    attachment.attach(false);
    ASSERT_TRUE(waitUntil([&] { return numbers().size() > 50; }, 60s));
    const std::vector<int> before = numbers();
    reconnect();
    ASSERT_TRUE(waitUntil([&] { return shows(QStringLiteral("done")); }, 60s));
    const std::vector<int> after = numbers();
    // What was shown stays, nothing comes twice, and the end is there.
    ASSERT_GE(after.size(), 60u);
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 40, after.begin()));
    EXPECT_TRUE(std::adjacent_find(after.begin(), after.end(),
                                   [](int a, int b) { return b <= a; }) == after.end());
    EXPECT_EQ(after.back(), 299);
}

TEST_F(TerminalAttachmentTest, SendsTheViewsSizeOnceReadyAndItsTypingAfterwards) {
    connectHost();
    const QString id =
        createSession(QStringLiteral("while read line; do echo \"got $line\"; stty size; done"));
    TerminalAttachment attachment(*host->connection, id, view);
    attachment.attach(true);
    ASSERT_TRUE(waitUntil([&] { return attachment.isReady(); }));
    EXPECT_TRUE(view.hasFocus() || !view.isActiveWindow());
    view.send("hello\r");
    ASSERT_TRUE(waitUntil([&] { return shows(QStringLiteral("got hello")); }));
    EXPECT_TRUE(waitUntil([&] { return shows(QStringLiteral("12 60")); }))
        << lines().join("|").toStdString();
    view.resize(view.sizeForGrid(50, 10));
    view.send("again\r");
    EXPECT_TRUE(waitUntil([&] { return shows(QStringLiteral("10 50")); }))
        << lines().join("|").toStdString();
}

TEST_F(TerminalAttachmentTest, ReportsAMissingConnectionThenAttachesWhenTheHostConnects) {
    TerminalAttachment attachment(*host->connection, QStringLiteral("nothing-yet"), view);
    QSignalSpy errors(&attachment, &TerminalAttachment::errorOccurred);
    attachment.attach(false);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0][0].toString(), QStringLiteral("Not connected to This Computer."));
    view.send("typed while away");  // nothing is sent, nothing is reported
    EXPECT_EQ(errors.size(), 1);
    connectHost();
    // The session does not exist: the attach of the new connection says so.
    ASSERT_TRUE(waitUntil([&] { return errors.size() == 2; }));
    EXPECT_EQ(errors[1][0].toString(), QStringLiteral("no session nothing-yet"));
}

// While the link is down, and while a new one is coming up (its requests would wait unseen behind
// the daemon's answer and run once it came), the view takes no keys and says so, to the eye and
// to a reader; its own keys still work. What was typed then never reaches the session.
TEST_F(TerminalAttachmentTest, KeysTypedWhileTheLinkIsDownNeverReachTheSession) {
    connectHost();
    const QString id =
        createSession(QStringLiteral("while read line; do echo \"got $line\"; done"));
    TerminalAttachment attachment(*host->connection, id, view);
    attachment.attach(true);
    ASSERT_TRUE(waitUntil([&] { return attachment.isReady(); }));
    QTest::keyClicks(&view, QStringLiteral("before"));
    QTest::keyClick(&view, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return shows(QStringLiteral("got before")); }));
    EXPECT_TRUE(view.takesInput());
    EXPECT_FALSE(view.inputNotice().isVisible());

    const QString notice = QStringLiteral("Not connected. What you type now is not sent.");
    const auto refusesInput = [&](const char* phase) {
        SCOPED_TRACE(phase);
        EXPECT_FALSE(view.takesInput());
        EXPECT_TRUE(view.inputNotice().isVisible());
        EXPECT_EQ(view.inputNotice().text(), notice);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&view);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->text(QAccessible::Description), notice);
        QTest::keyClicks(&view, QStringLiteral("lost"));
        QTest::keyClick(&view, Qt::Key_Return);
        view.insertPasted(QStringLiteral("pasted\r"));
        // Copying is the view's own and still works.
        view.selectAll();
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("got before")));
    };

    // A daemon that answers nothing leaves the next link coming up for as long as it hangs.
    const qint64 daemonPid = daemon.pid();
    ASSERT_TRUE(stopProcess(daemonPid));
    struct Resume {
        qint64 pid;
        ~Resume() { ::kill(static_cast<pid_t>(pid), SIGCONT); }
    } resume{daemonPid};
    auto link = (*host)->requireConnection();
    ASSERT_TRUE(link.ok());
    ASSERT_EQ(::kill(static_cast<pid_t>(link.value()->processId()), SIGKILL), 0);
    ASSERT_TRUE(host->waitFor(HostConnection::State::Failed));
    refusesInput("down");
    clock.advance(1s);
    ASSERT_TRUE(host->waitFor(HostConnection::State::Connecting));
    refusesInput("coming up");

    // The daemon answers again: the link comes up and the view takes keys again.
    ::kill(static_cast<pid_t>(daemonPid), SIGCONT);
    ASSERT_TRUE(host->waitFor(HostConnection::State::Connected));
    ASSERT_TRUE(waitUntil([&] { return attachment.isReady(); }));
    EXPECT_TRUE(view.takesInput());
    EXPECT_FALSE(view.inputNotice().isVisible());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&view)->text(QAccessible::Description),
              QString());
    QTest::keyClicks(&view, QStringLiteral("after"));
    QTest::keyClick(&view, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return shows(QStringLiteral("got after")); }))
        << lines().join("|").toStdString();
    auto screen = request<ScreenText>(QStringLiteral("session.screen"), SessionRef{id});
    ASSERT_TRUE(screen.ok());
    for (const QString& typed : {QStringLiteral("lost"), QStringLiteral("pasted")}) {
        EXPECT_FALSE(screen.value().text.contains(typed)) << screen.value().text.toStdString();
        EXPECT_FALSE(lines().join("|").contains(typed)) << lines().join("|").toStdString();
    }
}

TEST_F(TerminalAttachmentTest, AnAttachLetGoBeforeItsReplyFeedsAndReportsNothing) {
    connectHost();
    const QString id = createSession(QStringLiteral("echo visible; exec sleep 600"));
    auto attachment = std::make_unique<TerminalAttachment>(*host->connection, id, view);
    QSignalSpy errors(attachment.get(), &TerminalAttachment::errorOccurred);
    attachment->attach(false);
    attachment.reset();
    // A request sent after the subscribe is answered after it.
    EXPECT_TRUE(request<QList<SessionInfo>>(QStringLiteral("session.list"), Empty{}).ok());
    EXPECT_EQ(errors.size(), 0);
    EXPECT_FALSE(shows(QStringLiteral("visible")));
}

// What a program prints while the view's connection reads nothing is more than the daemon holds
// for it: the daemon drops the oldest and then sends the session's screen again. The view starts
// again from that screen (a raw replay for a login shell, a redraw for another program), keeping
// what it had in its scrollback above a faint line that marks what it never got: every numbered
// line it shows follows the one before it unless that line stands between them, and its screen
// is the session's.
TEST_F(TerminalAttachmentTest, AViewFarBehindStartsAgainFromTheScreenBelowAMarkOfWhatItMissed) {
    // Lines of 52 characters, which fit the view's 60 columns: "row <n> " and dashes.
    const QString pad(44, u'-');
    const auto row = [&](long n) { return QStringLiteral("row %1 ").arg(n) + pad; };
    const QString print = QStringLiteral(
                              "while [ ! -e go ]; do sleep 0.05; done; seq -f \"${p}w %.0f %1\" 0 "
                              "699999; : > printed; echo E$((1+1))ND")
                              .arg(pad);
    struct Case {
        const char* name;
        bool loginShell;
    };
    connectHost();
    for (const Case& c : {Case{"a login shell", true}, Case{"another program", false}}) {
        SCOPED_TRACE(c.name);
        const QString folder = daemon.root() + (c.loginShell ? "/shell" : "/program");
        ASSERT_TRUE(QDir().mkpath(folder));
        CreateSessionParams params;
        params.cwd = folder;
        if (!c.loginShell) {
            params.command = QStringLiteral("/bin/sh");
            params.args = {QStringLiteral("-c"),
                           QStringLiteral("p=ro; ") + print + QStringLiteral("; exec sleep 600")};
        }
        params.cols = 60;
        params.rows = 12;
        auto created = request<SessionInfo>(QStringLiteral("session.create"), params);
        ASSERT_TRUE(created.ok());
        const QString id = created.value().id;
        auto attachment = std::make_unique<TerminalAttachment>(*host->connection, id, view);
        attachment->attach(false);
        ASSERT_TRUE(waitUntil([&] { return attachment->isReady(); }));
        const auto daemonScreen = [&] {
            auto reply = request<ScreenText>(QStringLiteral("session.screen"), SessionRef{id});
            return reply ? reply.value().text : QString();
        };
        if (c.loginShell) {
            type(id, QStringLiteral("p=ro; ") + print + QStringLiteral("\n"));
            // The typed line is in the terminal before the event loop stops.
            ASSERT_TRUE(waitUntil([&] { return daemonScreen().contains("printed"); }));
        }
        QFile go(folder + QStringLiteral("/go"));
        ASSERT_TRUE(go.open(QIODevice::WriteOnly));
        go.close();

        // The event loop does not run, so nothing of the connection is read, until the program has
        // printed everything (about 37 MB).
        const auto deadline = std::chrono::steady_clock::now() + 240s;
        while (!QFile::exists(folder + QStringLiteral("/printed"))) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            std::this_thread::sleep_for(20ms);
        }
        QString expected;
        ASSERT_TRUE(waitUntil(
            [&] {
                expected = daemonScreen();
                return expected.contains(QStringLiteral("E2ND")) && screenText() == expected;
            },
            120s))
            << "view:\n"
            << screenText().toStdString() << "\ndaemon:\n"
            << expected.toStdString();

        const QString mark = QString::fromUtf8("\u2026 output skipped \u2026");
        // Also where the user looks: over the rows, until they type.
        const QLabel& note = view.gapNote();
        EXPECT_TRUE(note.isVisible());
        EXPECT_EQ(note.text(), mark);
        EXPECT_TRUE(view.rect().contains(note.geometry()));
        view.send(" ");
        EXPECT_FALSE(note.isVisible());
        const QStringList shown = lines();
        ASSERT_TRUE(shown.contains(mark));
        static const QRegularExpression numbered(QStringLiteral("^row (\\d+) -+$"));
        long previous = -1;  // the number of the line before, -1 after a mark or at the start
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const QString& line = shown[i];
            if (line == mark) {
                previous = -1;
                continue;
            }
            if (!line.contains(QStringLiteral("row ")))
                continue;
            // Where the output stopped: the line may be cut short just above the mark.
            const bool cut = i + 1 < shown.size() && shown[i + 1] == mark;
            if (cut && previous >= 0 && row(previous + 1).startsWith(line))
                continue;
            const auto match = numbered.match(line);
            ASSERT_TRUE(match.hasMatch()) << "line " << i << ": " << line.toStdString();
            const long n = match.captured(1).toLong();
            if (previous >= 0) {
                ASSERT_EQ(n, previous + 1) << "line " << i;
            }
            previous = n;
        }
        // The next case starts on a fresh view.
        attachment.reset();
        view.resetTerminal();
    }
}
