// The user's projects in sidebar order and the explicit memberships of sessions ("<hostID>/
// <sessionID>" to a project id), saved together as one JSON value under "sessionGroups.v1" after
// every change. A session without an explicit membership may still belong to a project through
// the project's linked repository; that rule is the root model's (`AppModel::projectID`).
//
// Nothing here reports an error: an unreadable stored value starts the store empty (and stays
// stored until the next change replaces it), an unknown project id changes nothing. Names, prefixes
// and paths are kept as given; the callers trim them.
//
// Holds a reference to the defaults store, which must outlive it; GUI thread.
#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>

#include "Model/Projects/Project.hpp"

class DefaultsStore;

class ProjectStore : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* kKey = "sessionGroups.v1";

    explicit ProjectStore(DefaultsStore& defaults, QObject* parent = nullptr);

    const QList<Project>& projects() const { return m_projects; }
    const QMap<QString, QUuid>& members() const { return m_members; }

    // Appends a new expanded project without a prefix and saves.
    Project create(const QString& name, const std::optional<ProjectRepo>& repo = std::nullopt);
    // Sets or (with none) clears the linked repository and saves.
    void link(const QUuid& project, const std::optional<ProjectRepo>& repo);
    // Sets or (with none) removes the session's membership; saves only when it changed.
    void assign(const QString& hostID, const QString& sessionID, const std::optional<QUuid>& to);
    // The session's explicit project, when that project still exists.
    std::optional<QUuid> project(const QString& hostID, const QString& sessionID) const;
    std::optional<Project> project(const QUuid& id) const;
    // Drops the memberships of the host's sessions whose ids are not in `keeping` (a key's host
    // part is the text before its last "/"); saves only when something was dropped.
    void forget(const QString& hostID, const QSet<QString>& keeping);
    void rename(const QUuid& project, const QString& name);
    // An empty prefix clears it.
    void setBranchPrefix(const QUuid& project, const QString& prefix);
    // Saves only when the flag changes.
    void setExpanded(const QUuid& project, bool expanded);
    // Exchanges the project with the one `offset` places away (an exchange, not a move); nothing
    // when that place lies outside the list.
    void shift(const QUuid& project, int offset);
    // Removes the project and every membership that names it; always saves.
    void remove(const QUuid& project);

    // The stored JSON form and its reading (none for anything unreadable).
    static QByteArray encode(const QList<Project>& projects, const QMap<QString, QUuid>& members);
    struct Stored {
        QList<Project> projects;
        QMap<QString, QUuid> members;
    };
    static std::optional<Stored> decode(const QByteArray& data);

  signals:
    void projectsChanged();
    void membersChanged();

  private:
    int indexOf(const QUuid& project) const;
    void setProjects(QList<Project> projects);
    void setMembers(QMap<QString, QUuid> members);
    void save();

    DefaultsStore& m_defaults;
    QList<Project> m_projects;
    QMap<QString, QUuid> m_members;
};
