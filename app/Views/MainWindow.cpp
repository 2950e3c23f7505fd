/*
 * Builds the main window as a splitter with the sidebar on the left and, on the right, a detail
 * column that shows either a placeholder label or one terminal pane for the selected session. The
 * window follows the model through signals. A change of selection, or of any host's session list,
 * reruns showSelection. A server-wizard mode opens a single ServerWizard, and a new-session
 * request opens, replaces or withdraws the NewSessionSheet. The sidebar gets the project and
 * finish-task sheets from a WindowSheets object the window owns.
 */
#include "Views/MainWindow.hpp"

#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

#include "App/FocusedSessionActions.hpp"
#include "App/SessionCommands.hpp"
#include "Model/AppModel.hpp"
#include "Views/DoctorView.hpp"
#include "Views/ServerWizard.hpp"
#include "Views/Sheets/FinishTaskSheet.hpp"
#include "Views/Sheets/NewSessionSheet.hpp"
#include "Views/Sheets/ProjectSheet.hpp"
#include "Views/Sidebar/SidebarSheets.hpp"
#include "Views/Sidebar/SidebarView.hpp"
#include "Views/TerminalPane.hpp"

namespace {

// The project and finish-task sheets, made for the sidebar that presents them.
class WindowSheets final : public SidebarSheets {
  public:
    // Holds the model by reference, so the model has to outlive this object and every sheet it
    // makes.
    explicit WindowSheets(AppModel& model) : m_model(model) {}

    // Each call makes a new dialog with the given parent, so Qt deletes it with that widget unless
    // it is deleted sooner.
    QDialog* projectSheet(const ProjectSheetMode& mode, QWidget* parent) override {
        return new ProjectSheet(m_model, mode, parent);
    }
    QDialog* finishTaskSheet(const FinishRequest& request, QWidget* parent) override {
        return new FinishTaskSheet(m_model, request, parent);
    }

  private:
    AppModel& m_model;
};

}  // namespace

MainWindow::MainWindow(AppModel& model, QWidget* parent)
    : QMainWindow(parent),
      m_model(model),
      m_focusedActions(new FocusedSessionActions(this)),
      m_sheets(std::make_unique<WindowSheets>(model)) {
    setWindowTitle(tr("Pivra"));
    setMinimumSize(820, 480);
    auto* split = new QSplitter(this);
    split->setChildrenCollapsible(false);
    // The first callback opens a DoctorView for the host that deletes itself on close. The second
    // only stores the request in the model. presentNewSession then shows the sheet when the model
    // signals, so a request from the sidebar goes the same way as one from anywhere else.
    m_sidebar = new SidebarView(
        model,
        [this](HostConnection* host) {
            auto* doctor = new DoctorView(*host, this);
            doctor->setAttribute(Qt::WA_DeleteOnClose);
            doctor->open();
        },
        [this](const NewSessionRequest& request) { m_model.setNewSessionRequest(request); }, split);
    m_sidebar->setSheets(m_sheets.get());
    m_sidebar->setMinimumWidth(220);
    m_sidebar->setMaximumWidth(320);
    // The label gets no parent here; adding it to the detail layout below gives it one.
    m_placeholder = new QLabel(tr("No session selected"));
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setAccessibleName(tr("No Session"));
    auto* detail = new QWidget(split);
    m_detail = new QVBoxLayout(detail);
    m_detail->setContentsMargins(0, 0, 0, 0);
    m_detail->addWidget(m_placeholder);
    split->addWidget(m_sidebar);
    split->addWidget(detail);
    // Index 1, the detail column, takes all extra width when the window grows. 252 + 848 = 1100
    // matches the width set by resize below.
    split->setStretchFactor(1, 1);
    split->setSizes({252, 848});
    setCentralWidget(split);
    resize(1100, 700);

    // The returned commands object is kept for commands(); it acts through the focused-actions hub
    // built in the initializer.
    m_commands = SessionCommands::install(*this, model, *m_focusedActions);
    connect(&m_model, &AppModel::selectionChanged, this, &MainWindow::showSelection);
    // A selection can name a session its host has not listed yet (a link opened at start).
    connect(&m_model, &AppModel::hostsChanged, this, &MainWindow::watchHosts);
    // Run once now for the hosts already present. Qt::UniqueConnection makes later runs skip hosts
    // that are already connected, so each hostsChanged only adds connections for new hosts.
    watchHosts();
    connect(&m_model, &AppModel::serverWizardChanged, this, &MainWindow::showServerWizard);
    connect(&m_model, &AppModel::newSessionRequestChanged, this, &MainWindow::presentNewSession);
    // Picks the pane or the placeholder for whatever the model has selected at start.
    showSelection();
}

MainWindow::~MainWindow() = default;

// Keeps at most one pane in the detail layout. With no selection the pane is deleted and the
// placeholder shown; delete on a null pointer does nothing, so this also works when no pane
// exists.
void MainWindow::showSelection() {
    const auto selected = m_model.selectedSession();
    if (!selected) {
        delete m_pane;
        m_placeholder->show();
        return;
    }
    HostConnection* host = selected->host;
    const QString id = selected->session.id;
    // The same id on the same host keeps the current pane, so a sessionsChanged from any host does
    // not rebuild it.
    if (m_pane && m_pane->sessionId() == id && m_paneHost == host)
        return;
    // The old pane lets go of its session before the new one subscribes.
    delete m_pane;
    m_placeholder->hide();
    // The pane has no parent until addWidget below puts it into the detail column.
    m_pane = new TerminalPane(*host, id, true);
    m_pane->followSettings(m_model.settings(), &m_model.keyboard());
    // The host is stored because ids are compared per host in the check above: the same id on
    // another host gets a new pane.
    m_paneHost = host;
    m_detail->addWidget(m_pane);
}

void MainWindow::watchHosts() {
    for (HostConnection* host : m_model.hosts())
        connect(host, &HostConnection::sessionsChanged, this, &MainWindow::showSelection,
                Qt::UniqueConnection);
}

// Opens a wizard only when the model holds a mode and none is already open. When the dialog
// finishes, the model's mode is cleared, which emits serverWizardChanged again and comes back here
// with no mode.
void MainWindow::showServerWizard() {
    const auto& mode = m_model.serverWizard();
    if (!mode || m_serverWizard)
        return;
    auto* wizard = new ServerWizard(m_model, *mode, this);
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    connect(wizard, &QDialog::finished, this, [this] { m_model.setServerWizard(std::nullopt); });
    m_serverWizard = wizard;
    wizard->open();
}

NewSessionSheet* MainWindow::newSessionSheet() const {
    // A closed sheet lingers until its deferred deletion; it no longer counts.
    return m_newSession && m_newSession->isVisible() ? m_newSession.data() : nullptr;
}

// Matches the sheet to the model's request by id. Example: a sheet for request A is shown and the
// model switches to B. A's sheet is disconnected, closed and deleted later, and then a sheet for B
// opens. If the request is withdrawn instead, the sheet is closed and nothing new opens.
void MainWindow::presentNewSession() {
    const auto& request = m_model.newSessionRequest();
    if (m_newSession && (!request || m_newSession->form().request().id != request->id)) {
        // The request was replaced or withdrawn: this sheet no longer answers it.
        m_newSession->disconnect(this);
        m_newSession->close();
        m_newSession->deleteLater();
    }
    // A sheet that was just closed still has its old id, so it does not stop a new sheet from
    // being made here.
    if (!request || (m_newSession && m_newSession->form().request().id == request->id))
        return;
    m_newSession = new NewSessionSheet(m_model, *request, this);
    m_newSession->setAttribute(Qt::WA_DeleteOnClose);
    // The id is copied into the handler. Finishing clears the model's request only while it is
    // still this one, so a sheet that closes after a newer request arrived leaves the newer
    // request alone.
    const QUuid id = request->id;
    connect(m_newSession, &QDialog::finished, this, [this, id] {
        if (m_model.newSessionRequest() && m_model.newSessionRequest()->id == id)
            m_model.setNewSessionRequest(std::nullopt);
    });
    m_newSession->open();
}
