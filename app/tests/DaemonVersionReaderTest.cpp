// The version of the daemon build the app carries is read off the GUI thread, under a time-out:
// a build that is slow to answer never holds the GUI thread, neither at the read nor when a host
// compares versions.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "HostConnectionTestSupport.hpp"
#include "Model/Hosts/DaemonVersionReader.hpp"

using namespace linktest;
using State = HostConnection::State;

namespace {

// A daemon build whose `--version` answers only once the file "gate" exists (or after 20 s), and
// whose `bridge` answers a connect.
class GatedBuild : public ::testing::Test {
  protected:
    // For --version, the script checks for the gate file every 0.05 s, up to 400 times, which is
    // 20 s, then prints its version line. For anything else it gives an info reply and an empty
    // result with id 2, then reads its input until it closes.
    void SetUp() override {
        const QString gate = QDir(dir.path()).filePath("gate");
        path = scriptedBridge(dir,
                              "if [ \"$1\" = --version ]; then\n"
                              "  i=0; while [ ! -e '" +
                                  gate +
                                  "' ] && [ $i -lt 400 ]; do sleep 0.05; "
                                  "i=$((i+1)); done\n"
                                  "  echo 'pivrad 1.4.1+14'; exit 0\n"
                                  "fi\n" +
                                  answer(infoReply(1)) + answer(R"({"id":2,"result":[]})") +
                                  "exec cat > /dev/null\n");
    }
    void openGate() {
        // Creating the empty file is enough to open the gate; the QFile closes when it goes out of
        // scope.
        QFile gate(QDir(dir.path()).filePath("gate"));
        ASSERT_TRUE(gate.open(QIODevice::WriteOnly));
    }

    QTemporaryDir dir;
    QString path;
};

}  // namespace

TEST_F(GatedBuild, TheReadRunsBesideTheGuiThreadAndAnswersOnce) {
    DaemonVersionReader reader(path);
    int finished = 0;
    QObject::connect(&reader, &DaemonVersionReader::finished, [&] { ++finished; });
    // A second start begins no second run: finished fires once and the build runs once. Right
    // after start the reader is unfinished with no version, so start does not wait for the build.
    reader.start();
    reader.start();
    EXPECT_FALSE(reader.isFinished());
    EXPECT_EQ(reader.version(), std::nullopt);
    openGate();
    ASSERT_TRUE(waitUntil([&] { return reader.isFinished(); }));
    // The program name before the version is dropped.
    EXPECT_EQ(reader.version(), QString("1.4.1+14"));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(runsOf(dir), 1) << "asked once";
}

TEST_F(GatedBuild, AHostComparesVersionsWithoutWaitingForTheBuild) {
    // A manual clock keeps the host's timing off wall time. The host reaches Connected while the
    // build is still gated, so the relation is nullopt at first.
    ManualClock clock;
    LinkTools tools;
    tools.daemonPath = path;
    tools.clock = &clock;
    HostConnection host(Host::local(), HostConnection::Services::forTools(tools));
    int relationChanges = 0;
    QObject::connect(&host, &HostConnection::daemonRelationChanged, [&] { ++relationChanges; });
    host.connectToDaemon();
    ASSERT_TRUE(waitUntil([&] { return host.state() == State::Connected; }));
    // The build has not answered: the relation is unknown for now, not waited for.
    EXPECT_EQ(host.daemonRelation(), std::nullopt);
    // Only signals sent after the gate opens count toward the late answer.
    const int before = relationChanges;
    openGate();
    ASSERT_TRUE(waitUntil([&] { return host.daemonRelation().has_value(); }));
    EXPECT_EQ(host.daemonRelation(), DaemonVersion::Relation::Same);
    EXPECT_GT(relationChanges, before) << "the views hear of the late answer";
}

// Each case must end with no version within a 1000 ms time-out. A build that sleeps 600 s ends
// only by the time-out, a build that exits 0 prints nothing, and the last two are an empty path
// and a missing file.
TEST(DaemonVersionReader, NoBuildAStuckBuildOrOneThatCannotRunGiveNoVersion) {
    QTemporaryDir dir;
    const QString stuck = QDir(dir.path()).filePath("stuck");
    ASSERT_TRUE(writeScript(stuck, "#!/bin/sh\nexec sleep 600\n"));
    const QString silent = QDir(dir.path()).filePath("silent");
    ASSERT_TRUE(writeScript(silent, "#!/bin/sh\nexit 0\n"));
    struct Row {
        const char* name;
        QString path;
    };
    const Row rows[] = {
        {"no build", QString()},
        {"a build that does not answer within the time-out", stuck},
        {"a build that prints nothing", silent},
        {"a path without a file", QDir(dir.path()).filePath("absent")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DaemonVersionReader reader(row.path, std::chrono::milliseconds(1000));
        reader.start();
        ASSERT_TRUE(waitUntil([&] { return reader.isFinished(); }));
        EXPECT_EQ(reader.version(), std::nullopt);
    }
}

TEST(DaemonVersionReader, EveryHostOfTheAppSharesTheOneReaderOfTheBundledBuild) {
    // standard() called twice hands out the same reader as bundled(), so the bundled build is
    // asked once for all hosts.
    const auto first = HostConnection::Services::standard();
    const auto second = HostConnection::Services::standard();
    ASSERT_TRUE(first.versionReader);
    EXPECT_EQ(first.versionReader, second.versionReader);
    EXPECT_EQ(first.versionReader, DaemonVersionReader::bundled());
}
