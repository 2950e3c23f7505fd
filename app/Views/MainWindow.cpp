#include "Views/MainWindow.hpp"

#include <QLabel>
#include <QSplitter>

#include "App/FocusedSessionActions.hpp"
#include "App/SessionCommands.hpp"
#include "Model/AppModel.hpp"
#include "Views/DoctorView.hpp"
#include "Views/ServerWizard.hpp"
#include "Views/Sidebar/SidebarView.hpp"

MainWindow::MainWindow(AppModel& model, QWidget* parent)
    : QMainWindow(parent), m_model(model), m_focusedActions(new FocusedSessionActions(this)) {
    setWindowTitle(tr("Pivra"));
    setMinimumSize(820, 480);
    auto* split = new QSplitter(this);
    split->setChildrenCollapsible(false);
    m_sidebar = new SidebarView(
        model,
        [this](HostConnection* host) {
            auto* doctor = new DoctorView(*host, this);
            doctor->setAttribute(Qt::WA_DeleteOnClose);
            doctor->open();
        },
        [this](const NewSessionRequest& request) { m_model.setNewSessionRequest(request); }, split);
    m_sidebar->setMinimumWidth(220);
    m_sidebar->setMaximumWidth(320);
    m_detail = new QLabel(split);
    m_detail->setAlignment(Qt::AlignCenter);
    m_detail->setAccessibleName(tr("Session"));
    split->addWidget(m_sidebar);
    split->addWidget(m_detail);
    split->setStretchFactor(1, 1);
    split->setSizes({252, 648});
    setCentralWidget(split);
    resize(900, 600);

    m_commands = SessionCommands::install(*this, model, *m_focusedActions);
    connect(&m_model, &AppModel::selectionChanged, this, &MainWindow::showSelection);
    connect(&m_model, &AppModel::serverWizardChanged, this, &MainWindow::showServerWizard);
    showSelection();
}

void MainWindow::showSelection() {
    const auto selected = m_model.selectedSession();
    m_detail->setText(selected ? selected->session.name : tr("No session selected"));
}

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
