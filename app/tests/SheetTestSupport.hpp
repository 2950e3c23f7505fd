// Shared pieces of the sheet tests: a root model over the real `pivrad` whose bridge records every
// request line it relays, stand-in daemons written as shell scripts (for an old daemon that does
// not know the folder methods, or one that holds its replies), and small widget helpers.
//
// Test thread only.
#pragma once

#include <QAbstractButton>
#include <QList>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

#include <nlohmann/json.hpp>

#include "AppModelTestSupport.hpp"
#include "Model/Sessions/SessionNaming.hpp"

namespace sheettest {

using namespace apptest;

// 14 February 2025 at noon, US English, UTC.
SessionNaming::Moment valentines();

// The parameters of every request line in `log` that calls `method`, in the order sent.
QList<nlohmann::json> recordedParams(const QString& log, const QString& method);

// A root model over the real daemon whose local bridge records its requests.
class SheetHarness {
  public:
    SheetHarness();
    ~SheetHarness();

    // Starts the daemon, builds the model and connects this computer; false when that fails.
    bool start();
    // Builds the model without a daemon (nothing connects).
    AppModel& buildOffline();
    AppModel& model() { return *m_model; }
    HostConnection* local() { return m_model->host(QStringLiteral("local")); }
    QList<nlohmann::json> requests(const QString& method) const;
    // A shell session made through this computer's connection, once the host lists it.
    std::optional<SessionInfo> create(const QString& cwd,
                                      std::optional<WorktreeRequest> worktree = std::nullopt);
    // The session as this computer lists it now.
    std::optional<SessionInfo> listed(const QString& id);
    // A folder below the daemon's temporary root, made when missing.
    QString folder(const QString& name) const;
    // Requests to the real daemon through the local host.
    ModelHarness base;

  private:
    AppModel::Services services();

    QString m_log;
    std::unique_ptr<AppModel> m_model;
};

// What a stand-in daemon answers.
struct StandIn {
    // The version `daemon.info` reports.
    QString version = QStringLiteral("1.0.0+1");
    // The JSON array `session.list` answers.
    QString sessions = QStringLiteral("[]");
    // Until `daemon.shutdown` arrives, the folder methods fail with -32601; afterwards
    // `folder.list` answers `listing` (a FolderList object).
    QString listing;
    // Results of other methods by name (JSON); the rest answer an empty object.
    QMap<QString, QString> results;
    // Methods whose result is read from a file (one line of JSON) at every call, by name.
    QMap<QString, QString> resultFiles;
};

// A shell-script daemon in `folder`, used as the local bridge (`pivrad bridge`) or as ssh.
QString standInDaemon(const QString& folder, const StandIn& standIn);

// The first visible button below `root` whose text or accessible name is `text`.
QAbstractButton* buttonNamed(QWidget* root, const QString& text);

}  // namespace sheettest
