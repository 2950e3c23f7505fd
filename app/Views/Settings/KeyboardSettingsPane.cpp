/*
 * Builds the Keyboard settings tab: one ShortcutField per ShortcutCommand grouped in sections, the
 * rows of the user's own shortcuts, and a restore button, all writing through a ShortcutEditor
 * over AppSettings. Recorded keys go through record, which first asks the user when a menu command
 * holds the combination, then through assign, which remembers the field so the editor's notice can
 * be placed under it. The settings' shortcutsChanged signal drives refresh. refresh updates the
 * custom rows in place when their ids match in order; otherwise it rebuilds them and reorders the
 * Tab chain. The notice is moved as a row under the keys last recorded, announced, and scrolled
 * into view.
 */
#include "Views/Settings/KeyboardSettingsPane.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "Design/Theme.hpp"
#include "Model/Settings/AppSettings.hpp"
#include "Views/Components/Announcement.hpp"
#include "Views/Components/Symbols.hpp"
#include "Views/Components/Tint.hpp"
#include "Views/Settings/SettingsForm.hpp"
#include "Views/Settings/ShortcutField.hpp"

namespace {

// One of the user's shortcuts: its name, the text it sends, its keys and its delete button. Each
// keystroke in a field is passed on at once; the row keeps nothing.
class CustomShortcutRow : public QWidget {
    // The row's strings are translated in the pane's context.
    Q_DECLARE_TR_FUNCTIONS(KeyboardSettingsPane)

  public:
    using Edit = std::function<void(CustomShortcut&)>;

    // `title` is the shortcut's name, or what stands for it while it has none.
    CustomShortcutRow(const CustomShortcut& shortcut, const QString& title,
                      const Keyboard* keyboard, QWidget* parent)
        : QWidget(parent), m_id(shortcut.id) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        m_name = new QLineEdit(this);
        m_name->setPlaceholderText(tr("Name"));
        m_name->setAccessibleName(tr("Name"));
        m_name->setFixedWidth(140);
        m_text = new QLineEdit(this);
        m_text->setPlaceholderText(tr("Text to send"));
        m_text->setAccessibleName(tr("Text to send"));
        m_text->setFont(Theme::technicalFont());
        m_field = new ShortcutField(title, keyboard, this);
        auto* remove = new QToolButton(this);
        remove->setAutoRaise(true);
        remove->setToolTip(tr("Delete Shortcut"));
        remove->setAccessibleName(tr("Delete Shortcut"));
        m_remove = remove;
        // Each edit travels as a function that changes one member, and the editor applies it to
        // the stored shortcut with this row's id. With no onChange set, the text goes nowhere.
        connect(m_name, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (onChange)
                onChange([text](CustomShortcut& s) { s.name = text; });
        });
        connect(m_text, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (onChange)
                onChange([text](CustomShortcut& s) { s.text = text; });
        });
        connect(remove, &QToolButton::clicked, this, [this] {
            if (onDelete)
                onDelete();
        });
        layout->addWidget(m_name);
        layout->addWidget(m_text, 1);
        layout->addWidget(m_field);
        layout->addWidget(remove);
        // The fields are filled after their signals are connected, but onChange and onDelete are
        // still empty during construction, so nothing emitted here reaches the editor.
        setShortcut(shortcut, title);
        refreshIcon();
    }

    const QUuid& id() const { return m_id; }
    ShortcutField* field() const { return m_field; }

    void setShortcut(const CustomShortcut& shortcut, const QString& title) {
        SettingsForm::showText(m_name, shortcut.name);
        m_field->setName(title);
        SettingsForm::showText(m_text, shortcut.text);
        // A custom shortcut has no default to go back to.
        m_field->setCombo(shortcut.combo, true);
    }

    void refreshIcon() {
        // The icon is drawn in the palette's red, so the pane calls this again when the palette
        // changes.
        m_remove->setIcon(Symbols::icon(QStringLiteral("trash"), Theme::red(palette())));
    }

    std::function<void(const Edit&)> onChange;
    std::function<void()> onDelete;

  private:
    // refreshCustomRows matches rows with stored shortcuts by this id.
    QUuid m_id;
    QLineEdit* m_name;
    QLineEdit* m_text;
    ShortcutField* m_field;
    QToolButton* m_remove;
};

}  // namespace

KeyboardSettingsPane::KeyboardSettingsPane(AppSettings& settings, const Keyboard* keyboard,
                                           QWidget* parent)
    : QWidget(parent), m_editor(settings), m_keyboard(keyboard) {
    setAccessibleName(tr("Keyboard Settings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new SettingsForm(this);
    m_form = form;
    layout->addWidget(form);
    buildCommands(*form);
    buildCustom(*form);
    buildRestore(*form);
    // The sections are built before the first refresh, because refresh reads a field for every
    // command from m_fields.
    connect(&settings, &AppSettings::shortcutsChanged, this, &KeyboardSettingsPane::refresh);
    connect(&m_editor, &ShortcutEditor::noticeChanged, this, &KeyboardSettingsPane::noticeChanged);
    refresh();
    refreshNotice();
}

KeyboardSettingsPane::~KeyboardSettingsPane() = default;

QMessageBox* KeyboardSettingsPane::restoreQuestion() const {
    return m_question;
}

void KeyboardSettingsPane::buildCommands(SettingsForm& form) {
    // Sized to ShortcutCommand::count and indexed by command.id().
    m_fields.fill(nullptr, ShortcutCommand::count);
    for (const ShortcutCommand::Group group : ShortcutCommand::allGroups()) {
        const QString footer =
            group == ShortcutCommand::Group::terminal
                ? tr("Sent to the program in the terminal. Shells like zsh and bash and agents "
                     "like "
                     "Claude Code understand them; AltGr stays free for typing characters like @ "
                     "and ~.")
                : QString();
        const auto section = form.addSection(ShortcutCommand::groupTitle(group), footer);
        // Each section scans all commands and keeps those of its own group, so within a section
        // the commands follow allCases order.
        for (const ShortcutCommand command : ShortcutCommand::allCases()) {
            if (command.group() != group)
                continue;
            auto* field = new ShortcutField(command.title(), m_keyboard, section.box);
            field->onChange = [this, field, command](const std::optional<KeyCombo>& combo) {
                record(field, combo, command);
            };
            // Going back to a default skips the menu-keys question that record asks.
            field->onReset = [this, command] { m_editor.useDefault(command); };
            section.rows->addRow(command.title(), field);
            m_fields[command.id()] = field;
        }
    }
}

void KeyboardSettingsPane::buildCustom(SettingsForm& form) {
    const auto section = form.addSection(
        tr("Your Shortcuts"),
        tr("Send text to the terminal. \\r is Return, \\e is Escape, \\t is Tab, \\n is a line "
           "feed and \\x1b any byte in hex. Example: git status\\r"));
    // The shortcut rows, and the notice while it is placed here, go into this vertical layout
    // inside a single form row.
    auto* rows = new QWidget(section.box);
    m_customRows = new QVBoxLayout(rows);
    m_customRows->setContentsMargins(0, 0, 0, 0);
    section.rows->addRow(rows);
    auto* add = new QPushButton(tr("Add Shortcut"), section.box);
    add->setAccessibleName(add->text());
    // The new row appears through shortcutsChanged and refresh, not here.
    connect(add, &QPushButton::clicked, this, [this] { m_editor.addCustom(); });
    SettingsForm::keepNaturalWidth(add);
    section.rows->addRow(add);
    m_addShortcut = add;
}

void KeyboardSettingsPane::buildRestore(SettingsForm& form) {
    const auto section = form.addSection(QString());
    auto* restore = new QPushButton(tr("Restore Defaults…"), section.box);
    restore->setAccessibleName(restore->text());
    connect(restore, &QPushButton::clicked, this, &KeyboardSettingsPane::askToRestore);
    SettingsForm::keepNaturalWidth(restore);
    section.rows->addRow(restore);
    m_restore = restore;
    // Placed under the keys the user recorded last (`placeNotice`).
    m_notice = SettingsForm::secondaryLabel(QString(), this);
    m_notice->setFont(Theme::metadataFont());
    m_notice->setObjectName(QStringLiteral("Shortcut notice"));
    m_notice->hide();
}

QMessageBox* KeyboardSettingsPane::menuKeysQuestion() const {
    // Returns a question only while it is visible. A hidden one still pointed to does not count.
    return m_menuQuestion && m_menuQuestion->isVisible() ? m_menuQuestion.data() : nullptr;
}

ShortcutField* KeyboardSettingsPane::field(ShortcutCommand command) const {
    // value returns null for an id outside the list.
    return m_fields.value(command.id());
}

ShortcutField* KeyboardSettingsPane::customField(qsizetype index) const {
    // Every entry of m_custom is made as a CustomShortcutRow in refreshCustomRows. An index out of
    // range gives null.
    const auto* row = static_cast<CustomShortcutRow*>(m_custom.value(index));
    return row ? row->field() : nullptr;
}

void KeyboardSettingsPane::refresh() {
    const ShortcutSettings& shortcuts = m_editor.shortcuts();
    for (const ShortcutCommand command : ShortcutCommand::allCases())
        m_fields[command.id()]->setCombo(shortcuts.combo(command), m_editor.isDefault(command));
    refreshCustomRows();
}

void KeyboardSettingsPane::refreshCustomRows() {
    const ShortcutSettings& shortcuts = m_editor.shortcuts();
    const QList<CustomShortcut>& custom = shortcuts.custom;
    // For example, stored shortcuts [A, B] with rows [A, B] are updated in place, which keeps
    // focus and typed text. Stored [A, B, C], or [B, A], rebuilds every row.
    bool same = custom.size() == m_custom.size();
    for (qsizetype i = 0; same && i < custom.size(); ++i)
        same = static_cast<CustomShortcutRow*>(m_custom[i])->id() == custom[i].id;
    if (same) {
        for (qsizetype i = 0; i < custom.size(); ++i)
            static_cast<CustomShortcutRow*>(m_custom[i])
                ->setShortcut(custom[i], shortcuts.title(custom[i].id));
        return;
    }
    // A row may be the one whose button asked for this: it goes once its signal has returned.
    for (QWidget* row : std::as_const(m_custom)) {
        m_customRows->removeWidget(row);
        // Hidden now, so the old row vanishes at once even though it is deleted later.
        row->hide();
        row->deleteLater();
    }
    m_custom.clear();
    for (const CustomShortcut& shortcut : custom) {
        auto* row = new CustomShortcutRow(shortcut, shortcuts.title(shortcut.id), m_keyboard,
                                          m_customRows->parentWidget());
        const QUuid id = shortcut.id;
        // The id is captured rather than the index, so an edit reaches its own shortcut after
        // other rows change.
        row->onChange = [this, id](const CustomShortcutRow::Edit& edit) {
            m_editor.editCustom(id, edit);
        };
        row->field()->onChange = [this, field = row->field(),
                                  id](const std::optional<KeyCombo>& combo) {
            record(field, combo, id);
        };
        // Deleting changes the settings and triggers a rebuild from inside this row's click, which
        // is why old rows are deleted later.
        row->onDelete = [this, id] { m_editor.removeCustom(id); };
        m_customRows->addWidget(row);
        m_custom.append(row);
    }
    orderCustomTabStops();
}

void KeyboardSettingsPane::orderCustomTabStops() {
    // New rows join the end of the focus chain; Tab reaches them where they are drawn, before
    // "Add Shortcut".
    if (!m_addShortcut || m_custom.isEmpty())
        return;
    // Walks back from "Add Shortcut" past any widget inside a row, to the last widget that comes
    // before the rows.
    QWidget* previous = m_addShortcut->previousInFocusChain();
    while (previous && previous != m_addShortcut &&
           std::any_of(m_custom.cbegin(), m_custom.cend(),
                       [previous](QWidget* row) { return row->isAncestorOf(previous); }))
        previous = previous->previousInFocusChain();
    for (QWidget* row : std::as_const(m_custom)) {
        for (QWidget* child : row->findChildren<QWidget*>()) {
            // Only children that take Tab focus join the chain, in the order findChildren returns
            // them.
            if (!(child->focusPolicy() & Qt::TabFocus))
                continue;
            QWidget::setTabOrder(previous, child);
            previous = child;
        }
    }
    QWidget::setTabOrder(previous, m_addShortcut);
    // The chain may have put the rows after "Restore Defaults…", which is drawn below them.
    if (m_restore)
        QWidget::setTabOrder(m_addShortcut, m_restore);
}

void KeyboardSettingsPane::record(ShortcutField* field, const std::optional<KeyCombo>& combo,
                                  const ShortcutSettings::Binding& target) {
    // Clearing the keys never asks, and keys that no menu holds are assigned at once.
    const auto menu = combo ? m_editor.menuHolding(*combo) : std::nullopt;
    if (!menu)
        return assign(field, combo, target);
    // The menu command would still win these keys everywhere, a terminal included: the user
    // says whether it keeps them.
    if (!(m_menuQuestion && m_menuQuestion->isVisible()))
        askAboutMenuKeys(field, *combo, target, *menu);
}

void KeyboardSettingsPane::askAboutMenuKeys(ShortcutField* field, const KeyCombo& combo,
                                            const ShortcutSettings::Binding& target,
                                            MenuKeys::Command menu) {
    const QString keys = combo.display();
    const QString command = MenuKeys::title(menu);
    auto* question =
        new QMessageBox(QMessageBox::Question, tr("%1 belongs to %2").arg(keys, command),
                        tr("%1 belongs to %2").arg(keys, command), QMessageBox::NoButton, this);
    question->setInformativeText(
        tr("Pressed in any window of Pivra, a terminal included, these keys run %1. Given to %2, "
           "they no longer do, and %1 stays in its menu.")
            .arg(command, m_editor.shortcuts().title(target)));
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->setWindowModality(Qt::WindowModal);
    QPushButton* keep =
        question->addButton(tr("Keep for %1").arg(command), QMessageBox::RejectRole);
    keep->setAccessibleName(keep->text());
    QPushButton* take = question->addButton(tr("Take the Keys"), QMessageBox::AcceptRole);
    take->setAccessibleName(take->text());
    // "Keep" is both the default and the Escape button, so Return or Escape leaves the menu its
    // keys and assigns nothing.
    question->setDefaultButton(keep);
    question->setEscapeButton(keep);
    connect(take, &QPushButton::clicked, this,
            [this, field = QPointer<ShortcutField>(field), combo, target] {
                assign(field, combo, target);
            });
    m_menuQuestion = question;
    // open shows the question without blocking; the answer arrives only through the "Take the
    // Keys" button's clicked signal.
    question->open();
}

void KeyboardSettingsPane::assign(ShortcutField* field, const std::optional<KeyCombo>& combo,
                                  const ShortcutSettings::Binding& target) {
    // The field is remembered before the editor assigns, so a notice raised for this assignment is
    // placed under it.
    m_noticeField = field;
    m_editor.assign(combo, target);
}

void KeyboardSettingsPane::noticeChanged() {
    // An absent notice counts as empty: it is neither moved nor announced, only refreshed.
    const QString notice = m_editor.notice().value_or(QString());
    if (!notice.isEmpty())
        placeNotice();
    refreshNotice();
    if (notice.isEmpty())
        return;
    // Nothing else tells a reader, whose focus stays on the keys just recorded.
    Announcement::say(this, notice);
    // Deferred by one turn of the event loop so the layout has placed the label before the form
    // scrolls to it, with a margin of 8 above and below.
    QTimer::singleShot(0, m_notice, [this] { m_form->ensureWidgetVisible(m_notice, 0, 8); });
}

void KeyboardSettingsPane::refreshNotice() {
    SettingsForm::setFooter(m_notice, m_editor.notice().value_or(QString()));
    // The orange is taken from the current palette, so changeEvent calls this again when the
    // palette changes.
    Tint::text(m_notice, [](const QPalette& palette) { return Theme::orange(palette); });
}

void KeyboardSettingsPane::placeNotice() {
    // Out of the row it was in last, then right under the keys the user recorded, where they
    // are looking: the pane may be scrolled far from its end.
    takeNotice();
    ShortcutField* field = m_noticeField;
    // The index of the custom row holding the field. It equals the number of rows when none holds
    // it: a command's field, or a field gone meanwhile.
    const qsizetype custom =
        std::find_if(m_custom.cbegin(), m_custom.cend(),
                     [field](QWidget* row) { return field && row->isAncestorOf(field); }) -
        m_custom.cbegin();
    if (custom < m_custom.size()) {
        // The notice goes right after that row in the vertical layout.
        m_customRows->insertWidget(m_customRows->indexOf(m_custom[custom]) + 1, m_notice);
        return;
    }
    // A command's field sits in its section's QFormLayout. getWidgetPosition leaves row at -1 when
    // the field isn't found there.
    auto* rows = field ? qobject_cast<QFormLayout*>(field->parentWidget()->layout()) : nullptr;
    int row = -1;
    QFormLayout::ItemRole role = QFormLayout::FieldRole;
    if (rows)
        rows->getWidgetPosition(field, &row, &role);
    if (row < 0) {  // a field gone meanwhile: under "Restore Defaults…"
        rows = qobject_cast<QFormLayout*>(m_restore->parentWidget()->layout());
        rows->getWidgetPosition(m_restore, &row, &role);
    }
    // The notice takes a full-width row below the found one.
    rows->insertRow(row + 1, m_notice);
    // The layout is remembered so takeNotice can take the row out again.
    m_noticeRows = rows;
}

void KeyboardSettingsPane::takeNotice() {
    if (m_noticeRows) {
        // takeRow removes the row without deleting the label. Only the layout items are deleted,
        // and the label stays with the pane.
        const QFormLayout::TakeRowResult taken = m_noticeRows->takeRow(m_notice);
        delete taken.labelItem;
        delete taken.fieldItem;
        m_noticeRows = nullptr;
    }
    // This does nothing when the notice isn't in the custom rows.
    m_customRows->removeWidget(m_notice);
}

void KeyboardSettingsPane::askToRestore() {
    // A second click while the question is open does nothing.
    if (m_question)
        return;
    m_question = SettingsForm::confirm(this, tr("Restore the default shortcuts?"),
                                       tr("Your own shortcuts stay."), tr("Restore Defaults"),
                                       [this] { m_editor.restoreDefaults(); });
}

void KeyboardSettingsPane::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // m_notice is null until buildRestore has run.
    if (event->type() == QEvent::PaletteChange && m_notice) {
        refreshNotice();
        for (QWidget* row : m_custom)
            static_cast<CustomShortcutRow*>(row)->refreshIcon();
    }
}
