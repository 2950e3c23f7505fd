// Large replies (a diff of thousands of files) are parsed and decoded off the GUI thread, and still
// reach their callers in the order they came; small ones stay on the GUI thread.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QThread>

#include <nlohmann/json.hpp>

#include "Connection/Wire.hpp"

// A result record that notes the thread that decoded it. Declared before the typed calls, which
// look record coders up where they are defined.
struct NotedResult {
    QString text;
    // Set to the thread that ran decode, which shows where the reply was decoded.
    QThread* decodedOn = nullptr;
};

namespace Wire {
template <>
inline Result<NotedResult> decode<NotedResult>(const nlohmann::json& value) {
    if (!value.is_string())
        return Error(QStringLiteral("expected a text"));
    return NotedResult{QString::fromStdString(value.get<std::string>()), QThread::currentThread()};
}
}  // namespace Wire

#include "Connection/DaemonCalls.hpp"
#include "DiffTestSupport.hpp"

using namespace linktest;
using namespace difftest;

namespace {

// A bridge that answers each request line with the next of `replies` ("$id" stands for the
// request's id), then ends when its input does, or at once with `exitAfter`.
std::shared_ptr<DaemonConnection> connectTo(const QTemporaryDir& dir, const QStringList& replies,
                                            bool exitAfter, ManualClock& clock) {
    // Builds a shell script with one read-and-reply step per entry in `replies`.
    QString body;
    for (int i = 0; i < replies.size(); ++i) {
        // Each reply goes in its own file, which sed then copies out with the id filled in.
        const QString at = dir.path() + QStringLiteral("/reply%1").arg(i);
        writeFile(at, replies[i].toUtf8());
        // `${line#*'"id":'}` drops everything through `"id":`, and `${id%%,*}` drops everything
        // from the first comma. For example, `{"id":4,"method":...}` gives 4, which sed puts in
        // place of each literal "$id".
        body +=
            "read line\nid=${line#*'\"id\":'}; id=${id%%,*}\nsed \"s/[$]id/$id/\" '" + at + "'\n";
    }
    // Without exitAfter, cat drains the rest of the input, so the bridge stays alive until the
    // connection closes its input.
    body += exitAfter ? "exit 0\n" : "exec cat > /dev/null\n";
    LinkTools tools;
    tools.daemonPath = scriptedBridge(dir, body);
    tools.clock = &clock;
    auto made = DaemonConnection::create(Transport::local(), tools);
    // Returns null if the connection cannot be created or cannot start.
    if (!made.ok() || !made.value()->start().ok())
        return nullptr;
    return made.value();
}

QString textReply(const QString& text) {
    // `text` is put into the JSON string without escaping, so it must hold no quote, backslash or
    // control character.
    return R"({"id":$id,"result":")" + text + "\"}\n";
}

}  // namespace

TEST(LargeReply, IsDecodedOffTheGuiThreadAndAnsweredBeforeTheSmallOneAfterIt) {
    QTemporaryDir dir;
    ManualClock clock;
    // The reply is 1000 characters over the off-thread threshold, while "small" stays well under
    // it.
    const QString big(int(DaemonConnection::kOffThreadReply) + 1000, u'x');
    auto connection = connectTo(dir, {textReply(big), textReply("small")}, false, clock);
    ASSERT_TRUE(connection);

    std::vector<LinkResult<NotedResult>> replies;
    const auto keep = [&](LinkResult<NotedResult> r) { replies.push_back(std::move(r)); };
    // "a" is sent before "b", and the order of `replies` shows the callbacks keep that order even
    // though "a" is decoded elsewhere.
    callDaemon<NotedResult>(*connection, "a", Empty{}, keep);
    callDaemon<NotedResult>(*connection, "b", Empty{}, keep);
    ASSERT_TRUE(waitUntil([&] { return replies.size() == 2; }));
    ASSERT_TRUE(replies[0].ok() && replies[1].ok());
    EXPECT_EQ(replies[0].value().text.size(), big.size());
    EXPECT_NE(replies[0].value().decodedOn, QThread::currentThread());
    EXPECT_EQ(replies[1].value().text, "small");
    EXPECT_EQ(replies[1].value().decodedOn, QThread::currentThread());
}

TEST(LargeReply, KeepsTheDecodersMessageAndTheDaemonsError) {
    QTemporaryDir dir;
    ManualClock clock;
    // Padding each reply with kOffThreadReply bytes puts both replies past the threshold, so both
    // are decoded off the GUI thread.
    const QByteArray padding(DaemonConnection::kOffThreadReply, 'p');
    auto connection = connectTo(
        dir,
        {R"({"id":$id,"result":{"root":"/r","files":"no list","pad":")" + padding + "\"}}\n",
         R"({"id":$id,"error":{"code":-32000,"message":"Not a git repository."},"pad":")" +
             padding + "\"}\n"},
        false, clock);
    ASSERT_TRUE(connection);
    std::vector<LinkResult<DiffResult>> replies;
    const auto keep = [&](LinkResult<DiffResult> r) { replies.push_back(std::move(r)); };
    callDaemon<DiffResult>(*connection, "git.diff", SessionRef{"s"}, keep);
    callDaemon<DiffResult>(*connection, "git.diff", SessionRef{"s"}, keep);
    ASSERT_TRUE(waitUntil([&] { return replies.size() == 2; }));
    ASSERT_FALSE(replies[0].ok());
    // "files" is a string rather than a list, so the decode fails with a Decode error that carries
    // a message.
    EXPECT_EQ(replies[0].error().kind(), LinkError::Kind::Decode);
    EXPECT_FALSE(replies[0].error().description().isEmpty());
    ASSERT_FALSE(replies[1].ok());
    // An error reply's message becomes the description as it stands.
    EXPECT_EQ(replies[1].error().description(), "Not a git repository.");
}

TEST(LargeReply, ThatTheBridgeSentJustBeforeEndingStillArrives) {
    QTemporaryDir dir;
    ManualClock clock;
    // With exitAfter, the bridge exits as soon as it has written the 3000-file diff, so the reply
    // and the end of the stream arrive close together.
    auto connection =
        connectTo(dir, {R"({"id":$id,"result":)" + diffJson("/r", 3000, 120) + "}\n"}, true, clock);
    ASSERT_TRUE(connection);
    std::optional<QString> closed;
    connection->onClose = [&](const std::optional<QString>& reason) {
        // A close without a reason is recorded as "none", so a closed connection can be told apart
        // from one still open.
        closed = reason.value_or("none");
    };
    std::optional<LinkResult<DiffResult>> reply;
    callDaemon<DiffResult>(*connection, "git.diff", SessionRef{"s"},
                           [&](LinkResult<DiffResult> r) { reply = std::move(r); });
    // Waits for both, because the reply must not be lost to the close that follows it.
    ASSERT_TRUE(waitUntil([&] { return reply.has_value() && closed.has_value(); }));
    ASSERT_TRUE(reply->ok()) << reply->error().description().toStdString();
    EXPECT_EQ(reply->value().files.size(), 3000);
    EXPECT_EQ(*closed, "none");
    EXPECT_TRUE(connection->isClosed());
}
