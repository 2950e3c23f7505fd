/*
 * Keeps the preset list in memory, loaded once from the defaults store at construction and
 * rewritten whole as compact JSON after each upsert, remove or restore. Every change builds a new
 * list and hands it to `setPresets`, which emits `presetsChanged` only when the list differs, and
 * then saves. `resolve` matches a session to a preset by agent id first, then by command and
 * arguments. Failing both, it falls back to the shell preset when the program is a known shell.
 */
#include "Model/Settings/AgentPresetStore.hpp"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include "Platform/DefaultsStore.hpp"

namespace {

// Program names, compared with the file name of the session's command, that `resolve` maps to the
// shell preset.
const QStringList kShells{"zsh", "bash", "sh", "fish", "nu", "dash", "ksh", "tcsh", "pwsh"};

// All or nothing: a non-array document, or any element `fromJson` rejects, discards the whole list
// and the constructor falls back to the built-ins. An empty array decodes to an empty list.
std::optional<QList<AgentPreset>> decodePresets(const QByteArray& data) {
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isArray())
        return std::nullopt;
    QList<AgentPreset> presets;
    for (const QJsonValue& value : document.array()) {
        auto preset = AgentPreset::fromJson(value);
        if (!preset)
            return std::nullopt;
        presets << *preset;
    }
    return presets;
}

}  // namespace

AgentPresetStore::AgentPresetStore(DefaultsStore& defaults, QObject* parent)
    : QObject(parent), m_defaults(defaults) {
    const auto data = m_defaults.dataValue(QString::fromLatin1(kKey));
    const auto stored = data ? decodePresets(*data) : std::nullopt;
    // An empty stored list also falls back, so the store never starts with no presets.
    m_presets = stored && !stored->isEmpty() ? *stored : AgentPreset::builtIns();
}

void AgentPresetStore::setPresets(const QList<AgentPreset>& presets) {
    if (presets == m_presets)
        return;
    m_presets = presets;
    emit presetsChanged();
}

std::optional<AgentPreset> AgentPresetStore::preset(const QString& id) const {
    for (const auto& preset : m_presets)
        if (preset.id == id)
            return preset;
    return std::nullopt;
}

// Works on a copy so `setPresets` can compare old and new lists. `save` runs even when the preset
// was identical.
void AgentPresetStore::upsert(const AgentPreset& preset) {
    auto presets = m_presets;
    auto it = std::find_if(presets.begin(), presets.end(),
                           [&](const AgentPreset& p) { return p.id == preset.id; });
    if (it != presets.end())
        *it = preset;
    else
        presets << preset;
    setPresets(presets);
    save();
}

void AgentPresetStore::remove(const QString& id) {
    // Keeps at least one preset in the list. An unknown id removes nothing, and `setPresets` then
    // sees an equal list, but the list is still saved.
    if (m_presets.size() < 2)
        return;
    auto presets = m_presets;
    presets.removeIf([&](const AgentPreset& p) { return p.id == id; });
    setPresets(presets);
    save();
}

// Drops every preset `isBuiltIn()` reports true for and appends `builtIns()` after the rest, so
// edits made to those presets are discarded.
void AgentPresetStore::restoreBuiltIns() {
    QList<AgentPreset> presets;
    for (const auto& preset : m_presets)
        if (!preset.isBuiltIn())
            presets << preset;
    presets << AgentPreset::builtIns();
    setPresets(presets);
    save();
}

std::optional<AgentPreset> AgentPresetStore::resolve(const SessionInfo& session) const {
    if (session.agent) {
        if (auto found = preset(*session.agent))
            return found;
        if (auto builtIn = AgentPreset::builtIn(*session.agent))
            return builtIn;
    }
    // Last path component of the command, e.g. /usr/bin/zsh gives zsh, so a preset storing either
    // the full path or the bare name matches.
    const QString program = QFileInfo(session.command).fileName();
    QList<AgentPreset> candidates;
    for (const auto& preset : m_presets)
        if (!preset.command.isEmpty() &&
            (preset.command == session.command || preset.command == program))
            candidates << preset;
    // Among presets with a matching command, exact arguments win; otherwise the first in list
    // order is used.
    for (const auto& candidate : candidates)
        if (candidate.args == session.args)
            return candidate;
    if (!candidates.isEmpty())
        return candidates.first();
    // Prefers the user's own preset with id shell, then the built-in one.
    if (kShells.contains(program)) {
        if (auto shell = preset(QStringLiteral("shell")))
            return shell;
        return AgentPreset::builtIn(QStringLiteral("shell"));
    }
    return std::nullopt;
}

void AgentPresetStore::save() {
    QJsonArray array;
    for (const auto& preset : m_presets)
        array.append(preset.toJson());
    m_defaults.setData(QString::fromLatin1(kKey),
                       QJsonDocument(array).toJson(QJsonDocument::Compact));
}
