// A terminal view attached to a session of the real `pivrad` through a local bridge: the
// snapshot and the output around it arrive once and in order, the view attaches again after a
// reconnect without losing or repeating output, its size reaches the daemon, and a failed or
// abandoned attach behaves.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <QRegularExpression>

#include <csignal>

#include "Connection/DaemonCalls.hpp"
#include "HostConnectionTestSupport.hpp"
#include "Views/Terminal/TerminalAttachment.hpp"

using namespace linktest;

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
