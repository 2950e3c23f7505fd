#include "Views/MainWindow.hpp"

#include <QHeaderView>
#include <QTimer>
#include <QTreeWidget>

#include "Model/AppModel.hpp"

namespace {

constexpr int kHostRole = Qt::UserRole;
constexpr int kSessionRole = Qt::UserRole + 1;

QString stateText(const HostConnection& host) {
    switch (host.state()) {
        case HostConnection::State::Disconnected:
            return MainWindow::tr("Disconnected");
        case HostConnection::State::Connecting:
            return MainWindow::tr("Connecting…");
        case HostConnection::State::Connected:
            return MainWindow::tr("Connected");
        case HostConnection::State::Failed:
            return host.failureMessage();
    }
    return QString();
}

QString statusText(SessionStatus status) {
    switch (status) {
        case SessionStatus::Starting:
            return MainWindow::tr("Starting");
        case SessionStatus::Working:
            return MainWindow::tr("Working");
        case SessionStatus::Blocked:
            return MainWindow::tr("Needs input");
        case SessionStatus::Idle:
            return MainWindow::tr("Idle");
        case SessionStatus::Exited:
            return MainWindow::tr("Exited");
    }
    return QString();
}

}  // namespace

MainWindow::MainWindow(AppModel& model, QWidget* parent) : QMainWindow(parent), m_model(model) {
    setWindowTitle(tr("Pivra"));
    setMinimumSize(820, 480);
    m_sessionList = new QTreeWidget(this);
    m_sessionList->setObjectName(QStringLiteral("sessionList"));
    m_sessionList->setAccessibleName(tr("Sessions"));
    m_sessionList->setColumnCount(3);
    m_sessionList->setHeaderLabels({tr("Session"), tr("Status"), tr("Folder")});
    m_sessionList->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_sessionList->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_sessionList->setRootIsDecorated(false);
    m_sessionList->setUniformRowHeights(true);
    setCentralWidget(m_sessionList);
    resize(900, 600);

    connect(m_sessionList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item && !item->data(0, kSessionRole).toString().isEmpty())
            m_model.setSelection(SessionSelection{item->data(0, kHostRole).toString(),
                                                  item->data(0, kSessionRole).toString()});
    });
    connect(&m_model, &AppModel::hostsChanged, this, [this] {
        watchHosts();
        scheduleRebuild();
    });
    connect(&m_model, &AppModel::selectionChanged, this, &MainWindow::scheduleRebuild);
    watchHosts();
    rebuild();
}

void MainWindow::watchHosts() {
    for (HostConnection* host : m_model.hosts()) {
        for (auto signal : {&HostConnection::stateChanged, &HostConnection::sessionsChanged,
                            &HostConnection::hostChanged})
            connect(host, signal, this, &MainWindow::scheduleRebuild, Qt::UniqueConnection);
    }
}

void MainWindow::scheduleRebuild() {
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, [this] {
        m_rebuildPending = false;
        rebuild();
    });
}

void MainWindow::rebuild() {
    const QSignalBlocker blocker(m_sessionList);
    m_sessionList->clear();
    const auto selection = m_model.selection();
    for (HostConnection* host : m_model.hosts()) {
        auto* hostItem = new QTreeWidgetItem(m_sessionList, {host->host().name, stateText(*host)});
        hostItem->setFirstColumnSpanned(false);
        QFont bold = hostItem->font(0);
        bold.setBold(true);
        hostItem->setFont(0, bold);
        hostItem->setFlags(Qt::ItemIsEnabled);
        hostItem->setData(0, Qt::AccessibleTextRole, host->host().name);
        for (const SessionInfo& session : host->listedSessions()) {
            auto* item = new QTreeWidgetItem(
                hostItem, {session.name, statusText(session.status), session.cwd});
            item->setData(0, kHostRole, host->host().id);
            item->setData(0, kSessionRole, session.id);
            item->setData(0, Qt::AccessibleTextRole, session.name);
            if (selection && selection->hostID == host->host().id &&
                selection->sessionID == session.id)
                m_sessionList->setCurrentItem(item);
        }
        hostItem->setExpanded(true);
    }
}
