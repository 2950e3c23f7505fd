/*
 * Builds the agent preset settings page: a list of presets with add, delete and duplicate
 * controls, beside a form for the selected preset's name, command and arguments, with a button to
 * restore the built-ins. Every edit made here is handed to `m_editor`, which works over the store
 * and the settings; the widgets never keep state of their own. Whenever the store reports a change
 * or the editor's selection moves, the list is refilled and the form redrawn from the editor's
 * current state. The argument rows are made again only when another preset is selected or the
 * argument count changes; otherwise their texts are updated in place.
 */
#include "Views/Settings/AgentsSettingsPane.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Model/Settings/AgentPresetStore.hpp"
#include "Views/Components/AgentGlyph.hpp"
#include "Views/Components/Symbols.hpp"
#include "Views/Settings/SettingsForm.hpp"

namespace {

constexpr int kGlyphSize = 20;

// The button shows only an icon, which refreshIcons sets later, so the help text serves as both
// its tooltip and its accessible name.
QToolButton* symbolButton(const QString& help, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setToolTip(help);
    button->setAccessibleName(help);
    return button;
}

// Painted at the screen's device pixel ratio so the glyph stays sharp. At ratio 2 the pixmap holds
// 40×40 device pixels but reports 20×20, the size the list's icons use.
QIcon glyphIcon(const QString& presetID, bool dark, qreal ratio) {
    QPixmap pixmap(QSize(kGlyphSize, kGlyphSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    AgentGlyph::paint(painter, QRectF(0, 0, kGlyphSize, kGlyphSize), presetID, dark);
    return QIcon(pixmap);
}

// One argument of the selected preset: its field, "remove" and "move up" (the form's label names
// it). The row knows only its preset and index; the pane makes the rows again when the number of
// arguments changes.
class ArgumentRow : public QWidget {
    // Gives the row `tr` under the pane's translation context, so its strings are translated with
    // the pane's.
    Q_DECLARE_TR_FUNCTIONS(AgentsSettingsPane)

  public:
    ArgumentRow(AgentPresetEditor& editor, const QString& id, qsizetype index, QWidget* parent)
        : QWidget(parent) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        field = new QLineEdit(editor.argument(id, index), this);
        field->setAccessibleName(title(index));
        remove = symbolButton(tr("Remove argument %1").arg(index + 1), this);
        up = symbolButton(tr("Move argument up"), this);
        up->setAccessibleName(tr("Move argument %1 up").arg(index + 1));
        // The first argument has nowhere to move up to.
        up->setEnabled(index > 0);
        // Each handler captures the editor by reference and the id and index by value, so a row
        // stays tied to one position. That holds because refreshEditor rewrites the texts after a
        // move and makes the rows again when the count changes.
        connect(field, &QLineEdit::textChanged, this,
                [&editor, id, index](const QString& text) { editor.setArgument(id, index, text); });
        connect(remove, &QToolButton::clicked, this,
                [&editor, id, index] { editor.removeArgument(id, index); });
        connect(up, &QToolButton::clicked, this,
                [&editor, id, index] { editor.moveArgumentUp(id, index); });
        layout->addWidget(field, 1);
        layout->addWidget(remove);
        layout->addWidget(up);
    }

    // Numbers from 1 for index 0; the form label and the field's accessible name both use it, so
    // they agree.
    static QString title(qsizetype index) { return tr("Argument %1").arg(index + 1); }

    QLineEdit* field;
    QToolButton* remove;
    QToolButton* up;
};

}  // namespace

AgentsSettingsPane::AgentsSettingsPane(AppSettings& settings, AgentPresetStore& store,
                                       QWidget* parent)
    : QWidget(parent), m_store(store), m_editor(settings, store) {
    setAccessibleName(tr("Agents Settings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    auto* split = new QSplitter(Qt::Horizontal, this);
    // Neither the list nor the form can be dragged down to nothing.
    split->setChildrenCollapsible(false);
    split->addWidget(buildList());
    split->addWidget(buildEditor());
    split->setStretchFactor(1, 1);
    split->setSizes({220, 500});
    layout->addWidget(split);

    // A store change may rename, add or drop presets, and a selection change picks another. Either
    // way the list and the form are rebuilt from the editor.
    connect(&m_store, &AgentPresetStore::presetsChanged, this, [this] {
        fillList();
        refreshEditor();
    });
    connect(&m_editor, &AgentPresetEditor::selectionChanged, this, [this] {
        fillList();
        refreshEditor();
    });
    connect(&m_editor, &AgentPresetEditor::messageChanged, this, [this] {
        m_message->setText(m_editor.message().value_or(QString()));
        m_message->setVisible(m_editor.message().has_value());
    });
    // The first view is built here, before any signal arrives. refreshIcons gives the add and
    // remove buttons their first icons.
    fillList();
    refreshEditor();
    refreshIcons();
}

AgentsSettingsPane::~AgentsSettingsPane() = default;

// The confirmation askToRestore opened, if it is still set; while it is set, askToRestore opens no
// second one.
QMessageBox* AgentsSettingsPane::restoreQuestion() const {
    return m_question;
}

QWidget* AgentsSettingsPane::buildList() {
    auto* column = new QWidget(this);
    column->setMinimumWidth(200);
    column->setMaximumWidth(260);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_list = new QListWidget(column);
    m_list->setAccessibleName(tr("Agents"));
    m_list->setIconSize(QSize(kGlyphSize, kGlyphSize));
    // A null current item clears the editor's selection. fillList blocks this signal while it
    // clears and refills, so refilling does not send selections back to the editor.
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        m_editor.select(item ? std::optional<QString>(item->data(Qt::UserRole).toString())
                             : std::nullopt);
    });
    auto* divider = new QFrame(column);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 12, 12, 12);
    bar->setSpacing(12);
    m_add = symbolButton(tr("Add agent"), column);
    m_remove = symbolButton(tr("Delete selected agent"), column);
    m_duplicate = new QPushButton(tr("Duplicate"), column);
    m_duplicate->setAccessibleName(m_duplicate->text());
    connect(m_add, &QToolButton::clicked, this, [this] { m_editor.add(); });
    connect(m_remove, &QToolButton::clicked, this, [this] { m_editor.remove(); });
    connect(m_duplicate, &QPushButton::clicked, this, [this] { m_editor.duplicate(); });
    bar->addWidget(m_add);
    bar->addWidget(m_remove);
    bar->addStretch(1);
    bar->addWidget(m_duplicate);
    layout->addWidget(m_list, 1);
    layout->addWidget(divider);
    layout->addLayout(bar);
    return column;
}

QWidget* AgentsSettingsPane::buildEditor() {
    auto* form = new SettingsForm(this);
    const auto agent = form->addSection(tr("Agent"));
    m_agentSection = agent.box;
    m_agentFooter = agent.footer;
    m_name = new QLineEdit(agent.box);
    m_name->setAccessibleName(tr("Name"));
    m_command = new QLineEdit(agent.box);
    m_command->setAccessibleName(tr("Command"));
    // Text typed with no preset selected is dropped; refreshEditor hides this section then anyway.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_editor.selectedID())
            m_editor.setText(*m_editor.selectedID(), &AgentPreset::name, text);
    });
    connect(m_command, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_editor.selectedID())
            m_editor.setText(*m_editor.selectedID(), &AgentPreset::command, text);
    });
    agent.rows->addRow(tr("Name"), m_name);
    agent.rows->addRow(tr("Command"), m_command);

    const auto arguments = form->addSection(
        tr("Arguments"), tr("Each row is passed as exactly one argument, in the order shown. "
                            "Spaces do not require quotes."));
    m_argumentsSection = arguments.box;
    m_argumentsFooter = arguments.footer;
    m_argumentRows = arguments.rows;
    m_form = form;
    auto* addArgument = new QPushButton(tr("Add Argument"), arguments.box);
    addArgument->setAccessibleName(addArgument->text());
    // Focus goes to the last row so the new argument can be typed at once. That row is the new one
    // only if the editor's change has already rebuilt `m_arguments` by the time addArgument
    // returns.
    connect(addArgument, &QPushButton::clicked, this, [this] {
        if (!m_editor.selectedID())
            return;
        m_editor.addArgument(*m_editor.selectedID());
        if (!m_arguments.isEmpty())
            static_cast<ArgumentRow*>(m_arguments.last())->field->setFocus();
    });
    SettingsForm::keepNaturalWidth(addArgument);
    arguments.rows->addRow(addArgument);

    m_noSelection = SettingsForm::secondaryLabel(
        tr("Select an agent to edit its command and arguments."), form->content());
    form->addWidget(m_noSelection);

    const auto restore = form->addSection(
        QString(), tr("Changes apply to new sessions. At least one preset must remain. Restoring "
                      "resets the five built-ins and preserves custom agents."));
    auto* restoreButton = new QPushButton(tr("Restore Built-ins…"), restore.box);
    restoreButton->setAccessibleName(restoreButton->text());
    connect(restoreButton, &QPushButton::clicked, this, &AgentsSettingsPane::askToRestore);
    m_message = SettingsForm::secondaryLabel(QString(), restore.box);
    m_message->setFont(Theme::metadataFont());
    m_message->setObjectName(QStringLiteral("Default agent notice"));
    m_message->hide();
    SettingsForm::keepNaturalWidth(restoreButton);
    restore.rows->addRow(restoreButton);
    restore.rows->addRow(m_message);
    return form;
}

// Every item is remade from the store. The item whose id matches the editor's selection becomes
// current; if ids repeat, only the first match does, because currentItem is then no longer null.
void AgentsSettingsPane::fillList() {
    const QSignalBlocker blocker(m_list);
    const bool dark = Theme::isDark(palette());
    const qreal ratio = devicePixelRatioF();
    m_list->clear();
    for (const AgentPreset& preset : m_store.presets()) {
        auto* item =
            new QListWidgetItem(glyphIcon(preset.id, dark, ratio),
                                preset.name.isEmpty() ? tr("Untitled agent") : preset.name, m_list);
        // The preset id rides on the item, so a change of current item selects by id rather than
        // by row.
        item->setData(Qt::UserRole, preset.id);
        item->setToolTip(preset.command.isEmpty() ? tr("Daemon’s default shell") : preset.command);
        if (m_editor.selectedID() == preset.id && !m_list->currentItem())
            m_list->setCurrentItem(item);
    }
    m_remove->setEnabled(m_editor.canRemove());
    m_duplicate->setEnabled(m_editor.canDuplicate());
}

// With no selection only the hint shows and both footers are emptied. Otherwise the agent footer
// depends on whether the command is empty.
void AgentsSettingsPane::refreshEditor() {
    const auto preset = m_editor.selected();
    m_agentSection->setVisible(preset.has_value());
    m_argumentsSection->setVisible(preset.has_value());
    m_noSelection->setVisible(!preset);
    if (!preset) {
        SettingsForm::setFooter(m_agentFooter, QString());
        SettingsForm::setFooter(m_argumentsFooter, QString());
        return;
    }
    SettingsForm::setFooter(m_argumentsFooter,
                            tr("Each row is passed as exactly one argument, in the order shown. "
                               "Spaces do not require quotes."));
    SettingsForm::showText(m_name, preset->name);
    SettingsForm::showText(m_command, preset->command);
    SettingsForm::setFooter(m_agentFooter,
                            preset->command.isEmpty()
                                ? tr("An empty command starts the daemon’s default shell.")
                                : tr("Enter one executable name or path. Arguments are separate "
                                     "strings below; shell syntax is not parsed."));
    // Rows are made again when another preset is selected or the count changed. For example,
    // removing one of three arguments leaves 2, which differs from 3 rows. A reorder or an edit
    // keeps the count, so the existing rows just show the new texts.
    if (m_argumentsOf != preset->id || m_arguments.size() != preset->args.size()) {
        rebuildArguments(*preset);
        return;
    }
    for (qsizetype i = 0; i < m_arguments.size(); ++i)
        SettingsForm::showText(static_cast<ArgumentRow*>(m_arguments[i])->field, preset->args[i]);
}

void AgentsSettingsPane::rebuildArguments(const AgentPreset& preset) {
    // A row may be the one whose button asked for this: it goes once its signal has returned.
    for (qsizetype i = 0; i < m_arguments.size(); ++i) {
        // Always row 0: argument rows are inserted from index 0, ahead of the Add Argument row.
        // Taking row 0 once per argument therefore removes exactly them and leaves the button.
        const QFormLayout::TakeRowResult taken = m_argumentRows->takeRow(0);
        for (QLayoutItem* item : {taken.labelItem, taken.fieldItem}) {
            if (QWidget* widget = item ? item->widget() : nullptr) {
                // Hidden at once so the row vanishes now, though deletion waits for the event
                // loop.
                widget->hide();
                widget->deleteLater();
            }
            // Deleting the layout item does not delete its widget; deleteLater frees that.
            delete item;
        }
    }
    m_arguments.clear();
    m_argumentsOf = preset.id;
    for (qsizetype i = 0; i < preset.args.size(); ++i) {
        auto* row = new ArgumentRow(m_editor, preset.id, i, m_argumentsSection);
        // Inserted at position i, ahead of the Add Argument row, under the same title the field's
        // accessible name uses.
        m_argumentRows->insertRow(int(i), ArgumentRow::title(i), row);
        m_arguments.append(row);
    }
    // New labels can change the label column's width, and the new rows' buttons have no icons yet.
    m_form->alignLabels();
    refreshIcons();
}

// Icons are tinted from the palette, so they are made again on each palette change and for each
// new set of argument rows.
void AgentsSettingsPane::refreshIcons() {
    const QColor tint = palette().color(QPalette::ButtonText);
    m_add->setIcon(Symbols::icon(QStringLiteral("plus"), tint));
    m_remove->setIcon(Symbols::icon(QStringLiteral("minus"), tint));
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    for (QWidget* widget : std::as_const(m_arguments)) {
        auto* row = static_cast<ArgumentRow*>(widget);
        row->remove->setIcon(Symbols::icon(QStringLiteral("minus.circle"), secondary));
        row->up->setIcon(Symbols::icon(QStringLiteral("arrow.up"), secondary));
    }
}

// A second click while the question is still set does nothing.
void AgentsSettingsPane::askToRestore() {
    if (m_question)
        return;
    m_question =
        SettingsForm::confirm(this, tr("Restore the built-in agents?"),
                              tr("Edits to built-in names, commands, and arguments will be reset."),
                              tr("Restore Built-ins"), [this] { m_editor.restoreBuiltIns(); });
}

// Runs on every show, not just the first, after the base handling.
void AgentsSettingsPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_editor.selectFirstIfNone();
}

void AgentsSettingsPane::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The list check keeps this from running before buildList has made the widgets it touches. The
    // list is refilled as well because its glyphs are painted for a dark or light palette.
    if (event->type() == QEvent::PaletteChange && m_list) {
        refreshIcons();
        fillList();
    }
}
