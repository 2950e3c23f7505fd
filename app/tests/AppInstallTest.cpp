// `cmake --install` of this build into a temporary prefix (with a space in its path), as a user
// installs the app: the tree file by file, the installed app's version, its desktop entry as
// desktop-file-validate and the desktop read it, and a session through the installed daemon,
// started by the installed tool from the prefix's bin folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>

#include <filesystem>

#include "LinkTestSupport.hpp"

using namespace linktest;

namespace {

struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

Outcome run(const QString& program, const QStringList& arguments,
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted(30000))
        return {-1, {}, process.errorString()};
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {-1, {}, QStringLiteral("did not end")};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Every file and link below `root`, relative, links marked with " -> <target>".
QStringList tree(const QString& root) {
    QStringList entries;
    QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QString entry = QDir(root).relativeFilePath(info.filePath());
        if (info.isSymLink())
            entry += " -> " + info.symLinkTarget();
        entries << entry;
    }
    entries.sort();
    return entries;
}

QString processor() {
    return QSysInfo::currentCpuArchitecture() == "arm64" ? "aarch64" : "x86_64";
}

}  // namespace

class AppInstall : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        prefix = dir->filePath("my apps");
        installed = run(PIVRA_CMAKE, {"--install", PIVRA_BUILD_DIR, "--prefix", prefix});
    }
    static void TearDownTestSuite() { delete dir; }
    void SetUp() override {
        ASSERT_EQ(installed.status, 0)
            << installed.out.toStdString() << installed.err.toStdString();
    }

    static inline QTemporaryDir* dir = nullptr;
    static inline QString prefix;
    static inline Outcome installed;
};

TEST_F(AppInstall, InstallsTheAppFolderTheCommandsTheDesktopEntryAndTheIcon) {
    const QString app = prefix + "/lib/pivra";
    const QString remote = "lib/pivra/resources/remote/linux-" + processor();
    const QStringList expected = {
        "bin/Pivra -> " + app + "/Pivra",
        "bin/pivra -> " + app + "/pivra",
        "bin/pivrad -> " + app + "/pivrad",
        "lib/pivra/Info.json",
        "lib/pivra/Pivra",
        "lib/pivra/pivra",
        "lib/pivra/pivrad",
        "lib/pivra/resources/icons/hicolor/scalable/apps/dev.pivra.Pivra.svg",
        remote + "/pivra",
        remote + "/pivrad",
        "share/applications/dev.pivra.Pivra.desktop",
        "share/applications/mimeinfo.cache",
        "share/icons/hicolor/scalable/apps/dev.pivra.Pivra.svg",
    };
    EXPECT_EQ(tree(prefix), expected);
    for (const QString& program :
         QStringList{"lib/pivra/Pivra", "lib/pivra/pivra", "lib/pivra/pivrad", remote + "/pivra",
                     remote + "/pivrad"}) {
        SCOPED_TRACE(program.toStdString());
        EXPECT_TRUE(QFileInfo(prefix + "/" + program).isExecutable());
    }
    // The links are relative, so the prefix can move.
    EXPECT_EQ(QFile::symLinkTarget(prefix + "/bin/Pivra"), app + "/Pivra");
    EXPECT_EQ(std::filesystem::read_symlink(QFile::encodeName(prefix + "/bin/Pivra").toStdString()),
              "../lib/pivra/Pivra");

    const Outcome version = run(prefix + "/bin/Pivra", {"--version"});
    EXPECT_EQ(version.status, 0) << version.err.toStdString();
    EXPECT_EQ(version.out, run(PIVRA_APP_DIR "/Pivra", {"--version"}).out);
    EXPECT_TRUE(version.out.contains("1.4.1")) << version.out.toStdString();
}

TEST_F(AppInstall, TheDesktopEntryOpensLinksWithTheInstalledAppAndValidates) {
    const QString entry = prefix + "/share/applications/dev.pivra.Pivra.desktop";
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    EXPECT_TRUE(lines.contains("Exec=\"" + prefix + "/bin/Pivra\" %u"))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("Icon=dev.pivra.Pivra"));
    EXPECT_TRUE(lines.contains("MimeType=x-scheme-handler/pivra;"));

    const Outcome validate = run("desktop-file-validate", {entry});
    EXPECT_EQ(validate.status, 0) << validate.err.toStdString();
    EXPECT_EQ(validate.out + validate.err, "");
    // The folder's cache names the entry as the handler of pivra:// links.
    QFile cache(prefix + "/share/applications/mimeinfo.cache");
    ASSERT_TRUE(cache.open(QIODevice::ReadOnly));
    EXPECT_TRUE(cache.readAll().contains("x-scheme-handler/pivra=dev.pivra.Pivra.desktop;"));
}

// The installed tool, run from the prefix's bin folder, starts the installed daemon beside its own
// executable, and the session runs there.
TEST_F(AppInstall, TheInstalledToolRunsASessionThroughTheInstalledDaemon) {
    QTemporaryDir home;
    QProcessEnvironment env;
    env.insert("HOME", home.path());
    env.insert("XDG_RUNTIME_DIR", home.filePath("run"));
    env.insert("XDG_STATE_HOME", home.filePath("state"));
    env.insert("PATH", "/usr/bin:/bin");
    env.insert("SHELL", "/bin/sh");
    env.insert("LANG", "C.UTF-8");
    env.insert("PIVRA_SOCKET", home.filePath("pivrad.sock"));
    QDir().mkpath(home.filePath("run"));
    const QString bin = prefix + "/bin/";

    const Outcome created = run(bin + "pivra",
                                {"new", "--name", "installed", "--", "/bin/sh", "-c",
                                 "echo installed-$((6*7)); exec sleep 600"},
                                env);
    ASSERT_EQ(created.status, 0) << created.err.toStdString();
    const QString id = created.out.trimmed();
    ASSERT_FALSE(id.isEmpty());
    const Outcome listed = run(bin + "pivra", {"list"}, env);
    EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.out.contains(id) && listed.out.contains("installed"))
        << listed.out.toStdString();

    // The daemon that answers is the installed one; its bridge (also run from bin) ends it.
    QProcess bridge;
    bridge.setProcessEnvironment(env);
    bridge.start(bin + "pivrad", {"bridge"});
    ASSERT_TRUE(bridge.waitForStarted());
    bridge.write("{\"id\":1,\"method\":\"daemon.info\"}\n");
    QByteArray reply;
    ASSERT_TRUE(waitUntil([&] {
        reply += bridge.readAllStandardOutput();
        return reply.contains('\n') || bridge.state() == QProcess::NotRunning;
    }));
    const auto match = QRegularExpression("\"pid\":(\\d+)").match(QString::fromUtf8(reply));
    ASSERT_TRUE(match.hasMatch()) << reply.toStdString();
    const QString daemon = "/proc/" + match.captured(1);
    EXPECT_EQ(QFileInfo(daemon + "/exe").symLinkTarget(), prefix + "/lib/pivra/pivrad");
    bridge.write("{\"id\":2,\"method\":\"daemon.shutdown\"}\n");
    bridge.closeWriteChannel();
    EXPECT_TRUE(bridge.waitForFinished(60000));
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(daemon + "/exe"); }, 60s));
}
