// `cmake --install` of this build into a temporary prefix (with a space in its path), as a user
// installs the app: the tree file by file, the installed app's version, its desktop entry as
// desktop-file-validate and the desktop read it, a session through the installed daemon, started
// by the installed tool from the prefix's bin folder, and pivra:// links opened through the
// installed desktop entry reaching the running installed app.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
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

// The arguments of a desktop entry's Exec value with the link in place of its %u, as the
// desktop-entry rules split it: by spaces outside double quotes, in which a backslash escapes `"`,
// `` ` ``, `$` and itself; "%%" is a percent sign, and other field codes go.
QStringList execArguments(const QString& exec, const QString& link) {
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    bool fieldCode = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == '\\' && i + 1 < exec.size()) {
                current += exec[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == ' ') {
            if (inArgument && !(fieldCode && current.isEmpty()))
                arguments << current;
            current.clear();
            inArgument = fieldCode = false;
        } else if (c == '"') {
            quoted = inArgument = true;
        } else if (c == '%' && i + 1 < exec.size()) {
            const QChar code = exec[++i];
            inArgument = true;
            if (code == '%')
                current += '%';
            else if (code == 'u' || code == 'U')
                current += link;
            else
                fieldCode = true;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument && !(fieldCode && current.isEmpty()))
        arguments << current;
    return arguments;
}

// The app's test probe on its socket: one JSON request a line, one answer a line.
class Probe {
  public:
    bool connect(const QString& path, const QProcess& app) {
        return waitUntil(
                   [&] {
                       if (app.state() == QProcess::NotRunning)
                           return true;
                       m_socket.connectToServer(path);
                       return m_socket.waitForConnected(200);
                   },
                   60s) &&
               m_socket.state() == QLocalSocket::ConnectedState;
    }
    // The text of the visible widget with this accessible name (or the label of this object
    // name); empty when there is none.
    QString text(const QString& name) {
        m_socket.write("{\"cmd\":\"widgets\"}\n");
        m_socket.flush();
        QByteArray line;
        waitUntil([&] {
            if (m_socket.canReadLine())
                line = m_socket.readLine();
            return !line.isEmpty() || m_socket.state() != QLocalSocket::ConnectedState;
        });
        const QJsonObject answer = QJsonDocument::fromJson(line).object();
        for (const auto& value : answer.value("widgets").toArray()) {
            const QJsonObject widget = value.toObject();
            if ((widget.value("name").toString() == name ||
                 widget.value("objectName").toString() == name) &&
                widget.value("visible").toBool())
                return widget.value("text").toString();
        }
        return QString();
    }

  private:
    QLocalSocket m_socket;
};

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

// The running installed app receives the links opened through the installed desktop entry: its
// Exec line run as a desktop runs it, and, where GLib's launcher is installed, the link opened by
// scheme with the prefix as the only place of desktop entries. The second process hands the link
// to the first and ends.
TEST_F(AppInstall, APivraLinkOpenedThroughTheDesktopEntryReachesTheRunningApp) {
    QTemporaryDir home;
    QProcessEnvironment env;
    env.insert("HOME", home.path());
    env.insert("XDG_RUNTIME_DIR", home.filePath("run"));
    env.insert("XDG_STATE_HOME", home.filePath("state"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_DATA_DIRS", prefix + "/share");
    env.insert("PATH", "/usr/bin:/bin");
    env.insert("SHELL", "/bin/sh");
    env.insert("LANG", "C.UTF-8");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("PIVRA_SOCKET", home.filePath("pivrad.sock"));
    env.insert("PIVRA_UI_PROBE", home.filePath("probe.sock"));
    ASSERT_TRUE(QDir().mkpath(home.filePath("run")));
    ASSERT_TRUE(QFile::setPermissions(home.filePath("run"), QFileDevice::ReadOwner |
                                                                QFileDevice::WriteOwner |
                                                                QFileDevice::ExeOwner));
    const QString bin = prefix + "/bin/";
    QStringList ids;
    for (const char* name : {"alpha", "beta"}) {
        const Outcome created = run(
            bin + "pivra", {"new", "--name", name, "--", "/bin/sh", "-c", "exec sleep 600"}, env);
        ASSERT_EQ(created.status, 0) << created.err.toStdString();
        ids << created.out.trimmed();
    }
    auto link = [&](int index) { return "pivra://open?session=" + ids[index]; };

    QProcess app;
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(bin + "Pivra", {link(0)});
    ASSERT_TRUE(app.waitForStarted(30000));
    Probe probe;
    ASSERT_TRUE(probe.connect(home.filePath("probe.sock"), app)) << app.readAll().toStdString();
    auto shows = [&](const QString& name) {
        return waitUntil([&] { return probe.text("Session Name") == name; }, 60s);
    };
    ASSERT_TRUE(shows("alpha")) << app.readAll().toStdString();

    // The Exec line, as the desktop runs it for a link.
    QFile file(prefix + "/share/applications/dev.pivra.Pivra.desktop");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString exec;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
        if (line.startsWith("Exec="))
            exec = line.mid(5);
    const QStringList arguments = execArguments(exec, link(1));
    ASSERT_EQ(arguments, QStringList({prefix + "/bin/Pivra", link(1)}));
    const Outcome handed = run(arguments[0], arguments.mid(1), env);
    EXPECT_EQ(handed.status, 0) << handed.err.toStdString();
    EXPECT_TRUE(shows("beta")) << app.readAll().toStdString();

    // Opened by its scheme: the desktop entry and the cache of the prefix make it the handler.
    if (const QString gio = QStandardPaths::findExecutable("gio"); !gio.isEmpty()) {
        const Outcome opened = run(gio, {"open", link(0)}, env);
        EXPECT_EQ(opened.status, 0) << opened.err.toStdString();
        EXPECT_TRUE(shows("alpha")) << app.readAll().toStdString();
    }
    EXPECT_EQ(app.state(), QProcess::Running) << "the running app took the links";

    app.terminate();
    if (!app.waitForFinished(30000)) {
        app.kill();
        app.waitForFinished();
    }
    QProcess bridge;
    bridge.setProcessEnvironment(env);
    bridge.start(bin + "pivrad", {"bridge"});
    ASSERT_TRUE(bridge.waitForStarted());
    bridge.write("{\"id\":1,\"method\":\"daemon.shutdown\"}\n");
    bridge.closeWriteChannel();
    EXPECT_TRUE(bridge.waitForFinished(60000));
}
