// The user's agent presets in their order, saved as one JSON array under "agentPresets.v1" after
// every change made through the store. A missing, unreadable or empty stored list reads as the
// built-ins (and is not written back). At least one preset always remains.
//
// Also recognises which preset a running session was started from: by the agent the daemon
// detected, else by its command (a preset with the same arguments first), else the shell preset
// for a common shell.
//
// Holds a reference to the defaults store, which must outlive it; GUI thread.
#pragma once

#include <QList>
#include <QObject>

#include "Connection/SessionRecords.hpp"
#include "Model/Settings/AgentPreset.hpp"

class DefaultsStore;

class AgentPresetStore : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* kKey = "agentPresets.v1";

    explicit AgentPresetStore(DefaultsStore& defaults, QObject* parent = nullptr);

    const QList<AgentPreset>& presets() const { return m_presets; }
    // Replaces the list without saving; an equal list changes nothing.
    void setPresets(const QList<AgentPreset>& presets);
    // The first preset with that id (the built-in table is not consulted).
    std::optional<AgentPreset> preset(const QString& id) const;
    // Replaces the preset with the same id in place, else appends it; saves.
    void upsert(const AgentPreset& preset);
    // Removes every preset with that id and saves; nothing while fewer than two presets exist.
    void remove(const QString& id);
    // The user's own presets in their order, then the five built-ins as shipped; saves.
    void restoreBuiltIns();
    std::optional<AgentPreset> resolve(const SessionInfo& session) const;

  signals:
    void presetsChanged();

  private:
    void save();

    DefaultsStore& m_defaults;
    QList<AgentPreset> m_presets;
};
