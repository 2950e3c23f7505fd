// The host's session list and output routing, fed event lines directly.
#include <gtest/gtest.h>

#include "HostConnectionTestSupport.hpp"

using namespace linktest;

namespace {

// Builds the JSON of one session with a fixed name, directory and size. Ids and statuses go in
// without escaping, and an empty companionOf gives a JSON null.
QByteArray sessionJson(const QString& id, const QString& status,
                       const QString& companionOf = QString()) {
    QString companion = companionOf.isEmpty() ? "null" : "\"" + companionOf + "\"";
    return QStringLiteral(R"({"id":"%1","name":"n","cwd":"/","command":"sh","args":[],)"
                          R"("status":"%2","created_at":1,"cols":80,"rows":24,"companion_of":%3})")
        .arg(id, status, companion)
        .toUtf8();
}

QByteArray updated(const QString& id, const QString& status, const QString& companionOf = {}) {
    return R"({"event":"session.updated","params":)" + sessionJson(id, status, companionOf) + "}";
}

QByteArray removed(const QString& id) {
    return R"({"event":"session.removed","params":{"id":")" + id.toUtf8() + "\"}}";
}

// The data goes into the JSON string as it stands, so callers pass base64 text and any JSON
// escapes, such as the \n used below.
QByteArray output(const QString& id, const QByteArray& data) {
    return R"({"event":"session.output","params":{"id":")" + id.toUtf8() + R"(","data":")" + data +
           "\"}}";
}

QStringList ids(const QList<SessionInfo>& sessions) {
    QStringList out;
    for (const auto& s : sessions)
        out << s.id;
    return out;
}

// The host is made for This Computer and never connected, so requests fail at once; feed hands an
// event name and a raw line straight to handleEvent.
class HostSessionList : public ::testing::Test {
  protected:
    HostSessionList() : host(Host::local(), LinkTools()) {}
    void feed(const char* name, const QByteArray& line) { host->handleEvent(name, line); }
    TestHost host;
};

}  // namespace

// The first update of a session reports its status with no previous one. Later updates report only
// when the status differs, giving the new record and the old status.
TEST_F(HostSessionList, UpdatesAppendReplaceAndReportOnlyStatusChanges) {
    feed("session.updated", updated("a", "starting"));
    ASSERT_EQ(host.record.statusChanges.size(), 1u);
    EXPECT_EQ(host.record.statusChanges[0].second, std::nullopt);

    // Same status, other name: stored without a report.
    QByteArray renamed = updated("a", "starting");
    renamed.replace("\"name\":\"n\"", "\"name\":\"other\"");
    feed("session.updated", renamed);
    EXPECT_EQ(host.record.statusChanges.size(), 1u);
    EXPECT_EQ(host->sessions()[0].name, "other");

    feed("session.updated", updated("a", "idle"));
    ASSERT_EQ(host.record.statusChanges.size(), 2u);
    EXPECT_EQ(host.record.statusChanges[1].first.status, SessionStatus::Idle);
    EXPECT_EQ(host.record.statusChanges[1].second, SessionStatus::Starting);

    // A record that does not decode (an unknown status) changes nothing.
    feed("session.updated", updated("b", "sleeping"));
    feed("session.updated", "{\"event\":\"session.updated\"}");
    // The handler is chosen by the name passed in, not by the line's event member: a valid update
    // fed as "session.unknown" is ignored.
    feed("session.unknown", updated("c", "idle"));
    EXPECT_EQ(ids(host->sessions()), QStringList{"a"});
}

// The owner is told about every removal, including one for an id that was never listed.
TEST_F(HostSessionList, RemovalDropsTheSessionAndAlwaysTellsTheOwner) {
    feed("session.updated", updated("a", "idle"));
    feed("session.updated", updated("b", "idle"));
    feed("session.removed", removed("a"));
    EXPECT_EQ(ids(host->sessions()), QStringList{"b"});
    EXPECT_EQ(host.record.removedCalls, 1);
    feed("session.removed", removed("zz"));
    EXPECT_EQ(ids(host->sessions()), QStringList{"b"});
    EXPECT_EQ(host.record.removedCalls, 2);
}

// A session whose companion_of names a listed session is hidden from listedSessions and reached
// through companion() of its main session. A companion of a missing session stays listed, and
// removing the main session brings its companion back into the list.
TEST_F(HostSessionList, CompanionsHideBehindTheirListedMainSession) {
    feed("session.updated", updated("main", "idle"));
    feed("session.updated", updated("term", "idle", "main"));
    feed("session.updated", updated("orphan", "idle", "gone"));
    EXPECT_EQ(ids(host->listedSessions()), QStringList({"main", "orphan"}));
    ASSERT_TRUE(host->companion("main"));
    EXPECT_EQ(host->companion("main")->id, "term");
    // companion() looks up by the main session's id, so asking with the companion's own id gives
    // nothing.
    EXPECT_EQ(host->companion("term"), std::nullopt);
    feed("session.removed", removed("main"));
    EXPECT_EQ(ids(host->listedSessions()), QStringList({"term", "orphan"}));
}

// Output data is base64: "aGk=" and "IQ==" decode to "hi" and "!". The unpadded form and the form
// with a newline are dropped whole rather than half decoded.
TEST_F(HostSessionList, OutputReachesOnlyItsSubscriberAndInvalidBase64IsDropped) {
    QByteArray got;
    host->subscribe(
        "a", [&](const QByteArray& b) { got += b; }, [](auto) {});
    feed("session.output", output("a", "aGk="));
    feed("session.output", output("b", "eA=="));  // nobody subscribed
    feed("session.output", output("a", "aGk"));   // no padding
    feed("session.output", output("a", "aG\\nk="));
    feed("session.output", output("a", "IQ=="));
    EXPECT_EQ(got, "hi!");
    // Removing the session drops its callback.
    feed("session.removed", removed("a"));
    feed("session.output", output("a", "aGk="));
    EXPECT_EQ(got, "hi!");
}

// The screen a daemon sends a subscriber that fell too far behind goes to the snapshot callback;
// a subscriber without one takes it as output, which redraws a terminal all the same.
TEST_F(HostSessionList, ASnapshotAfterLostOutputGoesToTheSnapshotCallbackElseToTheOutput) {
    // The snapshot line lists its params in another order and carries snapshot:true; the later
    // line with snapshot:false is ordinary output.
    const QByteArray snapshot =
        R"({"event":"session.output","params":{"data":"aGk=","id":"a","snapshot":true}})";
    QByteArray got;
    QByteArray screens;
    host->subscribe(
        "a", [&](const QByteArray& b) { got += b; }, [&](const QByteArray& b) { screens += b; },
        nullptr, [](auto) {});
    feed("session.output", output("a", "IQ=="));
    feed("session.output", snapshot);
    feed("session.output",
         R"({"event":"session.output","params":{"data":"eA==","id":"a","snapshot":false}})");
    EXPECT_EQ(got, "!x");
    EXPECT_EQ(screens, "hi");

    got.clear();
    // This form of subscribe has no snapshot callback, so the same snapshot now arrives through
    // the output callback.
    host->subscribe(
        "a", [&](const QByteArray& b) { got += b; }, [](auto) {});
    feed("session.output", snapshot);
    EXPECT_EQ(got, "hi");
}

// The reply callback runs before subscribe returns, carrying the not-connected error. The output
// callback is still registered and receives data until unsubscribe.
TEST_F(HostSessionList, SubscribingWithoutAConnectionFailsButKeepsTheCallback) {
    QByteArray got;
    std::optional<LinkResult<SubscribeResult>> reply;
    host->subscribe(
        "a", [&](const QByteArray& b) { got += b; },
        [&](LinkResult<SubscribeResult> r) { reply = std::move(r); });
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->error().description(), "Not connected to This Computer.");
    feed("session.output", output("a", "aGk="));
    EXPECT_EQ(got, "hi");
    host->unsubscribe("a");
    feed("session.output", output("a", "aGk="));
    EXPECT_EQ(got, "hi");
}
