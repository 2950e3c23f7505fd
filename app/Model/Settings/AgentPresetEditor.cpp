/*
 * Turns the Agents settings pane's actions into preset store operations and keeps the pane's
 * selection as a bare optional id. Each edit takes a copy of the store's preset by id, changes the
 * copy and upserts it back, so the store stays the only holder of preset data. Because
 * `selected()` reads the store again on every call, a selected id whose preset has gone reads as
 * nothing. Deleting checks `canRemove` first. When the deleted preset was the default agent, it
 * moves the default in the app settings to the store's first preset and posts a message.
 */
#include "Model/Settings/AgentPresetEditor.hpp"

#include <QUuid>

#include "Model/Settings/AgentPresetStore.hpp"
#include "Model/Settings/AppSettings.hpp"

namespace {

// Each call gives a fresh random UUID, so `add` and `duplicate` get a new id every time. Braces
// are dropped and the letters are upper-cased.
QString newID() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

}  // namespace

AgentPresetEditor::AgentPresetEditor(AppSettings& settings, AgentPresetStore& store,
                                     QObject* parent)
    : QObject(parent), m_settings(settings), m_store(store) {}

// Comparing first keeps `selectionChanged` from firing when the same id, or nullopt twice, is
// selected again.
void AgentPresetEditor::select(const std::optional<QString>& id) {
    if (id == m_selectedID)
        return;
    m_selectedID = id;
    emit selectionChanged();
}

// Looks the preset up on every call rather than caching it, so edits that went through the store
// show at once; a selected id that is no longer in the store yields nullopt.
std::optional<AgentPreset> AgentPresetEditor::selected() const {
    return m_selectedID ? m_store.preset(*m_selectedID) : std::nullopt;
}

void AgentPresetEditor::selectFirstIfNone() {
    if (!m_selectedID)
        selectFirst();
}

// An empty store clears the selection with `select(nullopt)`; otherwise the first preset's id is
// selected. Either way the signal fires only if that differs from the current selection.
void AgentPresetEditor::selectFirst() {
    const auto& presets = m_store.presets();
    select(presets.isEmpty() ? std::nullopt : std::optional<QString>(presets.first().id));
}

// Two presets are required because the store's `remove` refuses to drop the last one; checking
// here tells the pane up front instead of the delete doing nothing.
bool AgentPresetEditor::canRemove() const {
    return selected().has_value() && m_store.presets().size() >= 2;
}

void AgentPresetEditor::add() {
    // The id is new, so `upsert` appends and the preset lands at the end of the list.
    AgentPreset preset{newID(), tr("New Agent"), QString(), {}};
    m_store.upsert(preset);
    select(preset.id);
}

void AgentPresetEditor::duplicate() {
    auto source = selected();
    if (!source)
        return;
    //: Name of a duplicated agent
    AgentPreset copy{newID(), tr("%1 Copy").arg(source->name), source->command, source->args};
    m_store.upsert(copy);
    select(copy.id);
}

// The preset is captured before removal so its id can still be compared with the default after the
// store drops it. Example: presets [a, b, c], default b, b selected. The store removes b, a is
// selected, the default becomes a, and the message names a.
void AgentPresetEditor::remove() {
    const auto removed = selected();
    if (!removed || !canRemove())
        return;
    m_store.remove(removed->id);
    selectFirst();
    // Returns early unless the removed preset was the default; the emptiness check guards
    // `first()`.
    if (m_settings.defaultAgentID() != removed->id || m_store.presets().isEmpty())
        return;
    const AgentPreset& first = m_store.presets().first();
    m_settings.setDefaultAgentID(first.id);
    m_message = tr("The default agent is now %1.").arg(first.name);
    emit messageChanged();
}

void AgentPresetEditor::restoreBuiltIns() {
    m_store.restoreBuiltIns();
    selectFirst();
}

// Works on the copy `preset()` returns by value. Nothing reaches the store until `upsert`, so a
// lambda answering false leaves both the store and its saved data untouched.
template <class Edit>
void AgentPresetEditor::edit(const QString& id, Edit&& change) {
    auto preset = m_store.preset(id);
    if (preset && change(*preset))
        m_store.upsert(*preset);
}

// `field` is a pointer to a QString member, so one method serves name and command alike, e.g.
// `text(id, &AgentPreset::name)`.
QString AgentPresetEditor::text(const QString& id, QString AgentPreset::*field) const {
    const auto preset = m_store.preset(id);
    return preset ? (*preset).*field : QString();
}

void AgentPresetEditor::setText(const QString& id, QString AgentPreset::*field,
                                const QString& text) {
    edit(id, [&](AgentPreset& preset) {
        preset.*field = text;
        return true;
    });
}

// `QList::value` returns a default QString for an out-of-range index, so a stale index reads as
// empty text.
QString AgentPresetEditor::argument(const QString& id, qsizetype index) const {
    const auto preset = m_store.preset(id);
    return preset ? preset->args.value(index) : QString();
}

void AgentPresetEditor::setArgument(const QString& id, qsizetype index, const QString& text) {
    // A preset with that id is written back even when the index is gone, as every edit is.
    edit(id, [&](AgentPreset& preset) {
        if (index >= 0 && index < preset.args.size())
            preset.args[index] = text;
        return true;
    });
}

void AgentPresetEditor::addArgument(const QString& id) {
    edit(id, [](AgentPreset& preset) {
        preset.args.append(QString());
        return true;
    });
}

// An out-of-range index answers false, so nothing is upserted or saved.
void AgentPresetEditor::removeArgument(const QString& id, qsizetype index) {
    edit(id, [&](AgentPreset& preset) {
        if (index < 0 || index >= preset.args.size())
            return false;
        preset.args.removeAt(index);
        return true;
    });
}

// Index 0 and indexes past the end are rejected. Example: args [x, y, z] with index 2 become [x,
// z, y].
void AgentPresetEditor::moveArgumentUp(const QString& id, qsizetype index) {
    edit(id, [&](AgentPreset& preset) {
        if (index < 1 || index >= preset.args.size())
            return false;
        preset.args.swapItemsAt(index, index - 1);
        return true;
    });
}
