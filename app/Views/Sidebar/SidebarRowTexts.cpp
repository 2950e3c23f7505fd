/*
 * Composes the sidebar rows' strings from session and task records and a status title given by the
 * caller. Names from agents, folders, branches and commands pass through `shownName` before
 * display, and the pluralised texts let Qt's "%n" forms pick the form for the count given.
 */
#include "Views/Sidebar/SidebarRowTexts.hpp"

#include "Model/PrintableName.hpp"

QString SidebarRowTexts::shownName(const QString& name) {
    return PrintableName::of(name);
}

QString SidebarRowTexts::lastComponent(const QString& path) {
    QString trimmed = path;
    // Trailing slashes are dropped but one character always stays: "/a/b/" gives "/a/b" and then
    // "b"; "/" stays "/" and returns whole; an empty path returns empty.
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const QString last = trimmed.section(QLatin1Char('/'), -1);
    return last.isEmpty() ? path : last;
}

// No `shownName` here: `subtitle` applies it once to the whole joined text. Example: no preset, no
// agent, command "/bin/sh" gives "sh".
QString SidebarRowTexts::agentLabel(const SessionInfo& session,
                                    const std::optional<AgentPreset>& preset) {
    if (preset)
        return preset->name;
    if (session.agent)
        return *session.agent;
    return session.command.section(QLatin1Char('/'), -1);
}

// Example: label "sh", cwd "/home/x/proj": a session named "proj" gives "sh"; one named "work"
// gives "sh · proj", then " · <host>" when the host is shown.
QString SidebarRowTexts::subtitle(const SessionInfo& session,
                                  const std::optional<AgentPreset>& preset, bool showsHost,
                                  const QString& hostName) {
    QString text = agentLabel(session, preset);
    const QString folder = lastComponent(session.cwd);
    if (folder != session.name)
        text += QStringLiteral(" · ") + folder;
    if (showsHost)
        text += QStringLiteral(" · ") + hostName;
    return shownName(text);
}

// A session with no preset, no agent and a non-empty command has no preset id.
std::optional<QString> SidebarRowTexts::presetID(const SessionInfo& session,
                                                 const std::optional<AgentPreset>& preset) {
    if (preset)
        return preset->id;
    if (session.agent)
        return session.agent;
    if (session.command.isEmpty())
        return QStringLiteral("shell");
    return std::nullopt;
}

QString SidebarRowTexts::sessionTooltip(const SessionInfo& session, const QString& statusTitle) {
    QString folder = shownName(session.cwd);
    if (session.gitBranch)
        folder += QStringLiteral(" (") + shownName(*session.gitBranch) + QLatin1Char(')');
    // Command and arguments are joined with single spaces and no quoting: "git" with ["log", "-1"]
    // gives "git log -1".
    const QString command =
        shownName((QStringList{session.command} + session.args).join(QLatin1Char(' ')));
    return folder + QLatin1Char('\n') + command + QLatin1Char('\n') + statusTitle;
}

// The branch part is added only when the session reports a branch, and `local` picks its own
// translated phrase instead of the host's name.
QString SidebarRowTexts::accessibleLabel(const SessionInfo& session, const QString& subtitle,
                                         const QString& statusTitle, const QString& hostName,
                                         bool local) {
    QString label = shownName(session.name) + QStringLiteral(", ") + subtitle;
    if (session.gitBranch)
        label += QStringLiteral(", ") + tr("branch %1").arg(shownName(*session.gitBranch));
    return label + QStringLiteral(", ") + statusTitle + QStringLiteral(", ") +
           (local ? tr("on This Computer") : tr("on %1").arg(hostName));
}

QString SidebarRowTexts::aheadText(const TaskInfo& task) {
    return QString::number(task.ahead) + QStringLiteral("↑");
}

// The count is cast to int for "%n", which picks the plural form; the base branch fills "%1".
QString SidebarRowTexts::aheadTooltip(const TaskInfo& task) {
    return tr("%n commit(s) not on %1 yet", nullptr, int(task.ahead)).arg(shownName(task.base));
}

QString SidebarRowTexts::dirtyTooltip() {
    return tr("Uncommitted changes");
}

QString SidebarRowTexts::reviewTooltip() {
    return tr("Merge request open");
}

// Only a count of exactly zero adds "no session".
QString SidebarRowTexts::taskTooltip(const TaskInfo& task, int sessions) {
    QString text = tr("%1 from %2").arg(shownName(task.branch), shownName(task.base));
    if (sessions == 0)
        text += QStringLiteral(" · ") + tr("no session");
    return text;
}

// The path line comes first, then a fixed hint on its own line.
QString SidebarRowTexts::repoTooltip(const QString& path) {
    return shownName(path) + QLatin1Char('\n') +
           tr("No session works in its main checkout. Right-click to start one.");
}

QString SidebarRowTexts::blockedTooltip(int count) {
    return tr("%n session(s) need your input", nullptr, count);
}

QString SidebarRowTexts::doneTooltip(int count) {
    return tr("%n session(s) done", nullptr, count);
}
