/*
 * Keeps the projects and the session memberships in memory and persists both as one compact JSON
 * document in the defaults store. The constructor loads it; decoding is all-or-nothing. Each
 * mutator copies the list or map, changes the copy and passes it to `setProjects` or `setMembers`,
 * which replace the state and emit only when it differs. `save` then writes the whole state.
 * Memberships are keyed "hostID/sessionID" and map to a project id.
 */
#include "Model/Projects/ProjectStore.hpp"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Platform/DefaultsStore.hpp"

namespace {

// The 36-character hyphenated form, upper-case as written; either case is read.
QString uuidText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// The length check rejects the braced form (38 characters) and any other spelling.
std::optional<QUuid> uuidFrom(const QJsonValue& value) {
    if (!value.isString() || value.toString().size() != 36)
        return std::nullopt;
    const QString text = value.toString();
    const QUuid id = QUuid::fromString(text);
    // `fromString` gives a null id for text it cannot parse, so a null result is kept only when
    // the text itself is the nil form.
    if (id.isNull() && text != QStringLiteral("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return id;
}

// Wrong-typed fields reject the project. A missing or null `isExpanded`, `repo` or `branchPrefix`
// leaves the default: expanded, no repository, no prefix.
std::optional<Project> projectFrom(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto id = uuidFrom(object.value(QStringLiteral("id")));
    const QJsonValue name = object.value(QStringLiteral("name"));
    if (!id || !name.isString())
        return std::nullopt;
    Project project{*id, name.toString(), true, std::nullopt, std::nullopt};
    const QJsonValue expanded = object.value(QStringLiteral("isExpanded"));
    if (expanded.isBool())
        project.isExpanded = expanded.toBool();
    else if (!expanded.isUndefined() && !expanded.isNull())
        return std::nullopt;
    const QJsonValue repo = object.value(QStringLiteral("repo"));
    if (repo.isObject()) {
        const QJsonValue host = repo.toObject().value(QStringLiteral("hostID"));
        const QJsonValue path = repo.toObject().value(QStringLiteral("path"));
        if (!host.isString() || !path.isString())
            return std::nullopt;
        project.repo = ProjectRepo{host.toString(), path.toString()};
    } else if (!repo.isUndefined() && !repo.isNull()) {
        return std::nullopt;
    }
    const QJsonValue prefix = object.value(QStringLiteral("branchPrefix"));
    if (prefix.isString())
        project.branchPrefix = prefix.toString();
    else if (!prefix.isUndefined() && !prefix.isNull())
        return std::nullopt;
    return project;
}

QJsonObject projectJson(const Project& project) {
    QJsonObject object{{QStringLiteral("id"), uuidText(project.id)},
                       {QStringLiteral("name"), project.name},
                       {QStringLiteral("isExpanded"), project.isExpanded}};
    // Absent optionals are omitted rather than written as null; `projectFrom` reads both the same
    // way.
    if (project.repo)
        object.insert(QStringLiteral("repo"),
                      QJsonObject{{QStringLiteral("hostID"), project.repo->hostID},
                                  {QStringLiteral("path"), project.repo->path}});
    if (project.branchPrefix)
        object.insert(QStringLiteral("branchPrefix"), *project.branchPrefix);
    return object;
}

}  // namespace

ProjectStore::ProjectStore(DefaultsStore& defaults, QObject* parent)
    : QObject(parent), m_defaults(defaults) {
    const auto data = m_defaults.dataValue(QString::fromLatin1(kKey));
    // Missing or undecodable data leaves the store empty. The next save then replaces what was
    // stored.
    if (!data)
        return;
    if (auto stored = decode(*data)) {
        m_projects = std::move(stored->projects);
        m_members = std::move(stored->members);
    }
}

QByteArray ProjectStore::encode(const QList<Project>& projects,
                                const QMap<QString, QUuid>& members) {
    QJsonArray groups;
    for (const Project& project : projects)
        groups.append(projectJson(project));
    QJsonObject memberObject;
    // QMap iterates in key order, so equal state always encodes to the same bytes.
    for (auto it = members.cbegin(); it != members.cend(); ++it)
        memberObject.insert(it.key(), uuidText(it.value()));
    const QJsonObject root{{QStringLiteral("groups"), groups},
                           {QStringLiteral("members"), memberObject}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<ProjectStore::Stored> ProjectStore::decode(const QByteArray& data) {
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject())
        return std::nullopt;
    const QJsonValue groups = document.object().value(QStringLiteral("groups"));
    const QJsonValue members = document.object().value(QStringLiteral("members"));
    if (!groups.isArray() || !members.isObject())
        return std::nullopt;
    Stored stored;
    for (const QJsonValue& value : groups.toArray()) {
        auto project = projectFrom(value);
        // One malformed project or membership rejects the whole document.
        if (!project)
            return std::nullopt;
        stored.projects << *project;
    }
    const QJsonObject memberObject = members.toObject();
    for (auto it = memberObject.begin(); it != memberObject.end(); ++it) {
        const auto id = uuidFrom(it.value());
        if (!id)
            return std::nullopt;
        stored.members.insert(it.key(), *id);
    }
    return stored;
}

// A linear search; returns -1 for an unknown id, which every caller checks.
int ProjectStore::indexOf(const QUuid& project) const {
    for (int i = 0; i < m_projects.size(); ++i)
        if (m_projects[i].id == project)
            return i;
    return -1;
}

Project ProjectStore::create(const QString& name, const std::optional<ProjectRepo>& repo) {
    // A new random id, expanded, with no prefix, appended after the existing projects.
    Project project{QUuid::createUuid(), name, true, repo, std::nullopt};
    auto projects = m_projects;
    projects << project;
    setProjects(std::move(projects));
    save();
    return project;
}

void ProjectStore::link(const QUuid& project, const std::optional<ProjectRepo>& repo) {
    const int index = indexOf(project);
    // Unknown ids are ignored. A null `repo` unlinks the project.
    if (index < 0)
        return;
    auto projects = m_projects;
    projects[index].repo = repo;
    setProjects(std::move(projects));
    save();
}

void ProjectStore::assign(const QString& hostID, const QString& sessionID,
                          const std::optional<QUuid>& to) {
    const QString key = hostID + QLatin1Char('/') + sessionID;
    const auto it = m_members.constFind(key);
    const std::optional<QUuid> current =
        it == m_members.cend() ? std::nullopt : std::optional(it.value());
    // An unchanged membership returns before saving. A null `to` removes the membership.
    if (current == to)
        return;
    auto members = m_members;
    if (to)
        members.insert(key, *to);
    else
        members.remove(key);
    setMembers(std::move(members));
    save();
}

std::optional<QUuid> ProjectStore::project(const QString& hostID, const QString& sessionID) const {
    const auto it = m_members.constFind(hostID + QLatin1Char('/') + sessionID);
    // A membership pointing at a project that no longer exists reads as none.
    if (it == m_members.cend() || indexOf(it.value()) < 0)
        return std::nullopt;
    return it.value();
}

std::optional<Project> ProjectStore::project(const QUuid& id) const {
    const int index = indexOf(id);
    return index < 0 ? std::nullopt : std::optional(m_projects[index]);
}

void ProjectStore::forget(const QString& hostID, const QSet<QString>& keeping) {
    QMap<QString, QUuid> kept;
    for (auto it = m_members.cbegin(); it != m_members.cend(); ++it) {
        // The key is split at its last slash, so a slash inside the host id is kept in the host
        // part.
        const qsizetype slash = it.key().lastIndexOf(QLatin1Char('/'));
        const QString host = slash < 0 ? it.key() : it.key().left(slash);
        const QString session = slash < 0 ? QString() : it.key().mid(slash + 1);
        // Entries of other hosts are kept, as are this host's sessions in `keeping`. For example,
        // with host "ssh:a" and keeping {s1}, "ssh:a/s2" is dropped while "ssh:a/s1" and
        // "local/s2" stay.
        if (host != hostID || keeping.contains(session))
            kept.insert(it.key(), it.value());
    }
    // `kept` is a subset, so an equal size means nothing was dropped and there is nothing to save.
    if (kept.size() == m_members.size())
        return;
    setMembers(std::move(kept));
    save();
}

void ProjectStore::rename(const QUuid& project, const QString& name) {
    const int index = indexOf(project);
    if (index < 0)
        return;
    auto projects = m_projects;
    projects[index].name = name;
    setProjects(std::move(projects));
    // Saves even when the name is unchanged; `setProjects` only suppresses the signal.
    save();
}

void ProjectStore::setBranchPrefix(const QUuid& project, const QString& prefix) {
    const int index = indexOf(project);
    if (index < 0)
        return;
    auto projects = m_projects;
    // An empty prefix is stored as none.
    projects[index].branchPrefix = prefix.isEmpty() ? std::nullopt : std::optional(prefix);
    setProjects(std::move(projects));
    save();
}

void ProjectStore::setExpanded(const QUuid& project, bool expanded) {
    const int index = indexOf(project);
    // An unchanged state returns before saving.
    if (index < 0 || m_projects[index].isExpanded == expanded)
        return;
    auto projects = m_projects;
    projects[index].isExpanded = expanded;
    setProjects(std::move(projects));
    save();
}

void ProjectStore::shift(const QUuid& project, int offset) {
    const int index = indexOf(project);
    if (index < 0)
        return;
    const qsizetype target = qsizetype(index) + offset;
    // A move past either end is ignored; for example, index 0 with offset -1 gives target -1.
    if (target < 0 || target >= m_projects.size())
        return;
    auto projects = m_projects;
    // Swaps the two entries. With offset 2, positions 0 and 2 trade places and position 1 stays.
    projects.swapItemsAt(index, target);
    setProjects(std::move(projects));
    save();
}

void ProjectStore::remove(const QUuid& project) {
    auto projects = m_projects;
    projects.removeIf([&](const Project& p) { return p.id == project; });
    auto members = m_members;
    // Memberships of the removed project go with it. An unknown id changes neither, but the state
    // is still saved.
    members.removeIf([&](const auto& entry) { return entry.value() == project; });
    setProjects(std::move(projects));
    setMembers(std::move(members));
    save();
}

void ProjectStore::setProjects(QList<Project> projects) {
    // Emits only on a real difference, so listeners see no signal for a no-op change.
    if (projects == m_projects)
        return;
    m_projects = std::move(projects);
    emit projectsChanged();
}

void ProjectStore::setMembers(QMap<QString, QUuid> members) {
    if (members == m_members)
        return;
    m_members = std::move(members);
    emit membersChanged();
}

void ProjectStore::save() {
    // Writes the full state each time; nothing is merged with what was stored before.
    m_defaults.setData(QString::fromLatin1(kKey), encode(m_projects, m_members));
}
