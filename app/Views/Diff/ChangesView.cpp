/*
 * A panel for a session's changed files: a header with the title, the base, line counts and Open
 * and Refresh buttons, above a stack that shows a busy bar, the file list split over one file's
 * patch, or an empty state. Its data comes from a DiffFeed taken per host and session; the view
 * polls it only while shown, reloads it when the session's status changes, and rebuilds list,
 * header and patch from diffChanged. The selected path is kept apart from the list's selection and
 * written back under m_syncing. As the content state changes, the keyboard focus is handed on and
 * the reason for an empty list is announced.
 */
#include "Views/Diff/ChangesView.hpp"

#include <QAccessible>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Model/Diff/PatchGrammars.hpp"
#include "Model/Hosts/HostConnection.hpp"
#include "Views/Components/Announcement.hpp"
#include "Views/Components/BusyToolButton.hpp"
#include "Views/Components/ElidedLabel.hpp"
#include "Views/Components/MenuText.hpp"
#include "Views/Diff/CheckingLabel.hpp"
#include "Views/Diff/DiffFileListModel.hpp"
#include "Views/Diff/DiffFileMenu.hpp"
#include "Views/Diff/DiffTheme.hpp"
#include "Views/Diff/DiffWorkspace.hpp"
#include "Views/Diff/EmptyStateView.hpp"
#include "Views/Diff/FileRow.hpp"
#include "Views/Diff/LineCounts.hpp"
#include "Views/Diff/PatchView.hpp"

namespace {

constexpr int kHeaderHeight = 44;
// Rows laid out per turn of the event loop.
constexpr int kListBatch = 500;

// Tells assistive tools that the list's current row has the focus, as the list does itself when
// the row changes while the list has the focus.
void tellCurrentRow(QListView* list) {
    // Nothing is sent unless the list has the keys, a current row exists and an assistive tool is
    // listening.
    if (!list->hasFocus() || !list->currentIndex().isValid() || !QAccessible::isActive())
        return;
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list);
    QAccessibleTableInterface* table = view ? view->tableInterface() : nullptr;
    QAccessibleInterface* row = table ? table->cellAt(list->currentIndex().row(), 0) : nullptr;
    if (!row)
        return;
    QAccessibleEvent focus(list, QAccessible::Focus);
    // The event names the row by its child index in the list's accessible interface.
    focus.setChild(view->indexOfChild(row));
    QAccessible::updateAccessibility(&focus);
}

// The list of changed files. Qt's list tells assistive tools that its current row has the focus
// whenever the row changes, also while the keys are elsewhere (a panel that fills as its session
// shows again, beside the terminal that has them): this one says so only while it has the keys.
class FileList final : public QListView {
  public:
    using QListView::QListView;

  protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        // Without the focus, QListView's own override is skipped, and with it the accessibility
        // focus event it raises.
        if (hasFocus())
            QListView::currentChanged(current, previous);
        else
            QAbstractItemView::currentChanged(current, previous);
    }
};

template <class Button = QToolButton>
Button* iconButton(const QString& text, QWidget* parent) {
    // Icons are set later by applyIcons; the tooltip doubles as the accessible name.
    auto* button = new Button(parent);
    button->setAutoRaise(true);
    button->setToolTip(text);
    button->setAccessibleName(text);
    button->setIconSize(QSize(16, 16));
    return button;
}

}  // namespace

ChangesView::ChangesView(HostConnection* host, const SessionInfo& session, QWidget* parent)
    : ChangesView(host, session, Services(), parent) {}

ChangesView::ChangesView(HostConnection* host, const SessionInfo& session, Services services,
                         QWidget* parent)
    : QWidget(parent), m_host(host), m_session(session), m_services(services) {
    // Each missing service falls back to a default; grammars made here are owned by the view, so
    // they live as long as it does.
    if (!m_services.clock)
        m_services.clock = &SleepClock::boot();
    if (!m_services.workspace)
        m_services.workspace = &DiffWorkspace::system();
    if (!m_services.grammars) {
        m_ownGrammars = std::make_unique<PatchGrammars>();
        m_services.grammars = m_ownGrammars.get();
    }
    // Taken before the header is built: makeHeader's CheckingLabel reads *m_feed.
    m_feed = DiffFeed::shared(m_host, m_session.id, *m_services.clock);
    setAccessibleName(tr("Changes"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeHeader());
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    layout->addWidget(divider);

    m_content = new QStackedWidget(this);
    auto* progressPage = new QWidget(m_content);
    auto* progressLayout = new QVBoxLayout(progressPage);
    m_progress = new QProgressBar(progressPage);
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedWidth(120);
    m_progress->setAccessibleName(tr("Loading"));
    progressLayout->addWidget(m_progress, 0, Qt::AlignCenter);
    m_empty = new EmptyStateView(m_content);
    // Page order matters: showContent picks the progress page by index 0.
    m_content->addWidget(progressPage);
    m_content->addWidget(makeFilesPage());
    m_content->addWidget(m_empty);
    layout->addWidget(m_content, 1);

    // Connected only after the header exists, since its handlers use m_refresh and m_checking.
    attachFeed();
    if (m_host) {
        connect(m_host, &HostConnection::sessionStatusChanged, this,
                [this](HostConnection*, const SessionInfo& s, auto) { statusChanged(s); });
    }
    applyIcons();
    // A feed that another view of the session filled already shows its diff at once.
    if (m_feed->diff())
        diffChanged();
    updateHeader();
    updateContent();
}

ChangesView::~ChangesView() = default;

void ChangesView::attachFeed() {
    connect(m_feed.get(), &DiffFeed::diffChanged, this, &ChangesView::diffChanged);
    connect(m_feed.get(), &DiffFeed::errorChanged, this, &ChangesView::updateContent);
    connect(m_feed.get(), &DiffFeed::loadingChanged, this, [this] {
        // Refresh is disabled while a load runs; if the panel itself held the keys, they can now
        // move on to Refresh or the list.
        m_refresh->setEnabled(!m_feed->loading());
        if (window()->focusWidget() == this && m_state != State::Loading)
            placeFocus();
    });
    // Pointed at the feed again on every attach, since setSession replaces the feed.
    m_checking->setFeed(*m_feed);
}

QWidget* ChangesView::makeHeader() {
    auto* header = new QWidget(this);
    header->setFixedHeight(kHeaderHeight);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new QLabel(tr("Changes"), header);
    title->setFont(Theme::sectionFont());
    m_subtitle = new ElidedLabel(Qt::ElideMiddle, header);
    m_subtitle->setFont(Theme::metadataFont());
    titles->addStretch(1);
    titles->addWidget(title);
    titles->addWidget(m_subtitle);
    titles->addStretch(1);
    row->addLayout(titles, 1);
    m_checking = new CheckingLabel(*m_feed, header);
    row->addWidget(m_checking);
    m_counts = new LineCounts(header);
    row->addWidget(m_counts);
    m_open = iconButton(tr("Open in Window"), header);
    // Disabled while each load runs, keeping a keyboard user's focus.
    m_refresh = iconButton<BusyToolButton>(tr("Refresh"), header);
    row->addWidget(m_open);
    row->addWidget(m_refresh);
    connect(m_open, &QToolButton::clicked, this, [this] {
        // Without a host the selection carries an empty host id.
        emit openWindowRequested(
            SessionSelection{m_host ? m_host->host().id : QString(), m_session.id});
    });
    connect(m_refresh, &QToolButton::clicked, this, &ChangesView::refresh);
    return header;
}

QWidget* ChangesView::makeFilesPage() {
    m_split = new QSplitter(Qt::Vertical, m_content);
    m_split->setChildrenCollapsible(false);
    m_list = new FileList(m_split);
    m_list->setAccessibleName(tr("Changed files"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMinimumHeight(80);
    m_list->setUniformItemSizes(false);
    // Rows differ in height, so each is measured: a diff of tens of thousands of files is laid
    // out a batch per turn of the event loop instead of all at once.
    m_list->setLayoutMode(QListView::Batched);
    m_list->setBatchSize(kListBatch);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_model = new DiffFileListModel(true, this);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new FileRow(true, m_list));
    m_patchArea = new QStackedWidget(m_split);
    m_patchArea->setMinimumHeight(120);
    m_patch = new PatchView(m_services.grammars, m_patchArea);
    m_selectFile = new QLabel(tr("Select a file"), m_patchArea);
    m_selectFile->setAlignment(Qt::AlignCenter);
    m_patchArea->addWidget(m_selectFile);
    m_patchArea->addWidget(m_patch);
    m_split->addWidget(m_list);
    m_split->addWidget(m_patchArea);
    m_split->setStretchFactor(1, 1);
    m_split->setSizes({180, 400});
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // Skips the writes syncListSelection makes itself, and note rows, which have no
                // file to select.
                if (m_syncing || !current.isValid() || current.data(FileRow::NoteRole).toBool())
                    return;
                select(current.data(FileRow::FileRole).value<DiffFile>().path);
            });
    connect(m_list, &QListView::activated, this, &ChangesView::openRow);
    connect(m_list, &QListView::customContextMenuRequested, this, &ChangesView::showRowMenu);
    return m_split;
}

void ChangesView::setSession(const SessionInfo& session) {
    // Both flags are taken before m_session is overwritten.
    const bool newID = session.id != m_session.id;
    const bool newStatus = session.status != m_session.status;
    m_session = session;
    if (newID) {
        // Polling carries over to the new feed only if it was running, that is, while the panel
        // was shown.
        const bool polling = bool(m_poll);
        m_poll.reset();
        // Drops every connection from the old feed to this view before the new one is attached.
        disconnect(m_feed.get(), nullptr, this, nullptr);
        m_feed = DiffFeed::shared(m_host, m_session.id, *m_services.clock);
        attachFeed();
        if (polling)
            m_poll = m_feed->run(m_host, m_session.id);
        // The new feed may already hold a diff; this shows it, or clears the header for none,
        // without waiting for a signal.
        diffChanged();
        updateContent();
    } else if (newStatus) {
        // A new status of the same session reloads the diff.
        m_feed->load(m_host, m_session.id);
    }
}

void ChangesView::statusChanged(const SessionInfo& session) {
    // The status may already have come through setSession; then no second load is started.
    if (session.id != m_session.id || session.status == m_session.status)
        return;
    m_session.status = session.status;
    m_feed->load(m_host, m_session.id);
}

void ChangesView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // m_poll holds the running poll only while the panel is shown; hideEvent resets it.
    if (!m_poll)
        m_poll = m_feed->run(m_host, m_session.id);
    // A diff that arrived while the panel was hidden may have left no valid selection.
    updateSelection();
}

void ChangesView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_poll.reset();
}

void ChangesView::changeEvent(QEvent* event) {
    // Skipped until the files page exists, since applyIcons uses m_selectFile.
    if (event->type() == QEvent::PaletteChange && m_selectFile)
        applyIcons();
    QWidget::changeEvent(event);
}

void ChangesView::applyIcons() {
    // The icons are made in a fixed colour, so they are built again on every palette change.
    const QColor color = palette().color(QPalette::WindowText);
    m_open->setIcon(DiffIcons::icon(DiffIcons::Symbol::Window, color));
    m_refresh->setIcon(DiffIcons::icon(DiffIcons::Symbol::Refresh, color));
    QPalette secondary = palette();
    secondary.setColor(QPalette::WindowText, DiffTheme::secondaryText(palette()));
    // The subtitle and the "Select a file" prompt get a copy of the palette with a faded
    // WindowText.
    m_subtitle->setPalette(secondary);
    m_selectFile->setPalette(secondary);
}

QStringList ChangesView::paths() const {
    QStringList result;
    if (m_feed->diff()) {
        for (const DiffFile& file : m_feed->diff()->files)
            result << file.path;
    }
    return result;
}

QString ChangesView::subtitle() const {
    if (!m_feed->diff())
        return QString();
    // A base of "HEAD" reads as "Uncommitted"; any other base as "Since <base>".
    return m_feed->diff()->base == u"HEAD" ? tr("Uncommitted")
                                           : tr("Since %1").arg(m_feed->diff()->base);
}

void ChangesView::diffChanged() {
    // An empty diff still replaces the model's rows; no diff leaves the old rows in place.
    if (const auto& diff = m_feed->diff())
        m_model->setDiff(diff->files, diff->truncated);
    updateHeader();
    updateContent();
    // The listed paths are compared in order; only a different list checks the selection again.
    if (m_feed->diff() && paths() != m_listedPaths) {
        m_listedPaths = paths();
        updateSelection();
    }
    // The patch is shown again on every diff, since the selected file's patch may have changed
    // while its path did not.
    showSelectedPatch();
    syncListSelection();
}

void ChangesView::updateHeader() {
    const auto& diff = m_feed->diff();
    m_subtitle->setFullText(subtitle());
    m_subtitle->setVisible(diff.has_value());
    // Totals over every file of the diff.
    qint64 additions = 0;
    qint64 deletions = 0;
    if (diff) {
        for (const DiffFile& file : diff->files) {
            additions += file.additions;
            deletions += file.deletions;
        }
    }
    m_counts->setCounts(additions, deletions);
    // The counts hide when there is no diff or it lists no files.
    m_counts->setVisible(diff && !diff->files.isEmpty());
    m_refresh->setEnabled(!m_feed->loading());
}

void ChangesView::updateContent() {
    const State before = m_state;
    // held: the keys were on the panel or on its list before the page switch.
    const QWidget* focus = window()->focusWidget();
    const bool held = focus == this || focus == m_list;
    showContent();
    // The panel holds the keyboard itself only until there is something to give it to; a list
    // that empties under the keyboard hands it on too, saying why.
    if (held && m_state != State::Loading) {
        placeFocus();
        // Announced only when the state changed, so a reload that leaves it as it was says
        // nothing.
        if (m_state != before)
            sayWhyNothingIsListed();
    }
}

void ChangesView::showContent() {
    const auto& diff = m_feed->diff();
    // A diff takes precedence over an error: the error page shows only while the feed has no diff.
    if (diff && !diff->files.isEmpty()) {
        m_state = State::Files;
        m_content->setCurrentWidget(m_split);
        return;
    }
    if (diff) {
        m_state = State::NoChanges;
        m_empty->setContent(DiffIcons::Symbol::CheckCircle, tr("No Changes"),
                            diff->base == u"HEAD"
                                ? tr("Nothing uncommitted.")
                                : tr("Nothing changed since %1.").arg(diff->base));
    } else if (m_feed->error()) {
        m_state = State::Failed;
        m_empty->setContent(DiffIcons::Symbol::Branch, tr("No Changes to Show"), *m_feed->error());
    } else {
        m_state = State::Loading;
        // Index 0 is the progress page added first.
        m_content->setCurrentIndex(0);
        return;
    }
    m_content->setCurrentWidget(m_empty);
}

void ChangesView::takeFocus() {
    placeFocus();
    sayWhyNothingIsListed();
}

void ChangesView::placeFocus() {
    if (m_state == State::Files) {
        // Already focused: nothing is moved or announced again.
        if (m_list->hasFocus())
            return;
        m_list->setFocus(Qt::OtherFocusReason);
        // Qt tells assistive tools that the list took the focus once its current row did: the
        // row comes again after it, so that the row is what a screen reader says last.
        QTimer::singleShot(0, m_list, [list = m_list] { tellCurrentRow(list); });
    } else if (m_state != State::Loading && m_refresh->isEnabled())
        m_refresh->setFocus(Qt::OtherFocusReason);
    else  // until Refresh takes a press again, or the first diff comes
        setFocus(Qt::OtherFocusReason);
}

void ChangesView::sayWhyNothingIsListed() {
    // Loading and Files say nothing.
    if (m_state == State::NoChanges || m_state == State::Failed)
        Announcement::say(this, m_empty->title() + QStringLiteral(". ") + m_empty->description());
}

void ChangesView::updateSelection() {
    if (!m_feed->diff())
        return;
    const QStringList current = paths();
    // A selection still listed is kept; otherwise the first file is chosen, or none when the diff
    // is empty.
    if (m_selection && current.contains(*m_selection))
        return;
    select(current.isEmpty() ? std::nullopt : std::optional<QString>(current.front()));
}

void ChangesView::select(const std::optional<QString>& path) {
    // The same path changes nothing and repaints nothing.
    if (m_selection == path)
        return;
    m_selection = path;
    showSelectedPatch();
    syncListSelection();
}

void ChangesView::showSelectedPatch() {
    const DiffFile* file = nullptr;
    if (m_feed->diff() && m_selection) {
        for (const DiffFile& f : m_feed->diff()->files) {
            // A linear search by path; the first matching file wins.
            if (f.path == *m_selection) {
                file = &f;
                break;
            }
        }
    }
    // A path no longer in the diff shows the prompt instead of a stale patch.
    if (!file) {
        m_patchArea->setCurrentWidget(m_selectFile);
        return;
    }
    m_patch->setFile(*file);
    m_patchArea->setCurrentWidget(m_patch);
}

bool ChangesView::showsPatch() const {
    return m_patchArea->currentWidget() == m_patch;
}

void ChangesView::syncListSelection() {
    // m_syncing keeps the currentChanged handler from taking this write for the user's choice of a
    // row.
    m_syncing = true;
    // A negative row, for a path the model does not list, clears the list's selection.
    const int row = m_selection ? m_model->rowOf(*m_selection) : -1;
    if (row < 0)
        m_list->selectionModel()->clear();
    else
        m_list->selectionModel()->setCurrentIndex(m_model->index(row),
                                                  QItemSelectionModel::ClearAndSelect);
    m_syncing = false;
}

void ChangesView::refresh() {
    m_feed->load(m_host, m_session.id);
}

void ChangesView::openRow(const QModelIndex& index) {
    // Opening needs a host that is local, a diff for its root, and a file row; a remote host or a
    // note row does nothing.
    if (!m_host || !m_host->host().isLocal() || !m_feed->diff() ||
        index.data(FileRow::NoteRole).toBool())
        return;
    const DiffFile file = index.data(FileRow::FileRole).value<DiffFile>();
    m_services.workspace->open(DiffFileMenu::joinedPath(m_feed->diff()->root, file.path));
}

void ChangesView::showRowMenu(const QPoint& pos) {
    const QModelIndex index = m_list->indexAt(pos);
    // No menu for a point between rows, for a note row, or before a diff exists.
    if (!index.isValid() || index.data(FileRow::NoteRole).toBool() || !m_feed->diff())
        return;
    const DiffFile file = index.data(FileRow::FileRole).value<DiffFile>();
    // The menu is told whether the host is local, along with the diff's root that the file's path
    // is relative to.
    DiffFileMenu menu(file, m_feed->diff()->root, m_host && m_host->host().isLocal(),
                      *m_services.workspace, this);
    MenuText::markMnemonics(&menu);
    // exec blocks until the menu closes; the menu lives on the stack and goes with this call.
    menu.exec(m_list->viewport()->mapToGlobal(pos));
}
