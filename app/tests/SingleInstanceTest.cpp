// One app per user: a second process hands its links to the running one over the user's private
// socket, and a line too long is refused.
#include "Platform/SingleInstance.hpp"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <thread>

#include "LinkTestSupport.hpp"

using namespace linktest;

TEST(SingleInstance, ASecondProcessHandsItsLinksToTheRunningApp) {
    QTemporaryDir dir;
    const QString path = dir.filePath("dev.pivra.Test.instance");
    SingleInstance first(path);
    EXPECT_FALSE(first.forward({"pivra://open?session=a"}, 200)) << "nobody runs yet";
    ASSERT_TRUE(first.listen());
    EXPECT_EQ(QFileInfo(path).permissions() &
                  (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              QFile::Permissions())
        << "only the user may connect";
    QStringList received;
    QObject::connect(&first, &SingleInstance::received,
                     [&](const QString& message) { received << message; });

    // The second process blocks while it forwards, so it runs on a thread of its own here.
    bool forwarded = false;
    std::thread second([&] {
        SingleInstance other(path);
        forwarded = other.forward({"pivra://open?session=a", "pivra://open?session=b"}, 10000) &&
                    other.forward({}, 10000);
    });
    const bool arrived = waitUntil([&] { return received.size() == 3; });
    second.join();
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(forwarded);
    EXPECT_EQ(received, (QStringList{"pivra://open?session=a", "pivra://open?session=b", ""}));
}

TEST(SingleInstance, AnOverlongMessageIsDroppedWithItsConnection) {
    QTemporaryDir dir;
    SingleInstance app(dir.filePath("x.instance"));
    ASSERT_TRUE(app.listen());
    QSignalSpy received(&app, &SingleInstance::received);
    QLocalSocket socket;
    socket.connectToServer(app.socketPath());
    ASSERT_TRUE(socket.waitForConnected(10000));
    socket.write(QByteArray(70 * 1024, 'x') + "\n");
    socket.flush();
    EXPECT_TRUE(waitUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_EQ(received.count(), 0);
}
