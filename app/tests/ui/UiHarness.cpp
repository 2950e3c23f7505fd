/*
 * Harness for the UI tests: starts an Xvfb display, runs the app binary on it with its own data
 * and cache folders and a probe socket, and queries the running app over that socket for widgets,
 * terminal grids, windows and screenshots. Keyboard and mouse input goes through xdotool. Free
 * functions build on App::ask to find and click widgets, read translations from .ts files and find
 * the app's bridge child process through /proc. ScreenReader runs a private D-Bus session and a
 * python AT-SPI script to read the accessibility tree and its events. UiTest::SetUp has to run
 * first, since it starts the daemon, the X server and the daemon connection that the session
 * helpers use.
 */
#include "UiHarness.hpp"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include "DiffTestSupport.hpp"

namespace uitest {
namespace {

// The daemon's reply to session.screen: the text its screen shows.
struct ScreenText {
    QString text;
};

}  // namespace
}  // namespace uitest

namespace Wire {
// A reply without a string "text" field becomes an error, and UiTest::screen then returns an empty
// string.
template <>
Result<uitest::ScreenText> decode<uitest::ScreenText>(const nlohmann::json& value) {
    if (!value.is_object() || !value.contains("text") || !value["text"].is_string())
        return Error(QStringLiteral("text: missing"));
    return uitest::ScreenText{QString::fromStdString(value["text"].get<std::string>())};
}
}  // namespace Wire

namespace uitest {

using linktest::waitUntil;

// Both tools are needed by every UI test. The first one missing gives the skip reason.
std::optional<QString> missingTools() {
    for (const char* tool : {"Xvfb", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
    }
    return std::nullopt;
}

// Creates the folder fixed at build time if it is absent, so screenshots can be written into it.
QString artifactsFolder() {
    const QString folder = QStringLiteral(PIVRA_UI_ARTIFACTS);
    QDir().mkpath(folder);
    return folder;
}

// Each language's .ts file is read once per process and cached. Sources are matched without regard
// to their context, and for a source that appears more than once the first non-empty translation
// wins. English, or any text without a translation, comes back unchanged.
QString translated(const QString& language, const QString& source) {
    static QHash<QString, QHash<QString, QString>> byLanguage;
    if (language == QLatin1String("en"))
        return source;
    if (!byLanguage.contains(language)) {
        // The hash is created before the file is opened, so an unreadable file is cached as empty
        // and never retried.
        QHash<QString, QString>& texts = byLanguage[language];
        QFile file(QStringLiteral(PIVRA_TRANSLATIONS "/pivra_%1.ts").arg(language));
        if (file.open(QIODevice::ReadOnly)) {
            QXmlStreamReader xml(&file);
            QString current;
            while (!xml.atEnd()) {
                xml.readNext();
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == QLatin1String("source")) {
                    current = xml.readElementText();
                } else if (xml.name() == QLatin1String("translation")) {
                    // Child elements are skipped, so only the translation's own text counts.
                    const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
                    if (!text.isEmpty() && !texts.contains(current))
                        texts.insert(current, text);
                }
            }
        }
    }
    return byLanguage[language].value(source, source);
}

// --- XServer -----------------------------------------------------------------------------------

XServer::~XServer() {
    // Asks Xvfb to terminate and kills it only if it is still running after ten seconds.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
}

bool XServer::start() {
    // The server picks a free display and writes its number to standard output, unless
    // PIVRA_UI_DISPLAY names the one to take (a machine shared by several people gives each their
    // own numbers).
    QStringList arguments{QStringLiteral("-displayfd"),   QStringLiteral("1"),
                          QStringLiteral("-screen"),      QStringLiteral("0"),
                          QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp")};
    // Prepended so that the display number is Xvfb's first argument, with a colon added when
    // PIVRA_UI_DISPLAY lacks one.
    const QString display = qEnvironmentVariable("PIVRA_UI_DISPLAY");
    if (!display.isEmpty())
        arguments.prepend(display.startsWith(QLatin1Char(':')) ? display
                                                               : QLatin1Char(':') + display);
    m_process.setProgram(QStringLiteral("Xvfb"));
    m_process.setArguments(arguments);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start();
    if (!m_process.waitForStarted(10000))
        return false;
    QByteArray out;
    // Collects standard output until a newline arrives or Xvfb exits. With -displayfd 1, an output
    // of "7\n" yields the display ":7".
    const bool ready = waitUntil(
        [&] {
            out += m_process.readAllStandardOutput();
            return out.contains('\n') || m_process.state() == QProcess::NotRunning;
        },
        30s);
    // An Xvfb that exited or timed out without printing a full line counts as a failed start.
    if (!ready || !out.contains('\n'))
        return false;
    m_display = QStringLiteral(":") + QString::fromLatin1(out.trimmed());
    return true;
}

QString XServer::log() const {
    // Reading standard error consumes it, which is why const_cast is needed; each call returns
    // only output not read before.
    return QString::fromLocal8Bit(const_cast<QProcess&>(m_process).readAllStandardError());
}

// --- App ---------------------------------------------------------------------------------------

App::App(const linktest::TestDaemon& daemon, const XServer& x) : m_display(x.display()) {
    // Starts from the daemon's environment, points the app at this display through the xcb
    // platform, and gives it data and cache folders and a probe socket path of its own under
    // m_dir.
    m_environment = daemon.environment();
    m_environment.insert(QStringLiteral("DISPLAY"), m_display);
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
    m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.filePath(QStringLiteral("cache")));
    m_environment.insert(QStringLiteral("PIVRA_UI_PROBE"), m_dir.filePath(QStringLiteral("probe")));
    m_environment.remove(QStringLiteral("PIVRA_LOG"));
    // Creates the runtime folder with owner-only read, write and execute permissions.
    QDir().mkpath(m_environment.value(QStringLiteral("XDG_RUNTIME_DIR")));
    QFile::setPermissions(m_environment.value(QStringLiteral("XDG_RUNTIME_DIR")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

App::~App() {
    // The probe socket is dropped before the process is stopped: terminate first, then kill after
    // ten seconds.
    m_probe.abort();
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
}

void App::setEnvironment(const QString& name, const QString& value) {
    m_environment.insert(name, value);
}

QString App::environment(const QString& name) const {
    return m_environment.value(name);
}

// Standard output and standard error both go to app.log, with standard error appended. Start
// counts as done only once the probe socket has connected.
bool App::start(const QStringList& arguments) {
    m_process.setProgram(QStringLiteral(PIVRA_APP_DIR "/Pivra"));
    m_process.setArguments(arguments);
    m_process.setProcessEnvironment(m_environment);
    m_process.setStandardOutputFile(m_dir.filePath(QStringLiteral("app.log")));
    m_process.setStandardErrorFile(m_dir.filePath(QStringLiteral("app.log")), QIODevice::Append);
    m_process.start();
    return m_process.waitForStarted(10000) && connectProbe();
}

// Each attempt waits up to 200 ms for the connection. An app that has exited ends the wait, and
// the final state check then returns false.
bool App::connectProbe() {
    return waitUntil(
               [&] {
                   if (m_process.state() == QProcess::NotRunning)
                       return true;
                   m_probe.connectToServer(m_environment.value(QStringLiteral("PIVRA_UI_PROBE")));
                   return m_probe.waitForConnected(200);
               },
               30s) &&
           m_probe.state() == QLocalSocket::ConnectedState;
}

QString App::log() const {
    QFile file(m_dir.filePath(QStringLiteral("app.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

// Sends one compact JSON line and reads one line back. A timeout, a lost socket or a reply that is
// not a JSON object gives {"ok": false} with an error.
QJsonObject App::ask(const QJsonObject& request, std::chrono::milliseconds limit) {
    if (m_probe.state() != QLocalSocket::ConnectedState)
        return {{"ok", false}, {"error", "the probe is not connected"}};
    m_probe.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    m_probe.flush();
    QByteArray line;
    waitUntil(
        [&] {
            // canReadLine is true only once a whole line has arrived, so a partial reply is never
            // parsed.
            if (m_probe.canReadLine())
                line = m_probe.readLine();
            return !line.isEmpty() || m_probe.state() != QLocalSocket::ConnectedState;
        },
        limit);
    const QJsonObject answer = QJsonDocument::fromJson(line).object();
    if (answer.isEmpty())
        return {{"ok", false}, {"error", "no answer"}};
    return answer;
}

// Returns the first visible widget whose accessible name or objectName equals `name`.
std::optional<QJsonObject> App::widget(const QString& name) {
    const QJsonObject answer = ask({{"cmd", "widgets"}});
    for (const auto& value : answer.value("widgets").toArray()) {
        const QJsonObject widget = value.toObject();
        if ((widget.value("name").toString() == name ||
             widget.value("objectName").toString() == name) &&
            widget.value("visible").toBool())
            return widget;
    }
    return std::nullopt;
}

// Returns nothing when the probe reports "ok" as false, for example when no terminal has that
// name.
std::optional<QJsonObject> App::terminal(const QString& name) {
    const QJsonObject answer = ask({{"cmd", "terminal"}, {"name", name}});
    if (!answer.value("ok").toBool())
        return std::nullopt;
    return answer.value("terminal").toObject();
}

QString App::screenshot(const QString& name) {
    const QString path = QDir(artifactsFolder()).filePath(name + QStringLiteral(".png"));
    const QJsonObject answer = ask({{"cmd", "screenshot"}, {"path", path}});
    return answer.value("ok").toBool() ? path : QString();
}

// Runs with the system environment but this display. A 30-second timeout, a crash or a non-zero
// exit all count as failure.
bool App::xdotool(const QStringList& arguments) {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

// Asks the probe for the main window's id. The --sync option makes xdotool wait until the focus
// has actually moved.
bool App::focusMainWindow() {
    const QJsonObject window = ask({{"cmd", "window"}});
    const QString id = window.value("window").toString();
    return !id.isEmpty() && xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
}

// Unlike translated, matches the context name as well and accepts only finished translations,
// those without a type attribute. When none is found it records a test failure and returns the
// source.
QString shownIn(const QString& language, const char* context, const QString& source) {
    if (language == u"en")
        return source;
    QFile file(QStringLiteral(PIVRA_TRANSLATIONS "/pivra_%1.ts").arg(language));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no translation file " << file.fileName().toStdString();
        return source;
    }
    QXmlStreamReader xml(&file);
    QString name;
    bool found = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name") {
            name = xml.readElementText();
        } else if (xml.name() == u"source") {
            // found is recomputed at every source, so a translation counts only when it directly
            // follows a matching source in the matching context.
            found = name == QLatin1String(context) && xml.readElementText() == source;
        } else if (xml.name() == u"translation" && found) {
            const bool finished = xml.attributes().value(QLatin1String("type")).isEmpty();
            const QString text = xml.readElementText();
            if (finished && !text.isEmpty())
                return text;
        }
    }
    ADD_FAILURE() << "no finished " << language.toStdString() << " translation of " << context
                  << " \"" << source.toStdString() << '"';
    return source;
}

// For "&Open" this gives "o". A text without '&', or one whose '&' is the last character, gives an
// empty string.
QString accessKey(const QString& text) {
    const qsizetype at = text.indexOf(u'&');
    return at >= 0 && at + 1 < text.size() ? QString(text.at(at + 1).toLower()) : QString();
}

// Clicks the widget's centre: a widget at 100,50 of size 40x20 is clicked at 120,60.
bool clickOn(App& app, const QJsonObject& widget, const QString& button) {
    const int cx = widget.value("x").toInt() + widget.value("width").toInt() / 2;
    const int cy = widget.value("y").toInt() + widget.value("height").toInt() / 2;
    return app.xdotool({"mousemove", "--sync", QString::number(cx), QString::number(cy)}) &&
           app.xdotool({"click", button});
}

bool clickNamed(App& app, const QString& name) {
    const auto widget = app.widget(name);
    return widget && clickOn(app, *widget);
}

bool shown(App& app, const QString& name) {
    const auto widget = app.widget(name);
    return widget && widget->value("visible").toBool();
}

// With `prefix` only the accessible name is matched, by startsWith. Without it, either the name or
// the objectName must match exactly.
std::optional<QJsonObject> widgetIn(App& app, const QString& window, const QString& name,
                                    bool prefix) {
    for (const auto& value : app.ask({{"cmd", "widgets"}}).value("widgets").toArray()) {
        const QJsonObject widget = value.toObject();
        const QString named = widget.value("name").toString();
        if (widget.value("visible").toBool() && widget.value("window").toString() == window &&
            (prefix ? named.startsWith(name)
                    : named == name || widget.value("objectName").toString() == name))
            return widget;
    }
    return std::nullopt;
}

// Trims trailing spaces from each row and drops trailing empty rows, so the result is the form the
// tests compare with UiTest::screen.
QString screenText(const QJsonObject& grid) {
    QStringList rows;
    for (const auto& row : grid.value("text").toArray()) {
        QString text = row.toString();
        while (text.endsWith(u' '))
            text.chop(1);
        rows << text;
    }
    while (!rows.isEmpty() && rows.back().isEmpty())
        rows.removeLast();
    return rows.join(u'\n');
}

// Each click waits until the control it needs is shown, and for Show Changes until it is enabled.
// The chain stops at the first step that fails.
bool openChangesWindow(App& app) {
    if (!app.focusMainWindow())
        return false;
    const bool ready = waitUntil(
        [&] {
            const auto button = app.widget(QStringLiteral("Show Changes"));
            return button && button->value("enabled").toBool();
        },
        60s);
    return ready && clickNamed(app, QStringLiteral("Show Changes")) &&
           waitUntil([&] { return shown(app, "Open in Window"); }, 60s) &&
           clickNamed(app, QStringLiteral("Open in Window")) &&
           waitUntil([&] { return shown(app, "Overview"); }, 60s);
}

// Resizes the ChangesWindow to 1400x900 and focuses it. It then clicks 40,12 inside the Changed
// Files list and presses Down. Returns the window id, or an empty string if a step failed.
QString openFirstChangedFile(App& app) {
    const QJsonObject large =
        app.ask({{"cmd", "window"}, {"class", "ChangesWindow"}, {"width", 1400}, {"height", 900}});
    const QString window = large.value("window").toString();
    if (!large.value("ok").toBool() || !app.xdotool({"windowfocus", "--sync", window}))
        return QString();
    const auto files = widgetIn(app, window, QStringLiteral("Changed Files"));
    const bool moved =
        files &&
        app.xdotool({"mousemove", "--sync", QString::number(files->value("x").toInt() + 40),
                     QString::number(files->value("y").toInt() + 12)}) &&
        app.xdotool({"click", "1"}) && app.xdotool({"key", "Down"});
    return moved ? window : QString();
}

// Starts the app on the session, waits for its header, then opens the changes window and its first
// file.
QString openChangedFileOfSession(App& app, const QString& id) {
    using namespace std::chrono_literals;
    const bool opened =
        app.start({QStringLiteral("pivra://open?session=") + id}) &&
        waitUntil([&] { return shown(app, QStringLiteral("Session Header")); }, 60s) &&
        openChangesWindow(app);
    return opened ? openFirstChangedFile(app) : QString();
}

QList<QJsonObject> shownOfClass(App& app, const QString& className) {
    QList<QJsonObject> found;
    for (const auto& value : app.ask({{"cmd", "widgets"}}).value("widgets").toArray()) {
        const QJsonObject widget = value.toObject();
        if (widget.value("class").toString() == className && widget.value("visible").toBool())
            found << widget;
    }
    return found;
}

// Returns the first visible widget whose accessible name starts with `prefix`. The attach tests
// pass a session name followed by ", ".
std::optional<QJsonObject> widgetStarting(App& app, const QString& prefix) {
    const QJsonObject answer = app.ask({{"cmd", "widgets"}});
    for (const auto& value : answer.value("widgets").toArray()) {
        const QJsonObject widget = value.toObject();
        if (widget.value("visible").toBool() && widget.value("name").toString().startsWith(prefix))
            return widget;
    }
    return std::nullopt;
}

namespace {

// The process ids of the children of `pid`.
QList<qint64> childrenOf(qint64 pid) {
    // /proc/<pid>/task/<tid>/children lists each thread's children separated by spaces. The result
    // joins the lists of all threads.
    QList<qint64> children;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks.filePath(task + QStringLiteral("/children")));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& child : file.readAll().split(' '))
            if (!child.trimmed().isEmpty())
                children << child.trimmed().toLongLong();
    }
    return children;
}

QByteArray commandLine(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    // NUL separators become spaces, so an argument can be matched with a leading space.
    return file.open(QIODevice::ReadOnly) ? file.readAll().replace('\0', ' ') : QByteArray();
}

}  // namespace

// Returns the first child of the app whose command line contains " bridge", meaning an argument
// after the first starts with that word.
std::optional<qint64> bridgeOf(const App& app) {
    for (const qint64 child : childrenOf(app.processId()))
        if (commandLine(child).contains(" bridge"))
            return child;
    return std::nullopt;
}

// Writes `script` as an executable named ssh in `folder`, readable, writable and executable by the
// owner only.
bool writeSsh(const QString& folder, const QByteArray& script) {
    QFile file(QDir(folder).filePath(QStringLiteral("ssh")));
    return QDir().mkpath(folder) && file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(script) == script.size() && file.flush() &&
           file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                               QFileDevice::ExeOwner);
}

// --- ScreenReader ------------------------------------------------------------------------------

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kProbeScript = QStringLiteral(PIVRA_UI_SOURCE_DIR "/atspi_probe.py");

// Closing standard input first ends a child that reads it, such as the bus shell's `exec cat`. A
// process still running after ten seconds is killed.
void finish(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.closeWriteChannel();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(10000);
    }
}

}  // namespace

// The listener is stopped before the bus it talks over.
ScreenReader::~ScreenReader() {
    finish(m_listener);
    finish(m_bus);
}

// Needs dbus-run-session on the PATH and a python3 that can import pyatspi.
std::optional<QString> ScreenReader::missingTools() {
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty())
        return QStringLiteral("dbus-run-session is not installed");
    QProcess check;
    check.start(kPython, {QStringLiteral("-c"), QStringLiteral("import pyatspi")});
    if (!check.waitForFinished(30000) || check.exitStatus() != QProcess::NormalExit ||
        check.exitCode() != 0)
        return QStringLiteral("python3-pyatspi is not installed");
    return std::nullopt;
}

bool ScreenReader::start() {
    // The bus lives as long as the shell, which prints the address and then waits on its input.
    // The accessibility bus is started on it by D-Bus activation when the app asks for it.
    m_bus.setProgram(QStringLiteral("dbus-run-session"));
    m_bus.setArguments({"--", "sh", "-c", "echo \"$DBUS_SESSION_BUS_ADDRESS\"; exec cat"});
    m_bus.start();
    if (!m_bus.waitForStarted(30000))
        return false;
    // The first line the shell prints is the bus address. An empty line means the bus did not
    // start.
    waitUntil([&] { return m_bus.canReadLine() || m_bus.state() == QProcess::NotRunning; }, 30s);
    m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
    return !m_address.isEmpty();
}

QProcessEnvironment ScreenReader::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    // Removing AT_SPI_BUS_ADDRESS makes the probe look up the accessibility bus through this
    // session bus.
    environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    return environment;
}

// Has to run before App::start, because the app's environment is applied only when it starts.
void ScreenReader::prepare(App& app) const {
    app.setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    app.setEnvironment(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    app.setEnvironment(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("1"));
}

// Calls the script with the command, the app's process id and the remaining arguments, so {"tree"}
// runs `atspi_probe.py tree <pid>`. A non-zero exit returns the script's standard error as the
// error.
QJsonObject ScreenReader::run(const App& app, const QStringList& arguments) {
    QProcess probe;
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("DISPLAY"), app.environment(QStringLiteral("DISPLAY")));
    probe.setProcessEnvironment(env);
    QStringList all{kProbeScript, arguments.value(0), QString::number(app.processId())};
    all += arguments.mid(1);
    probe.start(kPython, all);
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        return {{"ok", false}, {"error", QString::fromUtf8(probe.readAllStandardError())}};
    const QJsonObject answer = QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
    return answer.isEmpty() ? QJsonObject{{"ok", false}, {"error", "no answer"}} : answer;
}

QJsonObject ScreenReader::tree(const App& app) {
    const QJsonObject answer = run(app, {QStringLiteral("tree")});
    return answer.value("tree").toObject();
}

// Starts the long-running events script and waits until its output begins with "ready\n".
bool ScreenReader::listen(const App& app) {
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("DISPLAY"), app.environment(QStringLiteral("DISPLAY")));
    m_listener.setProcessEnvironment(env);
    m_listener.start(kPython, {kProbeScript, QStringLiteral("events"),
                               QString::number(app.processId()), QStringLiteral("280")});
    if (!m_listener.waitForStarted(30000))
        return false;
    return waitUntil(
               [&] {
                   m_pending += m_listener.readAllStandardOutput();
                   return m_pending.startsWith("ready\n") ||
                          m_listener.state() == QProcess::NotRunning;
               },
               60s) &&
           m_pending.startsWith("ready\n");
}

// Strips the "ready" line once, parses every complete line and keeps any partial line for the next
// call. Returns every event seen so far, not only the new ones.
QList<QJsonObject> ScreenReader::events() {
    m_pending += m_listener.readAllStandardOutput();
    if (m_pending.startsWith("ready\n"))
        m_pending.remove(0, 6);
    qsizetype end = 0;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QJsonObject event = QJsonDocument::fromJson(m_pending.left(end)).object();
        if (!event.isEmpty())
            m_events << event;
        m_pending.remove(0, end + 1);
    }
    return m_events;
}

// Lists the tree's nodes depth-first, each parent before its children. An empty tree gives an
// empty list.
QList<QJsonObject> accessibleNodes(const QJsonObject& tree) {
    QList<QJsonObject> nodes;
    if (tree.isEmpty())
        return nodes;
    nodes << tree;
    for (const auto& child : tree.value("children").toArray())
        nodes += accessibleNodes(child.toObject());
    return nodes;
}

// The prompt is set to "<name>$ ", so tests can wait for that text to know the shell is ready. The
// session is 80x24.
QString UiTest::createShell(const QString& name) {
    CreateSessionParams params;
    params.name = name;
    params.cwd = daemon.root();
    params.command = QStringLiteral("/bin/sh");
    params.args = {QStringLiteral("-c"), QStringLiteral("PS1='%1$ ' exec /bin/sh -i").arg(name)};
    params.cols = 80;
    params.rows = 24;
    auto created = request<SessionInfo>(QStringLiteral("session.create"), params);
    EXPECT_TRUE(created.ok()) << (created ? "" : created.error().description().toStdString());
    return created ? created.value().id : QString();
}

// Creates a git repository "shop" whose committed notes.txt is then overwritten, leaving an
// uncommitted change.
QString UiTest::changedRepository(const QByteArray& committed, const QByteArray& changed) {
    const QString repo = QDir(daemon.root()).filePath(QStringLiteral("shop"));
    EXPECT_TRUE(QDir().mkpath(repo));
    EXPECT_TRUE(difftest::writeFile(repo + "/notes.txt", committed));
    EXPECT_TRUE(difftest::git(repo, {"init", "-q", "-b", "main"}) &&
                difftest::git(repo, {"add", "."}) &&
                difftest::git(repo, {"commit", "-q", "-m", "first"}));
    EXPECT_TRUE(difftest::writeFile(repo + "/notes.txt", changed));
    return repo;
}

// A plain /bin/sh session, 100x30, in `folder`.
QString UiTest::shellIn(const QString& name, const QString& folder) {
    CreateSessionParams params;
    params.name = name;
    params.cwd = folder;
    params.command = QStringLiteral("/bin/sh");
    params.cols = 100;
    params.rows = 30;
    auto created = request<SessionInfo>(QStringLiteral("session.create"), params);
    EXPECT_TRUE(created.ok()) << (created ? "" : created.error().description().toStdString());
    return created ? created.value().id : QString();
}

// Returns an empty string when the request or its decoding fails.
QString UiTest::screen(const QString& id) {
    auto reply = request<ScreenText>(QStringLiteral("session.screen"), SessionRef{id});
    return reply ? reply.value().text : QString();
}

// Skips when the tools are missing; otherwise starts the daemon, then the X server, then the
// connection the session helpers send on.
void UiTest::SetUp() {
    if (const auto missing = missingTools())
        GTEST_SKIP() << missing->toStdString();
    ASSERT_TRUE(daemon.start()) << daemon.log().toStdString();
    ASSERT_TRUE(x.start()) << x.log().toStdString();
    auto made = DaemonConnection::create(Transport::local(), linktest::toolsFor(daemon, nullptr));
    ASSERT_TRUE(made.ok());
    connection = made.value();
    ASSERT_TRUE(connection->start().ok());
}

}  // namespace uitest
