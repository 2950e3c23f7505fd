/*
 * Helpers for the sheet tests. SheetHarness builds an AppModel whose daemon path is swapped for a
 * recording bridge that writes requests.log in the harness folder, and recordedParams reads that
 * log back by method. start() or buildOffline() must come first, because model(), local(),
 * create() and listed() all dereference m_model. create() sends session.create over this
 * computer's connection and then waits until the host's session list shows the new id.
 * standInDaemon writes a shell script that answers request lines from canned replies, and
 * buttonNamed finds widgets by label.
 */
#include "SheetTestSupport.hpp"

#include <QDir>
#include <QFile>

namespace sheettest {

namespace {

// Wraps the text in single quotes and writes each quote inside as '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s' and the shell reads it as one word.
QString quoted(const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1String("'"), QLatin1String("'\\''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

}  // namespace

SessionNaming::Moment valentines() {
    return {QDateTime::fromString(QStringLiteral("2025-02-14T12:00:00Z"), Qt::ISODate),
            QByteArray("en_US"), QByteArray("UTC")};
}

// A log that can't be opened gives an empty list. parse is called with exceptions off, so a line
// that isn't JSON (including the empty piece after the final newline) comes back as a discarded
// value, fails is_object and is skipped. A request without params contributes an empty object.
QList<nlohmann::json> recordedParams(const QString& log, const QString& method) {
    QList<nlohmann::json> found;
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return found;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const auto request = nlohmann::json::parse(line.toStdString(), nullptr, false);
        if (request.is_object() && request.value("method", "") == method.toStdString())
            found << request.value("params", nlohmann::json::object());
    }
    return found;
}

SheetHarness::SheetHarness() : m_log(base.dir.filePath(QStringLiteral("requests.log"))) {}

// Drops the model while the daemon harness in base is still alive.
SheetHarness::~SheetHarness() {
    m_model.reset();
}

// The path recordingBridge returns replaces the daemon path, so every link the model opens to the
// local daemon goes through it and lands in m_log.
AppModel::Services SheetHarness::services() {
    AppModel::Services services = base.services();
    services.link.tools.daemonPath =
        recordingBridge(base.dir.path(), m_log, services.link.tools.daemonPath);
    return services;
}

// False when the daemon fails to start or when waitUntil gives up before the local host reports
// Connected.
bool SheetHarness::start() {
    if (!base.startDaemon())
        return false;
    m_model = std::make_unique<AppModel>(services());
    local()->connectToDaemon();
    return waitUntil([&] { return local()->state() == HostConnection::State::Connected; });
}

AppModel& SheetHarness::buildOffline() {
    m_model = std::make_unique<AppModel>(services());
    return *m_model;
}

QList<nlohmann::json> SheetHarness::requests(const QString& method) const {
    return recordedParams(m_log, method);
}

// Gives nullopt when there is no connection, no reply arrives, the reply is an error, or the new
// id never shows up in the host's list. The shell runs at 80 columns by 24 rows.
std::optional<SessionInfo> SheetHarness::create(const QString& cwd,
                                                std::optional<WorktreeRequest> worktree) {
    auto connection = local()->requireConnection();
    if (!connection)
        return std::nullopt;
    CreateSessionParams params;
    params.cwd = cwd;
    params.command = QStringLiteral("/bin/sh");
    params.cols = 80;
    params.rows = 24;
    params.worktree = std::move(worktree);
    // Stays empty until the reply callback runs. It is captured by reference, so the waits below
    // can poll it.
    std::optional<LinkResult<SessionInfo>> created;
    callDaemon<SessionInfo>(*connection.value(), QStringLiteral("session.create"), params,
                            [&](LinkResult<SessionInfo> reply) { created = std::move(reply); });
    if (!waitUntil([&] { return created.has_value(); }) || !created->ok())
        return std::nullopt;
    const QString id = created->value().id;
    if (!waitUntil([&] { return listed(id).has_value(); }))
        return std::nullopt;
    // Looked up once more so the caller gets the session as the list holds it now, not the create
    // reply.
    return listed(id);
}

std::optional<SessionInfo> SheetHarness::listed(const QString& id) {
    for (const SessionInfo& session : local()->sessions())
        if (session.id == id)
            return session;
    return std::nullopt;
}

QString SheetHarness::folder(const QString& name) const {
    const QString path = QDir(base.daemon.root()).filePath(name);
    QDir().mkpath(path);
    return path;
}

QString standInDaemon(const QString& folder, const StandIn& standIn) {
    const QString path = QDir(folder).filePath(QStringLiteral("stand-in-pivrad"));
    const QString updated = quoted(QDir(folder).filePath(QStringLiteral("updated")));
    const QString info = QStringLiteral(R"({"version":"%1","protocol":1,"hostname":"h",)"
                                        R"("os":"linux","arch":"x86_64","pid":1})")
                             .arg(standIn.version);
    const QString unknown =
        QStringLiteral(R"({"id":%s,"error":{"code":-32601,"message":"unknown method %s"}})");
    QString script =
        "#!/bin/sh\n"
        "while IFS= read -r line; do\n"
        "  id=$(printf '%s' \"$line\" | sed -n 's/.*\"id\":\\([0-9]*\\).*/\\1/p')\n"
        "  method=$(printf '%s' \"$line\" | sed -n "
        "'s/.*\"method\":\"\\([a-z_.]*\\)\".*/\\1/p')\n"
        "  case \"$method\" in\n";
    // The JSON sits in single quotes that close around "$id", so the shell puts the request's
    // number in. For id 7 the line sent is {"id":7,"result":{...}}.
    script += "    daemon.info) printf '%s\\n' '{\"id\":'\"$id\"',\"result\":" + info + "}' ;;\n";
    script += "    session.list) printf '%s\\n' '{\"id\":'\"$id\"',\"result\":" + standIn.sessions +
              "}' ;;\n";
    script +=
        "    folder.list)\n"
        "      if [ -f " +
        updated +
        " ]; then\n"
        "        printf '%s\\n' '{\"id\":'\"$id\"',\"result\":" +
        standIn.listing +
        "}'\n"
        "      else printf '" +
        unknown + "\\n' \"$id\" \"$method\"; fi ;;\n";
    script += "    folder.create) printf '" + unknown + "\\n' \"$id\" \"$method\" ;;\n";
    // These patterns come after the fixed ones, and a shell case runs only the first pattern that
    // matches. An entry named daemon.info or folder.list here is therefore never reached.
    for (auto it = standIn.results.cbegin(); it != standIn.results.cend(); ++it)
        script += "    " + it.key() +
                  ") printf '%s\\n' '{\"id\":'\"$id\"',\"result\":" + it.value() + "}' ;;\n";
    // cat runs at every call, so a test can rewrite the file between requests to change the
    // answer.
    for (auto it = standIn.resultFiles.cbegin(); it != standIn.resultFiles.cend(); ++it)
        script += "    " + it.key() + ") printf '{\"id\":%s,\"result\":%s}\\n' \"$id\" \"$(cat " +
                  quoted(it.value()) + ")\" ;;\n";
    // daemon.shutdown creates updated before it answers and exits, so the next time this script
    // starts, folder.list answers with the listing.
    script += "    daemon.shutdown) touch " + updated +
              "; printf '%s\\n' '{\"id\":'\"$id\"',\"result\":{}}'; exit 0 ;;\n"
              "    *) printf '%s\\n' '{\"id\":'\"$id\"',\"result\":{}}' ;;\n"
              "  esac\n"
              "done\n";
    writeScript(path, script);
    return path;
}

// findChildren searches every level below root. The first visible match in that order wins, and
// nullptr comes back when nothing matches.
QAbstractButton* buttonNamed(QWidget* root, const QString& text) {
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>())
        if (button->isVisible() && (button->text() == text || button->accessibleName() == text))
            return button;
    return nullptr;
}

}  // namespace sheettest
