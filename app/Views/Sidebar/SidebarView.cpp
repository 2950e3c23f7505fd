// SidebarView: the list of rows, the footer, the selection and the delete command.
#include "Views/Sidebar/SidebarView.hpp"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "Model/Sidebar/SidebarTreeWatcher.hpp"
#include "Views/Components/MenuText.hpp"
#include "Views/Components/Tint.hpp"
#include "Views/Sidebar/EmptyHostRow.hpp"
#include "Views/Sidebar/HostHeader.hpp"
#include "Views/Sidebar/ProjectHeader.hpp"
#include "Views/Sidebar/RepoRow.hpp"
#include "Views/Sidebar/SessionRow.hpp"
#include "Views/Sidebar/SidebarList.hpp"
#include "Views/Sidebar/SidebarStyle.hpp"
#include "Views/Sidebar/TaskRow.hpp"
#include "Views/Usage/UsageSummary.hpp"

namespace {

using Kind = SidebarTree::Row::Kind;

}  // namespace

// The watcher and the list are made in the initialiser list so the callbacks and connections below
// can use them. The closing `rebuild` fills the list at once rather than waiting for the watcher's
// first change.
SidebarView::SidebarView(AppModel& model, OpenDiagnostics openDiagnostics, NewSession onNewSession,
                         QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_openDiagnostics(std::move(openDiagnostics)),
      m_onNewSession(std::move(onNewSession)),
      m_watcher(new SidebarTreeWatcher(model, this)),
      m_list(new SidebarList(this)) {
    setAccessibleName(tr("Sidebar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_list, 1);
    // `buildFooter` appends below the list through `layout()`, so this layout must be set before
    // it is called.
    buildFooter();

    // The list asks for rows by index; out-of-range indices such as -1 or `m_rows.size()` give
    // null rather than failing in `at`.
    m_list->rowAt = [this](int index) -> const SidebarTree::Row* {
        return index >= 0 && index < m_rows.size() ? &m_rows.at(index) : nullptr;
    };
    m_list->onDrop = [this](const QStringList& texts, const SidebarTree::DropTarget& target) {
        return SidebarTree::drop(m_model, texts, target);
    };
    connect(m_list, &SidebarList::deleteRequested, this, &SidebarView::deleteSelected);
    connect(m_list, &SidebarList::contextMenuRequested, this, &SidebarView::showContextMenu);
    connect(m_list, &SidebarList::rowChosen, this, &SidebarView::rowChosen);
    connect(m_list, &SidebarList::rowOpened, this, &SidebarView::rowOpened);
    // Only a click on a session row asks for its terminal; the selection itself comes through
    // `rowChosen`.
    connect(m_list, &SidebarList::rowClicked, this, [this](int index) {
        if (index >= 0 && index < m_rows.size() && m_rows.at(index).kind == Kind::Session)
            emit sessionOpened();
    });
    connect(m_watcher, &SidebarTreeWatcher::changed, this, &SidebarView::rebuild);
    // A selection made elsewhere in the app is reflected here without a rebuild.
    connect(&model, &AppModel::selectionChanged, this, &SidebarView::applySelectionFromModel);
    rebuild();
}

SidebarView::~SidebarView() = default;

void SidebarView::buildFooter() {
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    auto* usage = new UsageSummary(m_model, this);

    auto* addServer = new QPushButton(SidebarStyle::symbol("plus"), tr("Add Server…"), this);
    addServer->setFlat(true);
    addServer->setAccessibleName(tr("Add Server…"));
    addServer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addServer->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; }"));
    Tint::secondaryText(addServer);
    connect(addServer, &QPushButton::clicked, this,
            [this] { m_model.setServerWizard(ServerWizardMode::add()); });
    auto* newProject = new QToolButton(this);
    newProject->setAutoRaise(true);
    newProject->setIcon(SidebarStyle::symbol("folder.badge.plus"));
    newProject->setToolTip(tr("New Project"));
    newProject->setAccessibleName(tr("New Project"));
    connect(newProject, &QToolButton::clicked, this,
            [this] { presentProjectSheet(ProjectSheetMode::newProject()); });

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 12, 16, 12);
    buttons->addWidget(addServer, 1);
    buttons->addWidget(newProject);
    // The cast relies on the constructor having installed a `QVBoxLayout` before calling this.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addWidget(divider);
    layout->addWidget(usage);
    layout->addLayout(buttons);
}

// Each row widget gets its own copy of these callbacks; all but `openDoctor` capture `this` and
// act on the view and its model.
SidebarRowActions SidebarView::rowActions() {
    SidebarRowActions actions;
    actions.finish = [this](const FinishRequest& request) { presentFinish(request); };
    // A null host is ignored; otherwise the new session is asked for on that host only, with no
    // directory, project or task.
    actions.newSessionOn = [this](HostConnection* host) {
        if (host)
            newSession(host->host().id, std::nullopt, std::nullopt, false);
    };
    actions.setExpanded = [this](const QUuid& project, bool expanded) {
        m_model.projects().setExpanded(project, expanded);
    };
    actions.openDoctor = m_openDiagnostics;
    return actions;
}

SidebarRowWidget* SidebarView::makeRowWidget(const SidebarTree::Row& row) {
    switch (row.kind) {
        case Kind::ProjectHeader:
            return new ProjectHeader(rowActions());
        case Kind::DragHere:
            return new EmptyHostRow(EmptyHostRow::Kind::DragHere, rowActions());
        case Kind::HostHeader:
            return new HostHeader(rowActions());
        case Kind::Session:
            return new SessionRow(m_model, rowActions());
        case Kind::Repo:
            return new RepoRow;
        case Kind::Task:
            return new TaskRow(rowActions());
        case Kind::EmptyHost:
            return new EmptyHostRow(EmptyHostRow::Kind::EmptyHost, rowActions());
    }
    // Reached only for a kind value outside the cases listed; `RepoRow` is the one row made
    // without actions.
    return nullptr;
}

SidebarRowWidget* SidebarView::rowWidget(int index) const {
    return m_list->rowWidget(index);
}

bool SidebarView::hasFocusWithin() const {
    const QWidget* focus = window()->focusWidget();
    // Counts the window's focus widget, which is the view itself or one of its descendants.
    return focus && (focus == this || isAncestorOf(focus));
}

bool SidebarView::isBrowsing() const {
    return m_list->isEngaged();
}

void SidebarView::takeFocus() {
    m_list->setFocus(Qt::ShortcutFocusReason);
}

int SidebarView::indexOf(const QString& key) const {
    return int(m_keys.indexOf(key));
}

void SidebarView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Before the first rows exist there is nothing to recolour.
    if (event->type() != QEvent::PaletteChange || m_rows.isEmpty())
        return;
    // The rows take their colours when they are made: a new appearance makes them again, once the
    // palette has reached every widget. The keyboard stays on its row.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Queued so it runs after the palette has reached every child. Clearing `m_keys` and
            // `m_rows` makes every key look new to `rebuild`, so it makes a fresh widget for each
            // row, and the saved current index is put back afterwards.
            const int current = m_list->currentRow();
            m_keys.clear();
            m_rows.clear();
            m_list->setRowWidgets({});
            rebuild();
            m_list->restoreCurrentRow(current);
        },
        Qt::QueuedConnection);
}

// Reuses widgets by row key and calls `setRow` only where something changed. It compares against
// the previous `m_rows`, `m_keys` and `m_hosts`, which is why those are replaced only at the end.
void SidebarView::rebuild() {
    QList<SidebarTree::Row> rows = SidebarTree::build(m_model);
    QStringList keys;
    for (const SidebarTree::Row& row : rows)
        keys << row.key;
    // A renamed host shows in every row that names it.
    QList<Host> hosts;
    // Host values are compared as a whole, so a rename on any host forces every row to be shown
    // again.
    for (const HostConnection* host : m_model.hosts())
        hosts << host->host();
    const bool hostsChanged = hosts != m_hosts;
    m_hosts = hosts;

    // The widgets of rows that stay are kept; only new rows get new ones.
    QList<SidebarRowWidget*> widgets;
    QList<bool> fresh;
    // Identical keys mean the same rows in the same order, so the list keeps its widgets untouched
    // and none is fresh.
    if (keys != m_keys) {
        for (const SidebarTree::Row& row : rows) {
            const int old = int(m_keys.indexOf(row.key));
            SidebarRowWidget* widget = nullptr;
            // A widget is reused only for the same kind, since each kind has its own widget class.
            // For example, a key that was at index 3 and is now at 0 takes widget 3 to position 0,
            // whereas a key whose kind changed gets a new widget.
            if (old >= 0 && m_rows.at(old).kind == row.kind)
                widget = m_list->rowWidget(old);
            fresh << (widget == nullptr);
            widgets << (widget ? widget : makeRowWidget(row));
        }
        m_list->setRowWidgets(widgets);
    } else {
        fresh.fill(false, rows.size());
    }
    // Only rows that changed are shown again (host headers read their host's state too).
    for (int i = 0; i < rows.size(); ++i) {
        const SidebarTree::Row& row = rows.at(i);
        // A fresh widget has never been shown a row, so `old` stays -1 and it always gets
        // `setRow`.
        const int old = fresh.at(i) ? -1 : int(m_keys.indexOf(row.key));
        // Skipped only when the row existed, no host changed, it is not a host header and it
        // compares equal; host headers also read live host state that `Row` does not hold.
        if (old >= 0 && !hostsChanged && row.kind != Kind::HostHeader && m_rows.at(old) == row)
            continue;
        SidebarRowWidget* widget = m_list->rowWidget(i);
        widget->setRow(row);
        widget->setIndent(row.indent);
    }
    // Stored only now, because the loop above looked up old rows through the previous lists.
    m_rows = std::move(rows);
    m_keys = keys;
    // Indices may have moved, so the model's selection is mapped to its new row.
    applySelectionFromModel();
}

void SidebarView::applySelectionFromModel() {
    const auto& selection = m_model.selection();
    // Session rows are keyed "session:" followed by the selection's key; no selection, or no
    // matching row, gives -1.
    const int index = selection ? indexOf(QStringLiteral("session:") + selection->key()) : -1;
    m_list->showSelected(index);
}

void SidebarView::rowChosen(int index) {
    // Only session rows change the model's selection; choosing any other row leaves it alone.
    if (index >= 0 && index < m_rows.size() && m_rows.at(index).kind == Kind::Session)
        m_model.setSelection(m_rows.at(index).selection());
}

void SidebarView::rowOpened(int index) {
    if (index < 0 || index >= m_rows.size())
        return;
    const SidebarTree::Row& row = m_rows.at(index);
    if (row.kind == Kind::Session) {
        m_model.setSelection(row.selection());
        emit sessionOpened();
    } else if (row.kind == Kind::ProjectHeader && row.project) {
        // Opening a project header toggles its expansion from the state the row was built with.
        m_model.projects().setExpanded(row.project->id, !row.project->isExpanded);
    }
}

void SidebarView::showContextMenu(int index, const QPoint& globalPosition) {
    QMenu* menu = contextMenu(index);
    if (!menu)
        return;
    // `contextMenu` leaves ownership with the caller; the popup does not block, so the menu
    // deletes itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    MenuText::markMnemonics(menu);
    menu->popup(globalPosition);
}

void SidebarView::deleteSelected() {
    const auto selected = m_model.selectedSession();
    if (!selected)
        return;
    // The host is kept as a `QPointer` and the session as a copy, because the action may run after
    // the model has changed.
    QPointer<HostConnection> host = selected->host;
    const SessionInfo session = selected->session;
    // A session that has not exited is removed only after the confirmation.
    if (session.status != SessionStatus::Exited) {
        askRemoveRunning(host, session);
        return;
    }
    // Reported like the menu's removal: a failure shows in "Action failed".
    perform([this, host, session](AppModel::StatusCallback done) {
        if (!host)
            return done(LinkError::closed());
        m_model.removeSession(session, host, std::move(done));
    });
}
