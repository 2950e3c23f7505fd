// The login shell's PATH: the shell chosen from the environment and the password database, the
// value taken whole, and every way a capture fails, among them a start-up that never ends, which
// is ended with everything it started.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

#include "LinkTestSupport.hpp"
#include "Platform/LoginShellPath.hpp"

using linktest::waitUntil;
using linktest::writeScript;
using namespace std::chrono_literals;

TEST(LoginShellPath, TheShellIsShellElseThePasswordDatabasesOne) {
    QProcessEnvironment environment;
    environment.insert("SHELL", "/usr/bin/fish");
    EXPECT_EQ(LoginShellPath::shell(environment), "/usr/bin/fish");
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_TRUE(entry);
    EXPECT_EQ(LoginShellPath::shell(QProcessEnvironment()),
              *entry->pw_shell ? QString::fromLocal8Bit(entry->pw_shell) : QString("/bin/sh"));
}

TEST(LoginShellPath, ALoginShellAnswersItsPathWithWhateverItsStartUpPrints) {
    QProcess reference;
    reference.start("/bin/sh", {"-lc", "printf '%s' \"$PATH\""});
    ASSERT_TRUE(reference.waitForFinished(30000));
    EXPECT_EQ(LoginShellPath::capture("/bin/sh"),
              QString::fromUtf8(reference.readAllStandardOutput()));

    QTemporaryDir dir;
    const QString chatty = QDir(dir.path()).filePath("chatty");
    ASSERT_TRUE(writeScript(
        chatty, "#!/bin/sh\necho 'Welcome back'\nPATH=/a:/b\nexec /bin/sh -c \"$2\"\n"));
    EXPECT_EQ(LoginShellPath::capture(chatty), QString("Welcome back\n/a:/b"));
}

TEST(LoginShellPath, AFailedCaptureAnswersNothing) {
    QTemporaryDir dir;
    const auto script = [&](const QString& name, const QString& body) {
        const QString path = QDir(dir.path()).filePath(name);
        EXPECT_TRUE(writeScript(path, "#!/bin/sh\n" + body));
        return path;
    };
    struct Row {
        const char* rule;
        QString shell;
    };
    const Row rows[] = {
        {"a shell that does not exist", QDir(dir.path()).filePath("missing")},
        {"a failing start-up", script("fails", "printf '/usr/bin'\nexit 3\n")},
        {"output that is not UTF-8", script("bytes", "printf '/usr/\\377bin'\n")},
        {"a shell ended by a signal", script("killed", "kill -9 $$\n")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rule);
        EXPECT_EQ(LoginShellPath::capture(row.shell), std::nullopt);
    }
}

TEST(LoginShellPath, AStartUpThatNeverEndsIsEndedWithEverythingItStarted) {
    QTemporaryDir dir;
    const QString pidFile = QDir(dir.path()).filePath("child");
    const QString shell = QDir(dir.path()).filePath("stuck");
    // A background child that keeps the output open, then a wait that never ends.
    ASSERT_TRUE(writeScript(shell, "#!/bin/sh\nsleep 300 &\necho $! > '" + pidFile +
                                       "'\nprintf '/usr/bin'\nsleep 300\n"));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(LoginShellPath::capture(shell, 2000), std::nullopt);
    EXPECT_LT(timer.elapsed(), 60000);
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pid_t child = pid_t(file.readAll().trimmed().toInt());
    ASSERT_GT(child, 0);
    // Its group was sent SIGKILL: the child is gone, or a zombie until its new parent reaps it.
    const auto running = [child] {
        QFile stat(QString("/proc/%1/stat").arg(child));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        return close >= 0 && text.mid(close + 2, 1) != "Z";
    };
    EXPECT_TRUE(waitUntil([&] { return !running(); }, 30s));
}
