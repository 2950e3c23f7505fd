// Large requests (an upload of many megabytes) are encoded off the GUI thread, in one pass, and
// the window keeps turning its event loop while they are encoded and sent.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <thread>

#include <nlohmann/json.hpp>

// A record whose encoding waits until the GUI thread has turned its event loop a few times, and
// notes whether it did: encoded on the GUI thread, it can only wait in vain. Declared before the
// typed calls, which look record coders up where they are defined.
struct TurnsWatcher {
    std::atomic<int> turns{0};
    std::atomic<bool> sawTurns{false};
};

struct WatchedParams {
    std::shared_ptr<TurnsWatcher> watcher;
};

namespace Wire {
inline qsizetype payloadSize(const WatchedParams&) {
    return 64 * 1024 * 1024;
}
inline nlohmann::json encode(const WatchedParams& params) {
    const int start = params.watcher->turns;
    for (int waited = 0; waited < 20000 && params.watcher->turns < start + 3; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    params.watcher->sawTurns = params.watcher->turns >= start + 3;
    return nlohmann::json::object();
}
}  // namespace Wire

#include "Connection/DaemonCalls.hpp"
#include "LinkTestSupport.hpp"

using namespace linktest;

namespace {

// Counts the turns of the GUI thread's event loop (a timer that fires on every pass).
struct TurnCounter {
    explicit TurnCounter(std::atomic<int>& turns) {
        QObject::connect(&timer, &QTimer::timeout, [&turns] { ++turns; });
        timer.start(1);
    }
    QTimer timer;
};

}  // namespace

TEST(LargeRequest, IsEncodedWhileTheGuiThreadKeepsTurning) {
    QTemporaryDir dir;
    const QString bridge = QDir(dir.path()).filePath("pivrad");
    ASSERT_TRUE(writeScript(bridge,
                            "#!/bin/sh\nread line\nprintf '{\"id\":1,\"result\":{}}\\n'\n"
                            "exec cat > /dev/null\n"));
    ManualClock clock;
    LinkTools tools;
    tools.daemonPath = bridge;
    tools.clock = &clock;
    auto made = DaemonConnection::create(Transport::local(), tools);
    ASSERT_TRUE(made.ok());
    auto connection = made.value();
    ASSERT_TRUE(connection->start().ok());

    auto watcher = std::make_shared<TurnsWatcher>();
    TurnCounter counter(watcher->turns);
    std::optional<LinkResult<Empty>> reply;
    callDaemon<Empty>(*connection, "file.upload", WatchedParams{watcher},
                      [&](LinkResult<Empty> r) { reply = std::move(r); });
    ASSERT_TRUE(waitUntil([&] { return reply.has_value(); }));
    EXPECT_TRUE(reply->ok());
    EXPECT_TRUE(watcher->sawTurns) << "the request was encoded on the GUI thread";
}

TEST(LargeRequest, A50MegabyteUploadReachesTheDaemonWholeAndLaterRequestsFollowIt) {
    TestDaemon daemon;
    ASSERT_TRUE(daemon.start()) << daemon.log().toStdString();
    ManualClock clock;
    auto made = DaemonConnection::create(Transport::local(), toolsFor(daemon, &clock));
    ASSERT_TRUE(made.ok());
    auto connection = made.value();
    ASSERT_TRUE(connection->start().ok());

    QByteArray content(50 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < content.size(); ++i)
        content[i] = char((i * 7 + i / 4093) % 251);
    std::atomic<int> turns{0};
    TurnCounter counter(turns);
    std::optional<LinkResult<UploadResult>> uploaded;
    std::optional<LinkResult<DaemonInfo>> info;
    callDaemon<UploadResult>(*connection, "file.upload",
                             UploadParams{"big \"file\".bin", Wire::encodeBase64(content)},
                             [&](LinkResult<UploadResult> r) { uploaded = std::move(r); });
    const int turnsAtCall = turns;
    // A small request made meanwhile leaves after the upload's line, not in the middle of it.
    callDaemon<DaemonInfo>(*connection, "daemon.info", Empty{},
                           [&](LinkResult<DaemonInfo> r) { info = std::move(r); });
    ASSERT_TRUE(waitUntil([&] { return uploaded && info; }, 120s)) << daemon.log().toStdString();
    ASSERT_TRUE(uploaded->ok()) << uploaded->error().description().toStdString();
    ASSERT_TRUE(info->ok()) << info->error().description().toStdString();
    EXPECT_GT(turns, turnsAtCall);
    const QString path = uploaded->value().path;
    EXPECT_TRUE(path.endsWith("/big \"file\".bin")) << path.toStdString();
    QFile stored(path);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_TRUE(stored.readAll() == content);
}

TEST(LargeRequest, LinesAreValidJsonWithEveryTextEscaped) {
    struct Row {
        const char* name;
        QString text;
    };
    const Row rows[] = {
        {"quotes, backslashes and control characters", "a\"b\\c\n\r\t\x01\x1f end"},
        {"non-ASCII and a surrogate pair", QString::fromUtf8("grüße 漢字 \xF0\x9F\x98\x80")},
        {"an unpaired surrogate is replaced", QString(QChar(0xD800)) + "x"},
        {"a text longer than one block", QString(10000, QChar(u'é')) + "\"" + QString(5000, 'a')},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (const QByteArray& line :
             {Wire::requestLine(7, "file.upload", UploadParams{row.text, row.text}),
              Wire::requestLine(7, "session.write", WriteParams{row.text, row.text}),
              Wire::requestLine(7, "session.send", SendParams{row.text, row.text, true})}) {
            ASSERT_TRUE(line.endsWith("}\n"));
            EXPECT_EQ(line.count('\n'), 1);
            const auto json = nlohmann::json::parse(line.constData(),
                                                    line.constData() + line.size(), nullptr, false);
            ASSERT_FALSE(json.is_discarded()) << line.left(200).toStdString();
            EXPECT_EQ(json["id"], 7);
            QString expected = row.text;
            expected.replace(QChar(0xD800), QChar(0xFFFD));
            const auto& params = json["params"];
            const std::string text = params.contains("text")   ? params["text"].get<std::string>()
                                     : params.contains("data") ? params["data"].get<std::string>()
                                                               : std::string();
            EXPECT_EQ(QString::fromStdString(text), expected);
        }
    }
    // Every other record is written from its JSON value, the same in one pass.
    EXPECT_EQ(Wire::requestLine(3, "session.resize", ResizeParams{"ab", 80, 24}),
              QByteArray(R"({"id":3,"method":"session.resize","params":{"cols":80,"id":"ab",)"
                         R"("rows":24}})"
                         "\n"));
}
