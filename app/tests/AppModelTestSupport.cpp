/*
 * Provides the pieces the root-model tests share. fixtureFetch serves grammar downloads from the
 * unpacked npm packages, and recordingBridge wraps the real bridge in a shell script that logs
 * every request line. ModelHarness::services points a model's services at the temporary folder,
 * the test daemon, the hand-moved clock and the fake prompts, and build holds the resulting model.
 * services reads the bridge path and languageModel when it is called, so recordRequests and
 * languageModel must be set before build. request, create and listed drive the daemon through the
 * local host's connection, spinning the event loop until a reply or a listing arrives.
 */
#include "AppModelTestSupport.hpp"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>

namespace apptest {

namespace {

// Grammar downloads answered from the npm packages the build unpacked: a catalog URL
// ".../npm/<package>@<version>/<file>" reads "<package>-<version>/package/<file>" (a scope's "@"
// dropped and its "/" a "-"), so a model installs real grammars without the network.
void fixtureFetch(const QUrl& url, std::function<void(Result<QByteArray>)> done) {
    QString path = url.path().section(QStringLiteral("/npm/"), 1);
    if (path.startsWith(u'@')) {
        path.remove(0, 1);
        path.replace(path.indexOf(u'/'), 1, u'-');
    }
    // Once a scope's "@" is gone, the first "@" left separates the package from its version, and
    // the first "/" after it starts the file part. The example then reads
    // "sc-pk-1.0.0/package/dist/x.wasm".
    const qsizetype at = path.indexOf(u'@');
    const qsizetype slash = path.indexOf(u'/', at);
    QFile file(QStringLiteral(PIVRA_NPM_FIXTURES "/") + path.left(at) + u'-' +
               path.mid(at + 1, slash - at - 1) + QStringLiteral("/package") + path.mid(slash));
    // An "@" at position zero or none, a missing file part, or an absent fixture file each give
    // the "no fixture" error instead of bytes.
    Result<QByteArray> bytes = at > 0 && slash > at && file.open(QIODevice::ReadOnly)
                                   ? Result<QByteArray>(file.readAll())
                                   : Result<QByteArray>(Error(QStringLiteral("no fixture")));
    // The answer is delivered from the event loop on a zero-delay timer, so `done` never runs
    // inside the fetch call itself.
    QTimer::singleShot(0, [done = std::move(done), bytes] { done(bytes); });
}

}  // namespace

QString recordingBridge(const QString& folder, const QString& log, const QString& realBridge) {
    // Each line is in the log before it goes on (tee writes its copy only after passing the line
    // on), so a request that had an effect is always there to be read.
    const auto quoted = [](QString text) {
        // Shell single-quoting: each quote in the text becomes close-quote, escaped quote, reopen,
        // so any path survives as one word.
        text.replace(QLatin1String("'"), QLatin1String("'\\''"));
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    };
    const QString path = QDir(folder).filePath(QStringLiteral("recording-pivrad"));
    // The loop's output is piped into the real bridge with the script's own arguments. When
    // passing a line on fails, `|| exit 0` ends the loop instead of logging lines nobody reads.
    writeScript(path,
                "#!/bin/sh\n"
                "while IFS= read -r line; do\n"
                "  printf '%s\\n' \"$line\" >> " +
                    quoted(log) +
                    "\n"
                    "  printf '%s\\n' \"$line\" || exit 0\n"
                    "done | " +
                    quoted(realBridge) + " \"$@\"\n");
    return path;
}

// `dir` is declared before `defaults`, so the temporary folder exists when the defaults file path
// is taken from it.
ModelHarness::ModelHarness()
    : defaults(std::make_unique<DefaultsStore>(dir.filePath(QStringLiteral("defaults.json")))) {}

// The model is dropped first, while the daemon, clock, defaults and prompts it refers to still
// exist.
ModelHarness::~ModelHarness() {
    m_model.reset();
}

bool ModelHarness::startDaemon() {
    return daemon.start();
}

QString ModelHarness::requestLog() const {
    return dir.filePath(QStringLiteral("requests.log"));
}

// Only later calls to services or build pick up the bridge; a model already built keeps talking to
// the daemon directly.
void ModelHarness::recordRequests() {
    m_bridge = recordingBridge(dir.path(), requestLog(), localBridgeDaemon());
}

void ModelHarness::clearRequests() {
    // Emptied in place: the recording bridge keeps appending to the same file.
    QFile file(requestLog());
    // Truncating an existing file keeps its path for the bridge's appends. A missing file is left
    // missing rather than created empty.
    if (file.exists())
        (void)file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

QStringList ModelHarness::requests(const QStringList& methods) const {
    QFile file(requestLog());
    QStringList found;
    // No log yet means no requests, not an error.
    if (!file.open(QIODevice::ReadOnly))
        return found;
    // Each line is parsed alone. The empty trailing line and anything that is not a JSON object
    // with a "method" are skipped.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QJsonObject request = QJsonDocument::fromJson(line).object();
        const QString method = request.value("method").toString();
        if (method.isEmpty() || (!methods.isEmpty() && !methods.contains(method)))
            continue;
        // Params are re-serialised compactly, so a request without params shows as "<method> {}".
        found << method + QLatin1Char(' ') +
                     QString::fromUtf8(QJsonDocument(request.value("params").toObject())
                                           .toJson(QJsonDocument::Compact));
    }
    return found;
}

AppModel::Services ModelHarness::services(QDBusConnection bus) {
    AppModel::Services services;
    services.defaults = defaults.get();
    services.link.tools = toolsFor(daemon, &clock);
    // Servers never reach a real ssh: connecting one fails at once.
    services.link.tools.sshPath = dir.filePath(QStringLiteral("no-ssh"));
    // The recording bridge replaces the daemon path only after recordRequests has run.
    if (!m_bridge.isEmpty())
        services.link.tools.daemonPath = m_bridge;
    services.link.bundledVersion = [] {
        return std::optional<QString>(QStringLiteral("1.4.1+14"));
    };
    // Installing the bridge does nothing and calls `done` at once with a default Status.
    services.link.install = [](const QString&, std::function<void(Status)> done) { done({}); };
    // No systemctl: the login service is "not found" and nothing of the user's is touched.
    services.login.unitFolder = dir.filePath(QStringLiteral("units"));
    // The app folder is the one holding the local bridge binary.
    services.login.appFolder = QFileInfo(localBridgeDaemon()).path();
    services.login.identifier = QStringLiteral("dev.pivra.Test");
    services.login.version = QStringLiteral("1.4.1");
    services.bus = bus;
    services.desktopEntry = QStringLiteral("dev.pivra.Test");
    services.dataFolder = dir.filePath(QStringLiteral("data"));
    services.languageFetch = fixtureFetch;
    // The flag is read at each call through `this`, so a test can flip `active` after the model is
    // built.
    services.isApplicationActive = [this] { return active; };
    services.prompts = &prompts;
    services.languageModel = languageModel;
    return services;
}

AppModel& ModelHarness::build(QDBusConnection bus) {
    // The new model is constructed before the assignment destroys the old one, so both exist
    // briefly.
    m_model = std::make_unique<AppModel>(services(bus));
    return *m_model;
}

bool ModelHarness::connectLocal() {
    local()->connectToDaemon();
    return waitUntil([&] { return local()->state() == HostConnection::State::Connected; });
}

std::optional<SessionInfo> ModelHarness::create(const QString& name, const QString& cwd,
                                                std::optional<WorktreeRequest> worktree,
                                                std::optional<QString> companionOf,
                                                const QString& command) {
    CreateSessionParams params;
    params.name = name;
    params.cwd = cwd;
    params.command = command;
    // A fixed 80×24 terminal for every session made here.
    params.cols = 80;
    params.rows = 24;
    params.worktree = std::move(worktree);
    params.companionOf = std::move(companionOf);
    auto created = request<SessionInfo>(QStringLiteral("session.create"), params);
    if (!created) {
        // ADD_FAILURE marks the test failed without stopping it; the caller sees nullopt.
        ADD_FAILURE() << "session.create: " << created.error().description().toStdString();
        return std::nullopt;
    }
    const QString id = created->id;
    // The host hears of it through the daemon's event.
    if (!waitUntil([&] { return listed(id).has_value(); }))
        return std::nullopt;
    // Returns the host's own copy of the session rather than the create reply.
    return listed(id);
}

std::optional<SessionInfo> ModelHarness::createAgentShowing(const QString& agent,
                                                            const QString& text) {
    // Each call gets its own numbered folder, so two agents of the same name never overwrite each
    // other's script.
    const QString folder = dir.filePath(QStringLiteral("agents/%1").arg(++m_agentScripts));
    QDir().mkpath(folder);
    const QString script = folder + QLatin1Char('/') + agent;
    if (!writeScript(script,
                     QStringLiteral("#!/bin/sh\nprintf '%s\\n' '%1'\nexec sleep 600\n").arg(text)))
        return std::nullopt;
    auto session = create(QStringLiteral("agent"), daemon.root(), {}, {}, script);
    if (!session)
        return std::nullopt;
    const bool shown = waitUntil([&] {
        auto answer =
            request<LastAnswer>(QStringLiteral("session.last_answer"), SessionRef{session->id});
        // With empty text nothing is awaited, and the first check already succeeds.
        return text.isEmpty() || (answer && answer.value().text == text);
    });
    // Clearing the requests leaves the log with only what the test does next.
    clearRequests();
    return shown ? session : std::nullopt;
}

std::optional<SessionInfo> ModelHarness::listed(const QString& id) {
    for (const SessionInfo& session : local()->sessions())
        if (session.id == id)
            return session;
    return std::nullopt;
}

bool ModelHarness::waitForStatus(const QString& id, SessionStatus status,
                                 std::chrono::milliseconds limit) {
    return waitUntil(
        [&] {
            const auto session = listed(id);
            return session && session->status == status;
        },
        limit);
}

bool ModelHarness::advanceUntil(const std::function<bool()>& done, std::chrono::milliseconds step,
                                std::chrono::milliseconds limit) {
    return linktest::advanceUntil(clock, done, step, limit);
}

std::optional<QString> git(const QString& folder, const QStringList& args) {
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("GIT_AUTHOR_NAME", "Test");
    env.insert("GIT_AUTHOR_EMAIL", "test@example.com");
    env.insert("GIT_COMMITTER_NAME", "Test");
    env.insert("GIT_COMMITTER_EMAIL", "test@example.com");
    env.insert("GIT_CONFIG_NOSYSTEM", "1");
    // HOME points at the repository folder and GIT_CONFIG_NOSYSTEM is set, so neither the user's
    // nor the system's git config applies; the fixed author and committer make commits possible
    // without any config.
    env.insert("HOME", folder);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("git"), args);
    // Waits up to sixty seconds. A timeout or a nonzero exit both give nullopt.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool makeRepository(const QString& path) {
    if (!QDir().mkpath(path))
        return false;
    QFile file(path + QStringLiteral("/README.md"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("hello\n");
    file.close();
    // Short-circuits, so a failed init stops before add and commit.
    return git(path, {"init", "-q", "-b", "main"}) && git(path, {"add", "."}) &&
           git(path, {"commit", "-q", "-m", "first"});
}

}  // namespace apptest
