// The grouped form the settings panes are laid out in: titled sections one below the other, each a
// group of labelled rows with an optional footer of secondary text under it, in a scroll area
// inset by 8 pixels, so a pane that outgrows the window scrolls instead of widening it.
//
// Secondary texts take the palette's placeholder colour through their foreground role, so they
// follow a change of appearance while the window is open. GUI thread.
#pragma once

#include <QComboBox>
#include <QList>
#include <QScrollArea>

#include <functional>
#include <initializer_list>
#include <utility>

#include "Model/Settings/AppSettings.hpp"

class QFormLayout;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QVBoxLayout;

class SettingsForm : public QScrollArea {
    Q_OBJECT

  public:
    struct Section {
        QGroupBox* box = nullptr;
        QFormLayout* rows = nullptr;
        QLabel* footer = nullptr;  // hidden while its text is empty
    };

    explicit SettingsForm(QWidget* parent = nullptr);

    // Appends a section; an empty title makes a group without a header.
    Section addSection(const QString& title, const QString& footer = QString());
    // Appends any widget between the sections.
    void addWidget(QWidget* widget);
    QWidget* content() const { return m_content; }

    // Wrapping text in the secondary colour.
    static QLabel* secondaryLabel(const QString& text, QWidget* parent);
    // Shows `text` in a footer, hiding it while the text is empty.
    static void setFooter(QLabel* footer, const QString& text);
    // Shows `text` in a field that writes its setting at every change; an equal text is left
    // alone, so the edit in progress keeps its cursor, and the text shown is not reported as a
    // change. The fields write on `QLineEdit::textChanged`, not only on typed edits: voice
    // control and screen readers set a field's text whole.
    static void showText(QLineEdit* field, const QString& text);
    // Calls `commit` when an edit of `field` ends (the keyboard leaves it, or Return), and when
    // its text is set whole while the keyboard is elsewhere, as voice control and screen readers
    // set it: no end of an edit follows that.
    static void onEditEnded(QLineEdit* field, QObject* context, std::function<void()> commit);
    // Selects the item whose data is `data` (none when no item has it) without reporting a pick.
    static void showChoice(QComboBox* box, const QVariant& data);
    // A control that keeps its natural width in a row that would stretch it.
    static void keepNaturalWidth(QWidget* control);
    // Asks `title` with `message` below it, window-modal over `parent`, offering `action` (which
    // runs `act`) and Cancel; Cancel is the default. The question deletes itself when answered.
    static QMessageBox* confirm(QWidget* parent, const QString& title, const QString& message,
                                const QString& action, std::function<void()> act);

    // Gives the label columns of all sections one width, so the controls line up (also when
    // shown; again after rows were added).
    void alignLabels();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QWidget* m_content;
    QVBoxLayout* m_layout;
    QList<QFormLayout*> m_sections;
};

// A picker of one of the settings' choices (each item a title and its value), at its natural
// width, that writes the setting with `set` when the user picks an item. Showing the stored value
// is the owner's (by the items' data, the values' raw texts).
template <class E>
QComboBox* settingPicker(const QString& name, std::initializer_list<std::pair<QString, E>> items,
                         QWidget* parent, AppSettings& settings, void (AppSettings::*set)(E)) {
    auto* box = new QComboBox(parent);
    box->setAccessibleName(name);
    for (const auto& [title, value] : items)
        box->addItem(title, rawValue(value));
    SettingsForm::keepNaturalWidth(box);
    QObject::connect(box, &QComboBox::activated, parent, [box, &settings, set](int index) {
        if (const auto value = enumFromRawValue<E>(box->itemData(index).toString()))
            (settings.*set)(*value);
    });
    return box;
}

// A toggle, named by its text, that writes its setting with `set` when the user flips it.
QCheckBox* settingToggle(const QString& text, QWidget* parent, AppSettings& settings,
                         void (AppSettings::*set)(bool));
