// What the Agents settings do to the presets: which preset the editor shows, the notice left when
// deleting the default agent moved it, and every edit (add, duplicate, delete, restore the
// built-ins, a name, a command, one argument), each written to the preset store at once.
//
// The editor keeps no copy of a preset: every read and every edit looks the preset up in the store
// by id, so an id or an argument index that no longer exists reads as empty text and changes
// nothing. New presets get the upper-case text of a fresh UUID as their id. The store must outlive
// the editor, as must the settings. GUI thread.
#pragma once

#include <QObject>
#include <QString>

#include <optional>

#include "Model/Settings/AgentPreset.hpp"

class AgentPresetStore;
class AppSettings;

class AgentPresetEditor : public QObject {
    Q_OBJECT

  public:
    AgentPresetEditor(AppSettings& settings, AgentPresetStore& store, QObject* parent = nullptr);

    const std::optional<QString>& selectedID() const { return m_selectedID; }
    void select(const std::optional<QString>& id);
    // The store's preset with the selected id, if there is one.
    std::optional<AgentPreset> selected() const;
    // Selects the store's first preset while nothing is selected (the pane coming on screen).
    void selectFirstIfNone();
    // The last notice about the default agent; none until a deletion moved it.
    const std::optional<QString>& message() const { return m_message; }

    bool canRemove() const;
    bool canDuplicate() const { return selected().has_value(); }

    // Appends "New Agent" (translated) with no command and no arguments, and selects it.
    void add();
    // Appends "<name> Copy" with the selected preset's command and arguments, and selects it.
    void duplicate();
    // Deletes the selected preset (never the last one) and selects the first that remains; when it
    // was the default agent, the first that remains becomes the default, with a notice.
    void remove();
    // The store's own presets, then the five built-ins as shipped; selects the first.
    void restoreBuiltIns();

    // The text of the preset's `field` (name or command); empty for an unknown id.
    QString text(const QString& id, QString AgentPreset::*field) const;
    void setText(const QString& id, QString AgentPreset::*field, const QString& text);
    // The argument at `index`; empty for an unknown id or an index outside the list.
    QString argument(const QString& id, qsizetype index) const;
    void setArgument(const QString& id, qsizetype index, const QString& text);
    void addArgument(const QString& id);
    void removeArgument(const QString& id, qsizetype index);
    // Swaps the argument with the one before it; nothing for the first.
    void moveArgumentUp(const QString& id, qsizetype index);

  signals:
    void selectionChanged();
    void messageChanged();

  private:
    // Applies `edit` to a copy of the store's preset with `id` and writes it back; nothing when
    // there is no such preset or `edit` answers false (nothing to change).
    template <class Edit>
    void edit(const QString& id, Edit&& change);
    void selectFirst();

    AppSettings& m_settings;
    AgentPresetStore& m_store;
    std::optional<QString> m_selectedID;
    std::optional<QString> m_message;
};
