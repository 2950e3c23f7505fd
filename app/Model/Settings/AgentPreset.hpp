// An agent preset: a named command line that starts a coding agent in a new session (an empty
// command is the daemon's login shell). Five built-ins ship with the app; their ids are fixed and
// stay built-in whatever the user edits. JSON form {"id", "name", "command", "args"}, all four
// required. Plain value; any thread.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct AgentPreset {
    QString id;
    QString name;
    QString command;
    QStringList args;

    // "claude", "codex", "opencode", "gemini" and "shell", in this order.
    static const QList<AgentPreset>& builtIns();
    static std::optional<AgentPreset> builtIn(const QString& id);
    static bool isBuiltInID(const QString& id);
    bool isBuiltIn() const { return isBuiltInID(id); }

    QJsonObject toJson() const;
    static std::optional<AgentPreset> fromJson(const QJsonValue& value);

    friend bool operator==(const AgentPreset&, const AgentPreset&) = default;
};
