// The Keyboard tab of the settings window: every command that carries a shortcut, in the sections
// Terminal, Session, Navigation and View, each with its recorder (ShortcutField); the user's own
// shortcuts that type a text into the session terminal; and "Restore Defaults…", which asks first.
// A recorded combination that another command or shortcut held moves here, and a notice right
// under the recorded keys says where it was taken from (ShortcutEditor). The own keys of a menu
// command outside the list (Quit, Settings…) move only once the user answers that they should.
//
// Every change is stored at once. Rows follow the stored shortcuts as they change; a custom row's
// fields are kept while the user types in them. The settings must outlive the pane; the keyboard
// may be null (key characters then come from Qt's key codes). GUI thread.
#pragma once

#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include "Model/Settings/ShortcutEditor.hpp"

class AppSettings;
class Keyboard;
class QFormLayout;
class QLabel;
class QMessageBox;
class QPushButton;
class QVBoxLayout;
class SettingsForm;
class ShortcutField;

class KeyboardSettingsPane : public QWidget {
    Q_OBJECT

  public:
    KeyboardSettingsPane(AppSettings& settings, const Keyboard* keyboard,
                         QWidget* parent = nullptr);
    ~KeyboardSettingsPane() override;

    ShortcutEditor& editor() { return m_editor; }
    ShortcutField* field(ShortcutCommand command) const;
    // The field of the custom shortcut at `index` in the stored order, or null.
    ShortcutField* customField(qsizetype index) const;
    // The open restore question, or null.
    QMessageBox* restoreQuestion() const;
    // The open question whether a menu command keeps its keys, or null.
    QMessageBox* menuKeysQuestion() const;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void buildCommands(SettingsForm& form);
    void buildCustom(SettingsForm& form);
    void buildRestore(SettingsForm& form);
    void refresh();
    void refreshCustomRows();
    void orderCustomTabStops();
    // A combination recorded in `field` for `target`: given at once, or asked about first when a
    // menu command's own keys (Quit's, say).
    void record(ShortcutField* field, const std::optional<KeyCombo>& combo,
                const ShortcutSettings::Binding& target);
    void askAboutMenuKeys(ShortcutField* field, const KeyCombo& combo,
                          const ShortcutSettings::Binding& target, MenuKeys::Command menu);
    void assign(ShortcutField* field, const std::optional<KeyCombo>& combo,
                const ShortcutSettings::Binding& target);
    void noticeChanged();
    void refreshNotice();
    void placeNotice();
    // Out of the layout the notice is in (none at first).
    void takeNotice();
    void askToRestore();

    ShortcutEditor m_editor;
    const Keyboard* m_keyboard;
    SettingsForm* m_form = nullptr;
    QList<ShortcutField*> m_fields;  // by command id
    QVBoxLayout* m_customRows = nullptr;
    QList<QWidget*> m_custom;  // the rows, in the stored order
    QPushButton* m_addShortcut = nullptr;
    QPushButton* m_restore = nullptr;
    QLabel* m_notice = nullptr;
    // The field that gave the notice, and the form rows the notice is a row of (none while it
    // is in the custom rows, or nowhere yet).
    QPointer<ShortcutField> m_noticeField;
    QFormLayout* m_noticeRows = nullptr;
    QPointer<QMessageBox> m_question;
    QPointer<QMessageBox> m_menuQuestion;
};
