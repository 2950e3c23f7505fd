/*
 * Provides the built-in preset list, lookups by id in it, and a preset's JSON form. builtIns
 * builds its list once as a function-local static, so builtIn and isBuiltInID always search the
 * same five entries; builtIn returns a copy of the match. fromJson accepts only an object whose
 * four members have the expected JSON types and whose args are all strings.
 */
#include "Model/Settings/AgentPreset.hpp"

#include <QJsonArray>

const QList<AgentPreset>& AgentPreset::builtIns() {
    static const QList<AgentPreset> presets{
        {QStringLiteral("claude"), QStringLiteral("Claude Code"), QStringLiteral("claude"), {}},
        {QStringLiteral("codex"), QStringLiteral("Codex"), QStringLiteral("codex"), {}},
        {QStringLiteral("opencode"), QStringLiteral("opencode"), QStringLiteral("opencode"), {}},
        {QStringLiteral("gemini"), QStringLiteral("Gemini CLI"), QStringLiteral("gemini"), {}},
        {QStringLiteral("shell"), QStringLiteral("Shell"), QString(), {}},
    };
    return presets;
}

std::optional<AgentPreset> AgentPreset::builtIn(const QString& id) {
    // A linear search; the first entry with the id wins, and the five ids are distinct.
    for (const auto& preset : builtIns())
        if (preset.id == id)
            return preset;
    return std::nullopt;
}

bool AgentPreset::isBuiltInID(const QString& id) {
    return builtIn(id).has_value();
}

QJsonObject AgentPreset::toJson() const {
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("command"), command},
                       {QStringLiteral("args"), QJsonArray::fromStringList(args)}};
}

std::optional<AgentPreset> AgentPreset::fromJson(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(QStringLiteral("id"));
    const QJsonValue name = object.value(QStringLiteral("name"));
    const QJsonValue command = object.value(QStringLiteral("command"));
    const QJsonValue args = object.value(QStringLiteral("args"));
    // A non-object value turns into an empty object, so every lookup above is undefined; the check
    // still rejects it.
    if (!value.isObject() || !id.isString() || !name.isString() || !command.isString() ||
        !args.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue& arg : args.toArray()) {
        // One non-string argument rejects the whole preset; it is not skipped.
        if (!arg.isString())
            return std::nullopt;
        list << arg.toString();
    }
    return AgentPreset{id.toString(), name.toString(), command.toString(), list};
}
