/*
 * Builds the General settings tab as one SettingsForm with four sections: language, workspace,
 * attention and local model. Each control writes straight into AppSettings, or into the stored
 * language choice. Once every control exists, the constructor connects refresh to each AppSettings
 * change signal the pane shows and to the language model's availability, and connects fillAgents
 * to the preset store. The controls therefore follow changes made anywhere. refresh writes the
 * stored values back into every control. showEvent rechecks notification availability and asks the
 * language model to recheck its server each time the pane appears.
 */
#include "Views/Settings/GeneralSettingsPane.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "Model/AppModel.hpp"
#include "Model/Assessments/Summarizer.hpp"
#include "Views/Settings/SettingsForm.hpp"

namespace {

// A text field that writes its setting at every change.
QLineEdit* textField(const QString& name, QWidget* parent, AppSettings& settings,
                     void (AppSettings::*set)(const QString&)) {
    auto* field = new QLineEdit(parent);
    field->setAccessibleName(name);
    // The parent is the connection's context, so the connection ends when the parent widget is
    // destroyed. The settings are captured by reference and must outlive that widget.
    QObject::connect(field, &QLineEdit::textChanged, parent,
                     [&settings, set](const QString& text) { (settings.*set)(text); });
    return field;
}

}  // namespace

// m_language starts as the stored choice, not the running language. refresh compares it with the
// language at launch to decide whether the restart row shows.
GeneralSettingsPane::GeneralSettingsPane(AppModel& model, std::function<void()> relaunch,
                                         QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_relaunch(std::move(relaunch)),
      m_language(AppLanguage::chosen(model.defaults())) {
    setAccessibleName(tr("General Settings"));
    // An empty path from the dialog means the user cancelled and becomes nullopt. The Browse
    // button calls this member when it is clicked, so a replacement set after construction is the
    // one used.
    chooseFolder = [](QWidget* owner, const QString& start) -> std::optional<QString> {
        const QString folder = QFileDialog::getExistingDirectory(owner, QString(), start);
        return folder.isEmpty() ? std::nullopt : std::optional<QString>(folder);
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new SettingsForm(this);
    layout->addWidget(form);
    // The build order is the order of the sections from top to bottom. Every control must exist
    // before the connections and the refresh below, because refresh touches each of them.
    buildLanguage(*form);
    buildWorkspace(*form);
    buildAttention(*form);
    buildLocalModel(*form);

    AppSettings& settings = m_model.settings();
    // Each signal leads to a full refresh that rewrites every control, not only the one whose
    // setting changed.
    for (auto signal :
         {&AppSettings::appearanceChanged, &AppSettings::defaultAgentIDChanged,
          &AppSettings::defaultDirectoryChanged, &AppSettings::notifyWhenBlockedChanged,
          &AppSettings::notifyWhenDoneChanged, &AppSettings::summarizeNotificationsChanged,
          &AppSettings::dockBadgeEnabledChanged, &AppSettings::localModelAddressChanged,
          &AppSettings::localModelNameChanged})
        connect(&settings, signal, this, &GeneralSettingsPane::refresh);
    // A change to the presets refills the default-agent list, and fillAgents ends with its own
    // refresh.
    connect(&m_model.agentPresets(), &AgentPresetStore::presetsChanged, this,
            &GeneralSettingsPane::fillAgents);
    connect(&m_model.languageModel(), &LanguageModel::availabilityChanged, this,
            &GeneralSettingsPane::refresh);
    // The agent list is filled first so that refresh can select the stored default agent among its
    // items.
    fillAgents();
    refresh();
}

void GeneralSettingsPane::buildLanguage(SettingsForm& form) {
    const auto section = form.addSection(tr("Language"));
    m_languagePicker = new QComboBox(section.box);
    m_languagePicker->setAccessibleName(tr("Language"));
    for (AppLanguage::Choice choice : AppLanguage::allCases())
        m_languagePicker->addItem(AppLanguage::name(choice), AppLanguage::rawValue(choice));
    // Selects the item whose data is the raw value of the stored choice.
    SettingsForm::showChoice(m_languagePicker, AppLanguage::rawValue(m_language));
    // Only the user's picks store a language; showing the pane stores nothing.
    connect(m_languagePicker, &QComboBox::activated, this, [this](int index) {
        // Each item's data holds the raw value. A value fromRawValue can't read leaves both the
        // pane's choice and the stored language as they were.
        const auto choice = AppLanguage::fromRawValue(m_languagePicker->itemData(index).toString());
        if (!choice)
            return;
        m_language = *choice;
        AppLanguage::choose(m_model.defaults(), m_language);
        // Refreshing shows or hides the restart row: picking the language the app launched with
        // hides it again.
        refresh();
    });
    SettingsForm::keepNaturalWidth(m_languagePicker);
    section.rows->addRow(tr("Language"), m_languagePicker);

    // refresh shows this row only while the picked language differs from the language at launch.
    m_restartRow = new QWidget(section.box);
    auto* row = new QHBoxLayout(m_restartRow);
    row->setContentsMargins(0, 0, 0, 0);
    auto* note = SettingsForm::secondaryLabel(
        tr("Pivra switches the language when it restarts. Your sessions keep running."),
        m_restartRow);
    auto* restart = new QPushButton(tr("Restart Pivra"), m_restartRow);
    restart->setAccessibleName(restart->text());
    connect(restart, &QPushButton::clicked, this, [this] {
        // m_relaunch may be empty, and then the button does nothing.
        if (m_relaunch)
            m_relaunch();
    });
    row->addWidget(note, 1);
    row->addWidget(restart, 0, Qt::AlignVCenter);
    section.rows->addRow(m_restartRow);
}

void GeneralSettingsPane::buildWorkspace(SettingsForm& form) {
    const auto section = form.addSection(
        tr("Workspace"),
        tr("Defaults apply to new sessions. Remote servers use their own recent directories."));
    AppSettings& settings = m_model.settings();

    m_appearance = settingPicker<AppAppearance>(tr("Appearance"),
                                                {{tr("System"), AppAppearance::System},
                                                 {tr("Light"), AppAppearance::Light},
                                                 {tr("Dark"), AppAppearance::Dark}},
                                                section.box, settings, &AppSettings::setAppearance);
    section.rows->addRow(tr("Appearance"), m_appearance);

    m_defaultAgent = new QComboBox(section.box);
    m_defaultAgent->setAccessibleName(tr("Default agent"));
    // Only the user's picks write the setting. The item data is the preset id that fillAgents
    // stored with each name.
    connect(m_defaultAgent, &QComboBox::activated, this, [this, &settings](int index) {
        settings.setDefaultAgentID(m_defaultAgent->itemData(index).toString());
    });
    m_defaultAgent->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    SettingsForm::keepNaturalWidth(m_defaultAgent);
    section.rows->addRow(tr("Default agent"), m_defaultAgent);

    auto* folderRow = new QWidget(section.box);
    auto* row = new QHBoxLayout(folderRow);
    row->setContentsMargins(0, 0, 0, 0);
    m_directory = textField(tr("Default local directory"), folderRow, settings,
                            &AppSettings::setDefaultDirectory);
    auto* browse = new QPushButton(tr("Browse…"), folderRow);
    browse->setAccessibleName(browse->text());
    connect(browse, &QPushButton::clicked, this, [this, &settings] {
        if (!chooseFolder)
            return;
        // The dialog opens at the stored directory. A cancel changes nothing; a pick is stored,
        // and the setting's change signal refreshes the text field.
        if (const auto folder = chooseFolder(this, settings.defaultDirectory()))
            settings.setDefaultDirectory(*folder);
    });
    row->addWidget(m_directory, 1);
    row->addWidget(browse, 0, Qt::AlignVCenter);
    section.rows->addRow(tr("Default local directory"), folderRow);
}

void GeneralSettingsPane::buildAttention(SettingsForm& form) {
    const auto section = form.addSection(
        tr("Attention"),
        tr("Needs input and done are detected from the screen. A session counts as done after at "
           "least 3 seconds of work, until you open it. You aren't notified about the session "
           "you're looking at. The launcher count includes sessions on connected hosts only."));
    AppSettings& settings = m_model.settings();
    // refresh enables the summary toggle only while "done" notifications are on and the local
    // model is usable.
    m_notifyBlocked = settingToggle(tr("Notify when a session needs input"), section.box, settings,
                                    &AppSettings::setNotifyWhenBlocked);
    m_notifyDone = settingToggle(tr("Notify when a session is done"), section.box, settings,
                                 &AppSettings::setNotifyWhenDone);
    m_summarize = settingToggle(tr("Summarize the answer in the notification"), section.box,
                                settings, &AppSettings::setSummarizeNotifications);
    // refreshAuthorization fills this label, and it runs only when the pane is shown.
    m_authorization = new QLabel(section.box);
    m_authorization->setObjectName(QStringLiteral("Notification authorization"));
    m_badge = settingToggle(tr("Show count of sessions waiting for you on the launcher icon"),
                            section.box, settings, &AppSettings::setDockBadgeEnabled);
    section.rows->addRow(m_notifyBlocked);
    section.rows->addRow(m_notifyDone);
    section.rows->addRow(m_summarize);
    section.rows->addRow(tr("Notification authorization"), m_authorization);
    section.rows->addRow(m_badge);
}

void GeneralSettingsPane::buildLocalModel(SettingsForm& form) {
    const auto section = form.addSection(
        tr("Local Model"),
        tr("Summaries and assessments come from a model server on this computer that speaks the "
           "OpenAI-compatible API. Without a model name, Pivra uses the first model the server "
           "lists."));
    AppSettings& settings = m_model.settings();
    m_modelAddress =
        textField(tr("Server address"), section.box, settings, &AppSettings::setLocalModelAddress);
    m_modelAddress->setPlaceholderText(QString::fromLatin1(AppSettings::kDefaultLocalModelAddress));
    m_modelName = textField(tr("Model"), section.box, settings, &AppSettings::setLocalModelName);
    m_modelName->setPlaceholderText(tr("First model the server lists"));
    // Asking the server at every keystroke would be noise; an edit that ended asks once.
    for (QLineEdit* field : {m_modelAddress, m_modelName})
        SettingsForm::onEditEnded(field, this,
                                  [this] { m_model.languageModel().refreshAvailability(); });
    // refreshModelStatus fills this label, and refresh calls it each time.
    m_modelStatus = SettingsForm::secondaryLabel(QString(), section.box);
    m_modelStatus->setObjectName(QStringLiteral("Local model status"));
    section.rows->addRow(tr("Server address"), m_modelAddress);
    section.rows->addRow(tr("Model"), m_modelName);
    section.rows->addRow(m_modelStatus);
}

void GeneralSettingsPane::fillAgents() {
    // The blocker keeps clear and addItem from emitting the combo's signals while the items are
    // rebuilt. The refresh below selects the stored id again.
    const QSignalBlocker blocker(m_defaultAgent);
    m_defaultAgent->clear();
    for (const AgentPreset& preset : m_model.agentPresets().presets())
        m_defaultAgent->addItem(preset.name, preset.id);
    refresh();
}

void GeneralSettingsPane::refresh() {
    const AppSettings& settings = m_model.settings();
    // For example, if the app launched in one language and the user picked another, the row shows;
    // picking the first one again hides it.
    m_restartRow->setVisible(m_language != m_model.languageAtLaunch());
    SettingsForm::showChoice(m_appearance, rawValue(settings.appearance()));
    // An id that belongs to no preset shows no selection and stays stored.
    SettingsForm::showChoice(m_defaultAgent, settings.defaultAgentID());
    SettingsForm::showText(m_directory, settings.defaultDirectory());
    for (auto [box, on] : {std::pair{m_notifyBlocked, settings.notifyWhenBlocked()},
                           std::pair{m_notifyDone, settings.notifyWhenDone()},
                           std::pair{m_summarize, settings.summarizeNotifications()},
                           std::pair{m_badge, settings.dockBadgeEnabled()}}) {
        // The blocker keeps setChecked from emitting the box's signals while a stored value is
        // only being shown.
        const QSignalBlocker blocker(box);
        box->setChecked(on);
    }
    // A reason means the model can't be used. The summary toggle is then disabled, and its tooltip
    // shows the reason instead of the description.
    const auto reason = Summarizer::unavailableReason(m_model.languageModel());
    // With "done" notifications off, the toggle is disabled whatever the model's state.
    m_summarize->setEnabled(settings.notifyWhenDone() && !reason);
    m_summarize->setToolTip(reason.value_or(
        tr("Your local model sums up the agent's answer in one sentence, on this computer.")));
    SettingsForm::showText(m_modelAddress, settings.localModelAddress());
    SettingsForm::showText(m_modelName, settings.localModelName());
    refreshModelStatus();
}

void GeneralSettingsPane::refreshModelStatus() {
    const auto reason = Summarizer::unavailableReason(m_model.languageModel());
    // No reason means the model is usable.
    m_modelStatus->setText(reason.value_or(tr("The local model is ready.")));
}

void GeneralSettingsPane::refreshAuthorization() {
    const auto available = m_model.notifications().isAvailable();
    // Only an answer equal to false shows that there is no service; any other answer shows
    // "Allowed".
    m_authorization->setText(available == false ? tr("No notification service") : tr("Allowed"));
}

void GeneralSettingsPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refreshAuthorization();
    // Rechecked at every show. The status label follows through availabilityChanged, which the
    // constructor connected to refresh.
    m_model.languageModel().refreshAvailability();
}
