/*
 * Shows a NewSessionForm as a window-modal sheet. The form holds all the state and rules, and the
 * sheet only mirrors them. Each field edit goes to a form setter, and the form's changed signal
 * runs refresh, which rewrites every widget from the form. refresh blocks signals wherever writing
 * a field would echo back into the form. The fields sit in a FieldsScroll whose height hint
 * follows their layout, and fitHeight sizes the sheet to that hint, capped by the window below.
 * The form's setUp runs on first show, Start calls the form's start, and the form's started signal
 * accepts the sheet.
 */
#include "Views/Sessions/NewSessionSheet.hpp"
#include "Views/Components/Symbols.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "Design/Theme.hpp"
#include "Model/AppModel.hpp"
#include "Views/Components/BusyIndicator.hpp"
#include "Views/Components/MenuButton.hpp"
#include "Views/Components/SheetLook.hpp"
#include "Views/Components/SheetMessage.hpp"
#include "Views/Components/Tint.hpp"
#include "Views/Folders/FolderPicker.hpp"
#include "Views/Sessions/AgentPresetGrid.hpp"

namespace {

constexpr int kSheetWidth = 560;
constexpr int kLabelWidth = 72;
// 560 minus 48 of margins, 72 of labels and 12 of spacing leaves 428 pixels for the field column;
// recent folders are elided to 428 − 40 = 388.
constexpr int kContentWidth = kSheetWidth - 2 * 24 - kLabelWidth - 12;

// A path for display: on this computer the home folder reads "~".
QString abbreviatedPath(const QString& path, bool isLocal) {
    if (!isLocal)
        return path;
    const QString home = QDir::homePath();
    // The prefix test includes the slash, so with home "/home/u" the path "/home/u/src" reads
    // "~/src", while "/home/u2" is left as it is.
    if (path == home)
        return QStringLiteral("~");
    if (path.startsWith(home + QLatin1Char('/')))
        return QStringLiteral("~") + path.mid(home.size());
    return path;
}

// The sheet's fields, which scroll when the sheet would be taller than the window it opens over
// (a task's fields are taller than the main window at its smallest). Its height hint is all of
// them at the sheet's width, and follows them as rows come and go.
class FieldsScroll : public QScrollArea {
  public:
    FieldsScroll(QWidget* fields, int width, QWidget* parent)
        : QScrollArea(parent), m_width(width) {
        setWidgetResizable(true);
        // Not a stop of its own: Tab goes through the fields, which are brought into view.
        setFocusPolicy(Qt::NoFocus);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidget(fields);
        fields->installEventFilter(this);
    }

    QSize sizeHint() const override {
        // The area never makes the fields shorter than their own hints: neither does this.
        QSize hint = widget()->sizeHint().expandedTo(widget()->minimumSizeHint());
        // For a widget whose height depends on its width, the hint asks for the height at m_width,
        // so rows that wrap at that width are counted.
        if (widget()->hasHeightForWidth())
            hint.setHeight(std::max(hint.height(), widget()->heightForWidth(m_width)));
        return hint;
    }
    // The 120-pixel minimum lets the area get much shorter than its fields, which then scroll.
    QSize minimumSizeHint() const override { return {widget()->minimumSizeHint().width(), 120}; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A layout change inside the fields makes the area's own layout read sizeHint again. That
        // change then reaches the sheet as a LayoutRequest, which event hands to fitHeight.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }

  private:
    int m_width;
};

}  // namespace

NewSessionSheet::NewSessionSheet(AppModel& model, NewSessionRequest request, QWidget* parent,
                                 Options options)
    : QDialog(parent),
      m_form(new NewSessionForm(model, std::move(request), std::move(options.clock), this)),
      m_folders(std::move(options.chooseFolder)) {
    setObjectName(QStringLiteral("newSessionSheet"));
    // Window modality blocks input only to the parent window chain, not to the whole application.
    setWindowModality(Qt::WindowModal);
    setFixedWidth(kSheetWidth);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(buildHeader());
    // Stretch 1 puts the whole difference between the sheet's height and its needs on the
    // scrolling fields; the header and footer keep their size.
    root->addWidget(new FieldsScroll(buildFields(), kSheetWidth, this), 1);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    root->addWidget(divider);
    root->addWidget(buildFooter());

    connect(m_form, &NewSessionForm::changed, this, &NewSessionSheet::refresh);
    // A sheet left while it waited stays closed when the answer comes, and selects nothing.
    connect(this, &QDialog::rejected, m_form, &NewSessionForm::leave);
    connect(m_form, &NewSessionForm::started, this, [this] {
        if (isVisible())
            accept();
    });
    // The suggested branch carries today's date; a sheet left open past midnight moves on.
    auto* clockTick = new QTimer(this);
    // refresh runs once a minute; among other things it resets the branch placeholder from the
    // form's suggestedBranch.
    clockTick->setInterval(60 * 1000);
    connect(clockTick, &QTimer::timeout, this, &NewSessionSheet::refresh);
    clockTick->start();
    refresh();
    fitHeight();
}

bool NewSessionSheet::event(QEvent* event) {
    // The base class handles the event first, so the layout is updated before fitHeight reads the
    // size hints.
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::LayoutRequest)
        fitHeight();
    return handled;
}

void NewSessionSheet::fitHeight() {
    // As tall as the fields need, but no taller than the window below.
    const int needed = std::max(sizeHint().height(), minimumSizeHint().height());
    // The maximum height equals the need, so the sheet cannot be dragged taller than its content.
    setMaximumHeight(needed);
    int height = needed;
    if (const QWidget* below = parentWidget() ? parentWidget()->window() : nullptr)
        height = std::min(height, below->height());
    height = std::max(height, minimumSizeHint().height());
    // An unchanged height skips the resize, which would otherwise request another layout pass each
    // time.
    if (height == m_fittedHeight)
        return;
    m_fittedHeight = height;
    resize(kSheetWidth, height);
}

QWidget* NewSessionSheet::buildHeader() {
    auto* header = new QWidget(this);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(4);
    m_title = SheetLook::titleLabel(QString(), header);
    column->addWidget(m_title);
    column->addWidget(
        SheetLook::secondaryLabel(tr("Start an agent in a project directory."), header));
    return header;
}

QLabel* NewSessionSheet::rowLabel(const QString& text, int topOffset) {
    auto* label = new QLabel(text, m_fields);
    label->setFixedWidth(kLabelWidth);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The top offset lowers the label to line up with its field's text: 5 for line edits and combo
    // boxes, 7 for the agent grid, 0 for the check box.
    label->setContentsMargins(0, topOffset, 0, 0);
    Tint::text(label, Tint::secondary);
    return label;
}

void NewSessionSheet::addRow(QGridLayout* grid, const QString& label, QWidget* content,
                             int topOffset) {
    const int row = grid->rowCount();
    QLabel* title = rowLabel(label, topOffset);
    title->setBuddy(content);
    grid->addWidget(title, row, 0, Qt::AlignTop);
    grid->addWidget(content, row, 1);
    // The project label is found by its translated text, so refreshProjects can hide it together
    // with its row.
    if (label == tr("Project"))
        m_projectLabel = title;
}

QWidget* NewSessionSheet::buildFields() {
    m_fields = new QWidget(this);
    auto* grid = new QGridLayout(m_fields);
    grid->setContentsMargins(24, 0, 24, 24);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(16);
    grid->setColumnMinimumWidth(0, kLabelWidth);
    grid->setColumnStretch(1, 1);
    const int fieldOffset = 5;

    auto* server = new QWidget(m_fields);
    auto* serverRow = new QHBoxLayout(server);
    serverRow->setContentsMargins(0, 0, 0, 0);
    serverRow->setSpacing(8);
    m_server = new QComboBox(server);
    m_server->setAccessibleName(tr("Server"));
    m_server->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_notConnected = new SheetMessage(SheetMessage::Tone::Failure, server);
    m_notConnected->setFont(Theme::metadataFont());
    serverRow->addWidget(m_server);
    serverRow->addWidget(m_notConnected);
    serverRow->addStretch(1);
    addRow(grid, tr("Server"), server, fieldOffset);

    auto* agent = new QWidget(m_fields);
    auto* agentColumn = new QVBoxLayout(agent);
    agentColumn->setContentsMargins(0, 0, 0, 0);
    agentColumn->setSpacing(8);
    m_agents = new AgentPresetGrid(agent);
    m_otherAgents = new MenuButton(agent);
    m_otherAgents->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_otherAgents->setMenu(new QMenu(m_otherAgents));
    agentColumn->addWidget(m_agents);
    agentColumn->addWidget(m_otherAgents, 0, Qt::AlignLeft);
    addRow(grid, tr("Agent"), agent, 7);

    auto* directory = new QWidget(m_fields);
    auto* directoryColumn = new QVBoxLayout(directory);
    directoryColumn->setContentsMargins(0, 0, 0, 0);
    directoryColumn->setSpacing(2);
    auto* directoryRow = new QHBoxLayout;
    directoryRow->setSpacing(4);
    m_directory = new QLineEdit(directory);
    m_directory->setAccessibleName(tr("Directory"));
    m_directory->setFont(Theme::technicalFont());
    m_browse = new QPushButton(tr("Browse…"), directory);
    m_browse->setAccessibleName(tr("Browse…"));
    m_browse->setAutoDefault(false);
    directoryRow->addWidget(m_directory, 1);
    directoryRow->addWidget(m_browse);
    directoryColumn->addLayout(directoryRow);
    m_recents = new QWidget(directory);
    m_recentColumn = new QVBoxLayout(m_recents);
    m_recentColumn->setContentsMargins(0, 0, 0, 0);
    m_recentColumn->setSpacing(3);
    directoryColumn->addWidget(m_recents);
    addRow(grid, tr("Directory"), directory, fieldOffset);

    auto* task = new QWidget(m_fields);
    auto* taskColumn = new QVBoxLayout(task);
    taskColumn->setContentsMargins(0, 0, 0, 0);
    taskColumn->setSpacing(4);
    m_task = new QCheckBox(tr("Start a task: a new branch in a worktree of its own"), task);
    m_task->setAccessibleName(tr("Start a task"));
    taskColumn->addWidget(m_task);
    m_taskDetails = new QWidget(task);
    auto* details = new QVBoxLayout(m_taskDetails);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(4);
    m_branch = new QLineEdit(m_taskDetails);
    m_branch->setAccessibleName(tr("Task name"));
    m_branch->setFont(Theme::technicalFont());
    details->addWidget(m_branch);
    auto* help = SheetLook::secondaryLabel(
        tr("The task works in a folder of its own (in ~/.pivra/worktrees), so agents working in "
           "parallel don't get in each other's way. Use the name of a task you set aside to "
           "continue it. Finish the task in the sidebar to merge it or open a merge request."),
        m_taskDetails);
    help->setFont(Theme::metadataFont());
    details->addWidget(help);
    taskColumn->addWidget(m_taskDetails);
    addRow(grid, tr("Task"), task, 0);

    m_name = new QLineEdit(m_fields);
    m_name->setAccessibleName(tr("Name"));
    m_name->setPlaceholderText(tr("Uses the project folder name"));
    addRow(grid, tr("Name"), m_name, fieldOffset);

    m_project = new QComboBox(m_fields);
    m_project->setAccessibleName(tr("Project"));
    m_project->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* projectBox = new QWidget(m_fields);
    auto* projectRow = new QHBoxLayout(projectBox);
    projectRow->setContentsMargins(0, 0, 0, 0);
    projectRow->addWidget(m_project);
    projectRow->addStretch(1);
    addRow(grid, tr("Project"), projectBox, fieldOffset);

    m_error = new SheetMessage(SheetMessage::Tone::Warning, m_fields);
    m_error->setFont(Theme::metadataFont());
    m_error->textLabel()->setAccessibleName(tr("Error"));
    // The error goes in the field column, on a row of its own below the others.
    grid->addWidget(m_error, grid->rowCount(), 1);
    // Height the rows do not need goes below them.
    grid->setRowStretch(grid->rowCount(), 1);

    connect(m_server, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { m_form->setHostID(m_server->itemData(index).toString()); });
    connect(m_agents, &AgentPresetGrid::chosen, m_form, &NewSessionForm::setPresetID);
    connect(m_directory, &QLineEdit::textChanged, m_form, &NewSessionForm::setDirectory);
    connect(m_browse, &QPushButton::clicked, this, &NewSessionSheet::browse);
    // clicked rather than toggled, so only a user's click reaches the form; refresh also sets the
    // check under a blocker.
    connect(m_task, &QCheckBox::clicked, m_form, &NewSessionForm::setTaskChecked);
    connect(m_branch, &QLineEdit::textChanged, m_form, &NewSessionForm::setBranch);
    connect(m_name, &QLineEdit::textChanged, m_form, &NewSessionForm::setName);
    connect(m_project, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        const QString id = m_project->itemData(index).toString();
        // The "None" item carries an empty id, which becomes no project.
        m_form->chooseProject(id.isEmpty() ? std::nullopt : std::optional(QUuid(id)));
    });
    return m_fields;
}

QWidget* NewSessionSheet::buildFooter() {
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(8);
    row->addStretch(1);
    m_cancel = new QPushButton(tr("Cancel"), footer);
    m_cancel->setAccessibleName(tr("Cancel"));
    m_cancel->setAutoDefault(false);
    m_starting = new BusyIndicator(14, footer);
    m_start = new QPushButton(footer);
    // Start is the default button, so Return starts the session; the other buttons have
    // autoDefault off and so cannot take the default when focused.
    m_start->setDefault(true);
    row->addWidget(m_cancel);
    row->addWidget(m_starting);
    row->addWidget(m_start);
    connect(m_cancel, &QPushButton::clicked, this, &NewSessionSheet::reject);
    connect(m_start, &QPushButton::clicked, m_form, &NewSessionForm::start);
    return footer;
}

void NewSessionSheet::showEvent(QShowEvent* event) {
    // The form's setUp runs on the first show only; later shows do not repeat it.
    if (!m_setUp) {
        m_setUp = true;
        m_form->setUp();
        m_directory->setFocus();
    }
    QDialog::showEvent(event);
}

void NewSessionSheet::browse() {
    // The picker opens at the trimmed directory, and its answer goes to the form; the field then
    // follows through changed and refresh.
    m_folders.choose(this, m_form->host(), SessionNaming::trimmed(m_form->directory()),
                     [this](const QString& path) { m_form->setDirectory(path); });
}

void NewSessionSheet::refresh() {
    const bool taskMode = m_form->isTaskMode();
    const QString title = taskMode ? tr("New Task") : tr("New Session");
    m_title->setText(title);
    setWindowTitle(title);
    setAccessibleName(title);
    refreshHosts();
    refreshAgents();
    // The field is rewritten only when it differs from the form, so typing keeps its cursor, and
    // the blocker stops textChanged from echoing.
    if (m_directory->text() != m_form->directory()) {
        const QSignalBlocker blocker(m_directory);
        m_directory->setText(m_form->directory());
    }
    m_directory->setPlaceholderText(m_form->isLocal() ? tr("~/src/project") : tr("~/project"));
    refreshRecents();
    {
        const QSignalBlocker blocker(m_task);
        m_task->setChecked(taskMode);
    }
    m_taskDetails->setVisible(taskMode);
    m_branch->setPlaceholderText(m_form->suggestedBranch());
    if (m_name->text() != m_form->name()) {
        const QSignalBlocker blocker(m_name);
        m_name->setText(m_form->name());
    }
    refreshProjects();
    m_error->setMessage(m_form->error());
    // The fields are disabled while a start is under way, so the request cannot be edited.
    m_fields->setEnabled(!m_form->isStarting());
    refreshFooter();
    orderTabStops();
}

void NewSessionSheet::orderTabStops() {
    // Tiles and recent folders are made as the form changes, after the rest: Tab follows the
    // layout, top to bottom, not the order the widgets were made in.
    QList<QWidget*> order{m_server};
    for (QAbstractButton* tile : m_agents->tiles())
        order << tile;
    order << m_otherAgents << m_directory << m_browse;
    for (QPushButton* recent : std::as_const(m_recentButtons))
        order << recent;
    order << m_task << m_branch << m_name << m_project << m_cancel << m_start;
    // Each call links one widget to the next, making Tab walk the list from first to last.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

void NewSessionSheet::refreshHosts() {
    const QSignalBlocker blocker(m_server);
    // Rebuilt only when the hosts or their names changed, so an open menu is left alone.
    QStringList shown;
    for (int i = 0; i < m_server->count(); ++i)
        shown << m_server->itemData(i).toString() + QLatin1Char('\n') + m_server->itemText(i);
    QStringList wanted;
    const QList<HostConnection*> listed = m_form->hosts();
    for (HostConnection* host : listed)
        wanted << host->host().id + QLatin1Char('\n') + host->host().name;
    if (shown != wanted) {
        m_server->clear();
        for (HostConnection* host : listed) {
            const bool local = host->host().isLocal();
            m_server->addItem(Symbols::icon(local ? QStringLiteral("laptopcomputer")
                                                  : QStringLiteral("server.rack"),
                                            QPalette::ButtonText),
                              host->host().name, host->host().id);
        }
    }
    // findData returns −1 when the form's host is not listed, which leaves the combo box with no
    // current item.
    m_server->setCurrentIndex(m_server->findData(m_form->hostID()));
    m_notConnected->setMessage(m_form->showsNotConnected() ? std::optional(tr("Not connected"))
                                                           : std::nullopt);
}

void NewSessionSheet::refreshAgents() {
    QList<AgentPreset> builtIns;
    QList<AgentPreset> custom;
    for (const AgentPreset& preset : m_form->presets())
        (preset.isBuiltIn() ? builtIns : custom) << preset;
    m_agents->setPresets(builtIns);
    m_agents->setSelected(m_form->presetID());
    m_otherAgents->setVisible(!custom.isEmpty());
    QMenu* menu = m_otherAgents->menu();
    // The menu is refilled on every refresh, and clear deletes the actions it owns.
    menu->clear();
    QString chosenName;
    for (const AgentPreset& preset : custom) {
        QAction* action = menu->addAction(preset.name);
        connect(action, &QAction::triggered, m_form,
                [form = m_form, id = preset.id] { form->setPresetID(id); });
        if (preset.id == m_form->presetID())
            chosenName = preset.name;
    }
    // The button shows the chosen preset's name and the accent colour only when the chosen preset
    // is one of the custom ones.
    const bool customChosen = !chosenName.isEmpty();
    m_otherAgents->setText(customChosen ? chosenName : tr("Other agents"));
    m_otherAgents->setAccessibleName(m_otherAgents->text());
    Tint::clear(m_otherAgents);
    if (customChosen) {
        Tint::text(m_otherAgents, Tint::accent);
        m_otherAgents->setIcon(Symbols::icon(QStringLiteral("command"), QPalette::Link));
    } else {
        Tint::text(m_otherAgents,
                   [](const QPalette& palette) { return palette.color(QPalette::ButtonText); });
        m_otherAgents->setIcon(Symbols::icon(QStringLiteral("command"), QPalette::ButtonText));
    }
}

void NewSessionSheet::refreshRecents() {
    const auto recents = m_form->recents();
    // The key holds the directory, the host and each recent path; the directory is part of it
    // because it decides which button is marked current.
    QString key = m_form->directory() + QLatin1Char('\n') + m_form->hostID();
    for (const RecentDirectory& recent : recents)
        key += QLatin1Char('\n') + recent.path;
    if (key == m_shownRecents)
        return;
    m_shownRecents = key;
    for (QPushButton* button : m_recentButtons) {
        // Hidden at once, since deleteLater leaves the old buttons on screen until the event loop
        // deletes them.
        button->hide();
        button->deleteLater();
    }
    m_recentButtons.clear();
    const bool local = m_form->isLocal();
    for (const RecentDirectory& recent : recents) {
        const bool current = recent.path == m_form->directory();
        const auto colour = current ? Tint::Rule(Tint::accent) : Tint::Rule(Tint::secondary);
        const QString shown = abbreviatedPath(recent.path, local);
        auto* button = new QPushButton(m_recents);
        button->setFlat(true);
        button->setAutoDefault(false);
        button->setFont(Theme::metadataFont());
        button->setIcon(Symbols::icon(QStringLiteral("clock.arrow.circlepath"),
                                      current ? QPalette::Link : QPalette::PlaceholderText));
        button->setIconSize(QSize(12, 12));
        button->setText(
            button->fontMetrics().elidedText(shown, Qt::ElideMiddle, kContentWidth - 40));
        button->setAccessibleName(shown);
        button->setToolTip(recent.path);
        button->setStyleSheet(
            QStringLiteral("QPushButton { text-align: left; border: none; padding: 1px 0px; }"));
        Tint::text(button, colour);
        connect(button, &QPushButton::clicked, m_form,
                [form = m_form, path = recent.path] { form->setDirectory(path); });
        m_recentColumn->addWidget(button, 0, Qt::AlignLeft);
        m_recentButtons << button;
    }
    m_recents->setVisible(!recents.isEmpty());
}

void NewSessionSheet::refreshProjects() {
    const auto& projects = m_form->projects();
    QStringList wanted;
    for (const Project& project : projects)
        wanted << project.id.toString() + QLatin1Char('\n') + project.name;
    QStringList shown;
    // Items start at 2, after "None" and the separator. Converting through QUuid turns the
    // brace-less stored ids into the form with braces that project.id.toString() gives, so the two
    // lists compare equal.
    for (int i = 2; i < m_project->count(); ++i)
        shown << QUuid(m_project->itemData(i).toString()).toString() + QLatin1Char('\n') +
                     m_project->itemText(i);
    const QSignalBlocker blocker(m_project);
    // With no projects both lists are empty, so only the count test fills in "None" on the first
    // refresh.
    if (m_project->count() == 0 || shown != wanted) {
        m_project->clear();
        m_project->addItem(tr("None"), QString());
        m_project->insertSeparator(1);
        for (const Project& project : projects)
            m_project->addItem(Symbols::icon(QStringLiteral("folder"), QPalette::ButtonText),
                               project.name, project.id.toString(QUuid::WithoutBraces));
    }
    const auto chosen = m_form->projectID();
    const int index = chosen ? m_project->findData(chosen->toString(QUuid::WithoutBraces)) : 0;
    // A chosen project that is not in the list falls back to "None".
    m_project->setCurrentIndex(index < 0 ? 0 : index);
    const bool shows = !projects.isEmpty();
    // The combo box's parent is the row's box, so the whole row is hidden together with its label
    // when there are no projects.
    m_project->parentWidget()->setVisible(shows);
    if (m_projectLabel)
        m_projectLabel->setVisible(shows);
}

void NewSessionSheet::refreshFooter() {
    const bool starting = m_form->isStarting();
    // A start that waits on a daemon which does not answer must not hold the sheet: Cancel,
    // Escape and closing the window leave it, and the answer, should it come, is the form's.
    // A session that started leaves nothing to cancel.
    const QString cancel = m_form->hasStarted() ? tr("Close") : tr("Cancel");
    m_cancel->setText(cancel);
    m_cancel->setAccessibleName(cancel);
    m_starting->setVisible(starting);
    QString text = m_form->isTaskMode() ? tr("Start Task") : tr("Start Session");
    if (starting)
        text = tr("Starting…");
    m_start->setText(text);
    m_start->setAccessibleName(text);
    // Whether Start is enabled is decided by the form alone.
    m_start->setEnabled(m_form->canStart());
}
