// SidebarView: the confirmations, sheets and the failure alert that the menus and the delete
// command open, and the wrapper that runs actions waiting for a daemon.
#include <QDialog>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include "Platform/LogCategories.hpp"
#include "Views/Components/ActionFailure.hpp"
#include "Views/Icons/IconPickerSheet.hpp"
#include "Views/Sidebar/SidebarDialogs.hpp"
#include "Views/Sidebar/SidebarList.hpp"
#include "Views/Sidebar/SidebarSheets.hpp"
#include "Views/Sidebar/SidebarView.hpp"

// Runs an action and gives it a completion callback. Success shows nothing, and a failure shows
// its message in the alert. The QPointer keeps a completion that arrives after the sidebar is
// destroyed from touching it.
void SidebarView::perform(Action action) {
    QPointer<SidebarView> self(this);
    action([self](LinkStatus status) {
        if (self && !status.ok())
            self->showActionError(ActionFailure::message(status.error()));
    });
}

void SidebarView::showActionError(const QString& message) {
    // The text stays in m_actionError until the alert is closed, when the alert's callback resets
    // it.
    m_actionError = message;
    // A later failure replaces the text of one still shown.
    if (m_actionAlert) {
        m_actionAlert->setInformativeText(message);
        return;
    }
    m_actionAlert = SidebarDialogs::alert(window(), tr("Action failed"), message,
                                          [this] { m_actionError.reset(); });
}

void SidebarView::askStop(HostConnection* host, const SessionInfo& session) {
    // Records the session being asked about; the dialog's close callback clears it again.
    m_stopCandidate = HostSession{host, session};
    // A confirmed stop runs through perform, so its failure surfaces in the same alert.
    SidebarDialogs::confirmStop(
        window(), host, session, [this](Action action) { perform(std::move(action)); },
        [this] { m_stopCandidate.reset(); });
}

void SidebarView::askRemoveRunning(HostConnection* host, const SessionInfo& session) {
    m_removeRunning = HostSession{host, session};
    SidebarDialogs::confirmRemoveRunning(
        window(), m_model, host, session, [this](Action action) { perform(std::move(action)); },
        [this] { m_removeRunning.reset(); });
}

void SidebarView::askRemoveServer(HostConnection* host) {
    m_removeCandidate = host;
    // The id is copied now, so the Remove choice acts by id rather than through the connection
    // pointer.
    const QString id = host->host().id;
    SidebarDialogs::confirm(
        window(), tr("Remove %1?").arg(host->host().name),
        tr("Pivra disconnects and forgets this server. Sessions running on it keep running; add "
           "the server again to see them."),
        {{tr("Remove Server"), QMessageBox::DestructiveRole,
          [this, id] { m_model.removeHost(id); }}},
        [this] { m_removeCandidate.clear(); });
}

// Opens a dialog that deletes itself once finished and calls closed when it finishes.
// presentProjectSheet, presentFinish and presentIconPicker all show their sheets this way.
void SidebarView::present(QDialog* dialog, std::function<void()> closed) {
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, std::move(closed));
    // The keys go back to the sidebar the sheet came from, unless what the sheet did put them
    // somewhere else (a session it opened).
    const QPointer<QWidget> before = window()->focusWidget();
    connect(dialog, &QDialog::finished, this, [this, before] {
        // Deferred by one event-loop turn, so the check sees where focus settled after the dialog
        // went away.
        QTimer::singleShot(0, this, [this, before] {
            const QWidget* focus = window()->focusWidget();
            // The list takes the keys back when nothing has focus, when focus returned to the same
            // widget as before, when the focused widget is hidden, when it is the window itself,
            // or when it lies inside the sidebar. Any other widget keeps them.
            if (!focus || focus == before || !focus->isVisible() || focus == window() ||
                isAncestorOf(focus))
                m_list->setFocus(Qt::OtherFocusReason);
        });
    });
    dialog->open();
}

void SidebarView::presentProjectSheet(const ProjectSheetMode& mode) {
    // Without a sheet factory the request is only logged.
    if (!m_sheets) {
        qCInfo(lcModel) << "no project sheet to open for" << mode.id();
        return;
    }
    m_projectSheet = mode;
    QDialog* sheet = m_sheets->projectSheet(mode, window());
    const QString id = mode.id();
    present(sheet, [this, id] {
        // Only the sheet that set m_projectSheet clears it. If a newer sheet for another id has
        // replaced it, that state survives the old sheet's close.
        if (m_projectSheet && m_projectSheet->id() == id)
            m_projectSheet.reset();
    });
}

void SidebarView::presentFinish(const FinishRequest& request) {
    if (!m_sheets) {
        qCInfo(lcModel) << "no finish-task sheet to open for" << request.id();
        return;
    }
    m_finishing = request;
    QDialog* sheet = m_sheets->finishTaskSheet(request, window());
    const QString id = request.id();
    // Same id check as for project sheets: a newer finish request is not cleared by an older sheet
    // closing.
    present(sheet, [this, id] {
        if (m_finishing && m_finishing->id() == id)
            m_finishing.reset();
    });
}

void SidebarView::presentIconPicker(HostConnection* host, const SessionInfo& session) {
    m_choosingIcon = HostSession{host, session};
    // The picker is told the host's id and whether it is local; m_choosingIcon is cleared when it
    // finishes.
    present(IconPickerSheet::forSession(m_model, host->host().id, session, host->host().isLocal(),
                                        window()),
            [this] { m_choosingIcon.reset(); });
}
