// Shared pieces of the root-model tests: a model over the real `pivrad` on a private socket (temp
// HOME and XDG folders, a defaults file of its own, a clock moved by hand), questions answered by
// the test, sessions made through the local host's connection, and real git repositories.
#pragma once

#include <QDBusConnection>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <ostream>

#include "Connection/DaemonCalls.hpp"
#include "LinkTestSupport.hpp"
#include "Model/AppModel.hpp"
#include "Platform/DefaultsStore.hpp"
#include "Platform/UserPrompts.hpp"

namespace apptest {

using namespace linktest;

// Answers every question with `answer` and records what was asked.
class FakePrompts final : public UserPrompts {
  public:
    void confirmAddServer(const QString& alias, std::function<void(bool)> reply) override {
        askedAliases << alias;
        reply(answer);
    }
    void confirmRelaunch(std::function<void(bool)> reply) override {
        ++relaunchQuestions;
        reply(answer);
    }
    bool answer = true;
    QStringList askedAliases;
    int relaunchQuestions = 0;
};

// A bridge in `folder` that appends every request line to `log` and hands it on to `realBridge`.
QString recordingBridge(const QString& folder, const QString& log, const QString& realBridge);

class ModelHarness {
  public:
    ModelHarness();
    ~ModelHarness();

    // Starts the daemon; false (with the log) when it does not come up.
    bool startDaemon();
    // From the next model on, the local bridge copies every request line it relays to a file.
    void recordRequests();
    // The recorded requests of `methods` (all when empty), in the order sent, each as
    // "<method> <params as compact JSON>".
    QStringList requests(const QStringList& methods = {}) const;
    void clearRequests();
    QString requestLog() const;
    // The services of a model over the test daemon; notifications and the badge go to `bus`.
    AppModel::Services services(QDBusConnection bus = QDBusConnection(QStringLiteral("none")));
    AppModel& build(QDBusConnection bus = QDBusConnection(QStringLiteral("none")));
    AppModel& model() { return *m_model; }
    void destroyModel() { m_model.reset(); }
    HostConnection* local() { return m_model->host(QStringLiteral("local")); }
    // Connects the local host and waits for it.
    bool connectLocal();

    // A shell session made through the local host's connection.
    std::optional<SessionInfo> create(const QString& name, const QString& cwd,
                                      std::optional<WorktreeRequest> worktree = std::nullopt,
                                      std::optional<QString> companionOf = std::nullopt,
                                      const QString& command = QStringLiteral("/bin/sh"));
    // A session of `agent` (a script of that name) that prints `text` and then waits; returned once
    // the daemon reads `text` as the session's last answer, with the recorded requests cleared.
    std::optional<SessionInfo> createAgentShowing(const QString& agent, const QString& text);
    template <class R, class P>
    LinkResult<R> request(const QString& method, const P& params) {
        auto connection = local()->requireConnection();
        if (!connection)
            return connection.error();
        std::optional<LinkResult<R>> reply;
        callDaemon<R>(*connection.value(), method, params,
                      [&](LinkResult<R> r) { reply = std::move(r); });
        waitUntil([&] { return reply.has_value(); });
        return reply ? std::move(*reply) : LinkResult<R>(LinkError::closed());
    }
    // The session as the local host lists it now.
    std::optional<SessionInfo> listed(const QString& id);
    // Waits until the local host lists the session with `status`.
    bool waitForStatus(const QString& id, SessionStatus status,
                       std::chrono::milliseconds limit = 30s);
    // `linktest::advanceUntil` on this harness's clock.
    bool advanceUntil(const std::function<bool()>& done, std::chrono::milliseconds step = 20ms,
                      std::chrono::milliseconds limit = 60s);

    TestDaemon daemon;
    ManualClock clock;
    // The language model of the next model built; none is never available.
    std::function<std::unique_ptr<LanguageModel>(AppSettings&)> languageModel;
    QTemporaryDir dir;
    std::unique_ptr<DefaultsStore> defaults;
    FakePrompts prompts;
    bool active = false;

  private:
    std::unique_ptr<AppModel> m_model;
    int m_agentScripts = 0;
    QString m_bridge;
};

// A git repository with one commit in `path` (created), on branch "main".
bool makeRepository(const QString& path);

// A list of texts as one readable line per element, for comparisons whose failure shows them.
inline std::string lines(const QStringList& list) {
    return list.join(QLatin1Char('\n')).toStdString();
}
// Runs git with `args` in `folder`; its standard output, or none when it failed.
std::optional<QString> git(const QString& folder, const QStringList& args);

}  // namespace apptest
