/*
 * Shows a host's sessions in a list beside a detail column in a horizontal splitter. refresh
 * rebuilds the list from the host's listed sessions each time sessionsChanged fires and keeps the
 * shown session selected. show replaces the single TerminalPane in the detail column. A selection
 * made by the user reaches show through currentItemChanged; refresh blocks that signal while it
 * rebuilds and calls show itself when needed.
 */
#include "Views/SessionBrowser.hpp"

#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Model/HostConnection.hpp"
#include "Views/TerminalPane.hpp"

SessionBrowser::SessionBrowser(HostConnection& host, QListWidget* list, QWidget* parent)
    : QSplitter(Qt::Horizontal, parent),
      m_host(host),
      m_list(list),
      m_placeholder(new QLabel(tr("No session selected"))) {
    m_list->setAccessibleName(tr("Sessions"));
    m_list->setMinimumWidth(160);
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setAccessibleName(tr("No Session"));
    m_placeholder->setFont(Theme::bodyFont());
    auto* detail = new QWidget;
    m_detail = new QVBoxLayout(detail);
    m_detail->setContentsMargins(0, 0, 0, 0);
    m_detail->addWidget(m_placeholder);
    addWidget(m_list);
    addWidget(detail);
    // Only the detail side stretches, so the list keeps its width when the splitter grows.
    setStretchFactor(1, 1);
    setSizes({220, 680});
    connect(&host, &HostConnection::sessionsChanged, this, &SessionBrowser::refresh);
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item)
            show(item->data(Qt::UserRole).toString());
    });
    refresh();
}

SessionBrowser* SessionBrowser::install(QMainWindow& window, QListWidget* list,
                                        HostConnection& host) {
    window.takeCentralWidget();
    auto* browser = new SessionBrowser(host, list);
    // setCentralWidget reparents the browser to the window, which then owns it.
    window.setCentralWidget(browser);
    return browser;
}

void SessionBrowser::refresh() {
    const QString current = m_pane ? m_pane->sessionId() : QString();
    // Without the blocker, clearing and refilling the list would emit currentItemChanged at each
    // step and open panes on the way.
    QSignalBlocker blocker(m_list);
    m_list->clear();
    QListWidgetItem* selected = nullptr;
    for (const SessionInfo& session : m_host.listedSessions()) {
        auto* item = new QListWidgetItem(session.name, m_list);
        item->setData(Qt::UserRole, session.id);
        item->setToolTip(session.cwd);
        if (session.id == current)
            selected = item;
    }
    // The first session is picked only when no pane is shown yet. If the shown session
    // disappeared, current is not empty, nothing gets selected and the old pane stays.
    if (!selected && m_list->count() > 0 && current.isEmpty())
        selected = m_list->item(0);
    if (selected)
        m_list->setCurrentItem(selected);
    blocker.unblock();
    // show runs only when the selection names a different session from the shown pane.
    if (selected && selected->data(Qt::UserRole).toString() != current)
        show(selected->data(Qt::UserRole).toString());
}

void SessionBrowser::show(const QString& sessionId) {
    if (m_pane && m_pane->sessionId() == sessionId)
        return;
    // The old pane lets go of its session before the new one subscribes.
    delete m_pane;
    m_placeholder->hide();
    m_pane = new TerminalPane(m_host, sessionId, true);
    m_detail->addWidget(m_pane);
}
