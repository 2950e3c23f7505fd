// The texts of the sidebar's rows: a session row's subtitle, tooltip and
// accessibility label, the icon's preset id, the task marks and their tooltips, the repository
// row's tooltip and the attention pills' tooltips. Pure functions of their inputs; texts are
// translated in the current locale, so call them on the GUI thread.
//
// Names come from agents, folders and branches: every text here shows their controls, direction
// marks and invisible characters as marks (`PrintableName`), so a line feed cannot break a row and
// a right-to-left mark cannot turn a name around; the rows show names through `shownName`.
#pragma once

#include <QCoreApplication>
#include <QString>

#include <optional>

#include "Connection/SessionRecords.hpp"
#include "Connection/TaskRecords.hpp"
#include "Model/Settings/AgentPreset.hpp"

class SidebarRowTexts {
    Q_DECLARE_TR_FUNCTIONS(SidebarRows)

  public:
    // A name as the rows show it: "a‹LF›b" for a name with a line feed.
    static QString shownName(const QString& name);
    // The last path component; the whole path when that is empty ("/" stays "/").
    static QString lastComponent(const QString& path);
    // The preset's name, else the session's agent, else the last part of its command.
    static QString agentLabel(const SessionInfo& session, const std::optional<AgentPreset>& preset);
    // "<agent>", "<agent> · <folder>" unless the folder is the session's name, then
    // " · <host>" when the host is shown.
    static QString subtitle(const SessionInfo& session, const std::optional<AgentPreset>& preset,
                            bool showsHost, const QString& hostName);
    // The preset's id, else the session's agent, else "shell" for an empty command.
    static std::optional<QString> presetID(const SessionInfo& session,
                                           const std::optional<AgentPreset>& preset);
    // Three lines: the folder (and " (<branch>)"), the command line, the status title.
    static QString sessionTooltip(const SessionInfo& session, const QString& statusTitle);
    // "<name>, <subtitle>[, branch <branch>], <status>, on <host>"; "on This Computer" for the
    // local host is a text of its own, since its name takes another form after "on" in German.
    static QString accessibleLabel(const SessionInfo& session, const QString& subtitle,
                                   const QString& statusTitle, const QString& hostName,
                                   bool local = false);

    static QString aheadText(const TaskInfo& task);     // "<ahead>↑"
    static QString aheadTooltip(const TaskInfo& task);  // "<n> commit(s) not on <base> yet"
    static QString dirtyTooltip();
    static QString reviewTooltip();
    // "<branch> from <base>", and " · no session" when no session works in it.
    static QString taskTooltip(const TaskInfo& task, int sessions);
    static QString repoTooltip(const QString& path);

    static QString blockedTooltip(int count);
    static QString doneTooltip(int count);
};
