/*
 * Builds the review screen for one session's changes. A tree of changed files sits on the left. On
 * the right, a stack of pages (loading, empty or failed, overview, select-a-file, or one FilePage)
 * sits above a feedback bar. A row of toolbar items is built apart, for a window to take.
 * ChangesBrowserModel holds the data; its signals drive updateToolbar, updateDetail and
 * syncTreeSelection, while the tree, the layout buttons and the pages write back into it or into
 * the AppModel. m_syncing marks stretches where this code moves the tree itself, so those moves
 * are not taken as user choices.
 */
#include "Views/Review/ChangesBrowser.hpp"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <functional>

#include "Design/Theme.hpp"
#include "Model/AppModel.hpp"
#include "Model/Diff/PatchGrammars.hpp"
#include "Model/Hosts/HostConnection.hpp"
#include "Model/Review/FileKind.hpp"
#include "Views/Assessments/AssessmentStrip.hpp"
#include "Views/Assessments/OverviewAssessment.hpp"
#include "Views/Components/BusyToolButton.hpp"
#include "Views/Components/ElidedLabel.hpp"
#include "Views/Components/MenuText.hpp"
#include "Views/Components/Symbols.hpp"
#include "Views/Diff/CheckingLabel.hpp"
#include "Views/Diff/DiffFileMenu.hpp"
#include "Views/Diff/DiffWorkspace.hpp"
#include "Views/Diff/EmptyStateView.hpp"
#include "Views/Diff/LineCounts.hpp"
#include "Views/Diff/PatchCanvas.hpp"
#include "Views/Diff/PatchView.hpp"
#include "Views/Review/ChangesTreeModel.hpp"
#include "Views/Review/ChangesTreeRow.hpp"
#include "Views/Review/FeedbackBar.hpp"
#include "Views/Review/FilePage.hpp"
#include "Views/Review/ImpactOverview.hpp"
#include "Views/Review/ReviewLook.hpp"
#include "Views/Review/WholeFileView.hpp"

namespace {

// Sidebar widths in pixels. The tree is held between the minimum and the maximum, and resizeEvent
// gives it at most the ideal width until the divider is dragged.
constexpr int kSidebarMinimum = 200;
constexpr int kSidebarIdeal = 280;
constexpr int kSidebarMaximum = 480;
// The width under which the pages would scroll sideways.
constexpr int kDetailComfort = 440;

// The symbol name is stored as a property so applyIcon can redraw the icon from it whenever the
// palette changes.
template <class Button = QToolButton>
Button* toolButton(const QString& text, const QString& symbol, QWidget* parent) {
    auto* button = new Button(parent);
    button->setAutoRaise(true);
    button->setToolTip(text);
    button->setAccessibleName(text);
    button->setIconSize(QSize(16, 16));
    button->setProperty("symbol", symbol);
    return button;
}

// The icon is drawn in the palette's button text colour.
void applyIcon(QToolButton* button, const QPalette& palette) {
    button->setIcon(
        Symbols::icon(button->property("symbol").toString(), palette.color(QPalette::ButtonText)));
}

// The sidebar's tree: Space flips the current file's viewed mark, and taking the focus never
// picks a row by itself (the view would choose the first row while none is current, when the
// selection is a path the tree does not hold).
class SidebarTree : public QTreeView {
  public:
    explicit SidebarTree(std::function<void()> toggle) : m_toggle(std::move(toggle)) {}

    bool isTakingFocus() const { return m_takingFocus; }

  protected:
    // Only an unmodified Space toggles; Space with any modifier goes on to QTreeView.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
            m_toggle();
            return;
        }
        QTreeView::keyPressEvent(event);
    }
    // m_takingFocus is true only during the base focusInEvent, while the view may set a current
    // row on its own; the currentChanged handler in makeSidebar ignores changes made then.
    void focusInEvent(QFocusEvent* event) override {
        m_takingFocus = true;
        QTreeView::focusInEvent(event);
        m_takingFocus = false;
    }

  private:
    std::function<void()> m_toggle;
    bool m_takingFocus = false;
};

}  // namespace

ChangesBrowser::ChangesBrowser(AppModel& model, HostConnection* host, const SessionInfo& session,
                               Services services, QWidget* parent)
    : QWidget(parent), m_model(model), m_services(services) {
    // Each service left null gets a default before the model is made, so later code dereferences
    // clock, workspace and grammars without checks.
    if (!m_services.clock)
        m_services.clock = &SleepClock::boot();
    if (!m_services.workspace)
        m_services.workspace = &DiffWorkspace::system();
    if (!m_services.grammars)
        m_services.grammars = &model.patchGrammars();
    // The browser model has to exist before makeToolbarItems and makeSidebar run, because both
    // read it.
    m_browser = std::make_unique<ChangesBrowserModel>(model.reviews(), model.feedback(), host,
                                                      session, *m_services.clock);
    setAccessibleName(tr("Changes Browser"));
    m_toolbarItems = makeToolbarItems();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    split->addWidget(makeSidebar());

    auto* detailColumn = new QWidget(split);
    auto* column = new QVBoxLayout(detailColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_detailStack = new QStackedWidget(detailColumn);
    m_loading = new QWidget(m_detailStack);
    auto* loading = new QVBoxLayout(m_loading);
    auto* progress = new QProgressBar(m_loading);
    // A range of 0 to 0 makes the bar a busy indicator with no progress value.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedWidth(120);
    progress->setAccessibleName(tr("Loading"));
    loading->addWidget(progress, 0, Qt::AlignCenter);
    m_empty = new EmptyStateView(m_detailStack);
    m_overview =
        new ImpactOverview([this](const QString& path) { m_browser->select(path); }, m_detailStack);
    m_selectFile = ReviewLook::label(tr("Select a file"), Theme::bodyFont(),
                                     ReviewLook::Tone::Secondary, m_detailStack);
    m_selectFile->setAlignment(Qt::AlignCenter);
    // No FilePage is listed here: updatePage adds each page to the stack when it makes one.
    for (QWidget* page : {m_loading, static_cast<QWidget*>(m_empty),
                          static_cast<QWidget*>(m_overview), static_cast<QWidget*>(m_selectFile)})
        m_detailStack->addWidget(page);
    column->addWidget(m_detailStack, 1);
    // Picking a path in the feedback bar selects it in the browser model, which then moves the
    // tree and the detail page through selectionChanged.
    m_feedback = new FeedbackBar(
        model.feedback(), host, session, m_browser->sessionKey(),
        [this](const QString& path) { m_browser->select(path); }, *m_services.clock, detailColumn);
    // After a send the keyboard goes back to the diff under review, else to the files.
    m_feedback->setFocusAfterSend([this]() -> QWidget* {
        if (m_page && m_page->isVisible())
            return m_page->body()->patchView()->canvas();
        return m_tree;
    });
    // The lambda captures the workspace pointer, not this.
    m_feedback->setCopyText(
        [workspace = m_services.workspace](const QString& text) { workspace->copyText(text); });
    column->addWidget(m_feedback);
    split->addWidget(detailColumn);
    split->setStretchFactor(1, 1);
    split->setSizes({kSidebarIdeal, 800});
    layout->addWidget(split);
    m_splitter = split;
    // Until the user drags the divider, a narrow window takes its room from the sidebar (down to
    // the sidebar's minimum) before the pages.
    connect(split, &QSplitter::splitterMoved, this, [this] { m_sidebarDragged = true; });

    // A new diff changes both the toolbar counts and which page is shown.
    connect(m_browser.get(), &ChangesBrowserModel::diffChanged, this, [this] {
        updateToolbar();
        updateDetail();
    });
    connect(m_browser.get(), &ChangesBrowserModel::errorChanged, this,
            &ChangesBrowser::updateDetail);
    // The checking label holds a feed; when the model replaces its feed, the label is pointed at
    // the new one.
    connect(m_browser.get(), &ChangesBrowserModel::feedReplaced, this,
            [this] { m_checking->setFeed(m_browser->feed()); });
    connect(m_browser.get(), &ChangesBrowserModel::loadingChanged, this,
            &ChangesBrowser::updateToolbar);
    connect(m_browser.get(), &ChangesBrowserModel::marksChanged, this,
            &ChangesBrowser::updateToolbar);
    connect(m_browser.get(), &ChangesBrowserModel::selectionChanged, this, [this] {
        syncTreeSelection();
        updateDetail();
    });
    // Only the open page needs the new comments; other files get theirs from commentContext when
    // their page is made.
    connect(m_browser.get(), &ChangesBrowserModel::commentsChanged, this, [this] {
        if (m_page)
            m_page->body()->setComments(commentContext(m_page->path()));
    });
    connect(m_browser.get(), &ChangesBrowserModel::sessionChanged, this, [this] {
        m_feedback->setSession(m_browser->session());
        emit titleChanged();
    });
    // With no host there is no connection state to follow.
    if (host)
        connect(host, &HostConnection::stateChanged, this, &ChangesBrowser::updateToolbar);
    connect(&m_model, &AppModel::changesLayoutChanged, this, [this] {
        updateToolbar();
        if (m_page)
            m_page->body()->setPatchLayout(m_model.changesLayout());
    });
    // Sets the starting state with the same three updates the signals run later.
    updateToolbar();
    updateDetail();
    syncTreeSelection();
}

ChangesBrowser::~ChangesBrowser() {
    // Items that went into a window's toolbar are the window's to remove.
    if (m_toolbarItems && !m_toolbarItems->parent())
        delete m_toolbarItems;
}

// The returned widget has no parent. A window that puts it into its toolbar takes ownership;
// otherwise the destructor deletes it.
QWidget* ChangesBrowser::makeToolbarItems() {
    auto* items = new QWidget;
    items->setAccessibleName(tr("Changes Toolbar"));
    items->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(items);
    row->setContentsMargins(8, 0, 4, 0);
    row->setSpacing(4);
    m_subtitle = new ElidedLabel(Qt::ElideRight, items);
    m_subtitle->setFont(Theme::metadataFont());
    // Read by its text; what it is goes into the description.
    m_subtitle->setObjectName(QStringLiteral("Subtitle"));
    m_subtitle->setAccessibleDescription(tr("Subtitle"));
    ReviewLook::setTone(m_subtitle, ReviewLook::Tone::Secondary);
    row->addWidget(m_subtitle, 1);
    // Before the picker, so that nothing moves when it comes and goes.
    m_checking = new CheckingLabel(m_browser->feed(), items);
    m_checking->setContentsMargins(8, 0, 8, 0);
    row->addWidget(m_checking);

    auto* picker = new QWidget(items);
    picker->setAccessibleName(tr("Layout"));
    picker->setToolTip(tr("Side by side or unified"));
    auto* pickerRow = new QHBoxLayout(picker);
    pickerRow->setContentsMargins(0, 0, 0, 0);
    pickerRow->setSpacing(0);
    // The two layout buttons sit in a QButtonGroup, which is exclusive by default, so checking one
    // unchecks the other.
    m_split = toolButton(tr("Side by Side"), QStringLiteral("rectangle.split.2x1"), picker);
    m_unified = toolButton(tr("Unified"), QStringLiteral("rectangle.grid.1x2"), picker);
    auto* group = new QButtonGroup(picker);
    for (QToolButton* button : {m_split, m_unified}) {
        button->setCheckable(true);
        button->setToolTip(tr("Side by side or unified"));
        group->addButton(button);
        pickerRow->addWidget(button);
    }
    // Toggled, not clicked: a screen reader's "toggle" action checks the button without a click.
    // Showing the stored layout checks one as well, which changes nothing.
    for (const auto& [button, layout] :
         {std::pair{m_split, PatchLayout::Split}, std::pair{m_unified, PatchLayout::Unified}}) {
        connect(button, &QToolButton::toggled, this, [this, layout](bool checked) {
            if (checked && m_model.changesLayout() != layout)
                m_model.setChangesLayout(layout);
        });
    }
    row->addWidget(picker);
    m_counts = new LineCounts(items);
    m_counts->setContentsMargins(8, 0, 8, 0);
    row->addWidget(m_counts);
    // Disabled while each load runs, keeping a keyboard user's focus.
    m_refresh = toolButton<BusyToolButton>(tr("Refresh"), QStringLiteral("arrow.clockwise"), items);
    connect(m_refresh, &QToolButton::clicked, this, [this] {
        m_browser->refresh();
        // The page asks for its whole file again too: the session's diff may not tell an edit of
        // a file whose patch it leaves out.
        if (m_page)
            m_page->body()->model().load();
    });
    row->addWidget(m_refresh);
    // Icons are drawn once here from the current palette; changeEvent draws them again when the
    // palette changes.
    for (QToolButton* button : {m_split, m_unified, m_refresh})
        applyIcon(button, palette());
    return items;
}

QWidget* ChangesBrowser::makeSidebar() {
    // The tree is made without a parent; the splitter takes it when the constructor adds the
    // returned widget.
    auto* tree = new SidebarTree([this] { toggleRow(m_tree->currentIndex()); });
    m_tree = tree;
    m_tree->setAccessibleName(tr("Changed Files"));
    m_tree->setHeaderHidden(true);
    m_tree->setFrameShape(QFrame::NoFrame);
    m_tree->setMinimumWidth(kSidebarMinimum);
    m_tree->setMaximumWidth(kSidebarMaximum);
    m_tree->setIndentation(14);
    m_tree->setUniformRowHeights(false);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setExpandsOnDoubleClick(true);
    m_tree->setMouseTracking(true);
    m_treeModel = new ChangesTreeModel(*m_browser, this);
    m_tree->setModel(m_treeModel);
    // Clicks on a row's toggle arrive from the delegate as toggleClicked and go to toggleRow, the
    // same path Space takes.
    auto* rows = new ChangesTreeRow(m_tree);
    m_tree->setItemDelegate(rows);
    connect(rows, &ChangesTreeRow::toggleClicked, this, &ChangesBrowser::toggleRow);
    // Ignored: changes during m_syncing, changes while the tree takes focus, invalid indexes and
    // rows without ItemIsSelectable. Any other current row selects its IdRole string in the
    // browser model, which comes back through selectionChanged into syncTreeSelection.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, tree](const QModelIndex& current) {
                if (m_syncing || tree->isTakingFocus() || !current.isValid() ||
                    !(current.flags() & Qt::ItemIsSelectable))
                    return;
                m_browser->select(current.data(ChangesTreeModel::IdRole).toString());
            });
    connect(m_tree, &QTreeView::activated, this, &ChangesBrowser::openRow);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QTreeView::customContextMenuRequested, this, &ChangesBrowser::showRowMenu);
    // Expanding or collapsing by the user is stored in the model by folder id, so restoreExpansion
    // can reapply it after a reset.
    connect(m_tree, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (!m_syncing)
            m_browser->setExpanded(index.data(ChangesTreeModel::IdRole).toString(), true);
    });
    connect(m_tree, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (!m_syncing)
            m_browser->setExpanded(index.data(ChangesTreeModel::IdRole).toString(), false);
    });
    // While the rows are rebuilt the view moves its current row on its own; that is no choice of
    // the user's.
    connect(m_treeModel, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { m_syncing = true; });
    // Once the rows are rebuilt, the stored expansion is reapplied and the selection synced.
    // restoreExpansion clears the m_syncing set at modelAboutToBeReset, then syncTreeSelection
    // sets and clears it again.
    connect(m_treeModel, &QAbstractItemModel::modelReset, this, [this] {
        restoreExpansion();
        syncTreeSelection();
    });
    restoreExpansion();
    return m_tree;
}

// Folders are expanded unless their id is in collapsed(). m_syncing keeps the expanded and
// collapsed handlers from writing these changes back.
void ChangesBrowser::restoreExpansion() {
    m_syncing = true;
    for (const QModelIndex& folder : m_treeModel->folderIndexes())
        m_tree->setExpanded(folder, !m_browser->collapsed().contains(
                                        folder.data(ChangesTreeModel::IdRole).toString()));
    m_syncing = false;
}

// A selection the tree has no row for clears the tree's selection. m_syncing stops the
// currentChanged handler from selecting again in the browser model.
void ChangesBrowser::syncTreeSelection() {
    m_syncing = true;
    const auto& selection = m_browser->selection();
    const QModelIndex index = selection ? m_treeModel->indexOf(*selection) : QModelIndex();
    if (index.isValid())
        m_tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    else
        m_tree->selectionModel()->clear();
    m_syncing = false;
}

FilePage* ChangesBrowser::filePage() const {
    return m_page;
}

QToolButton* ChangesBrowser::layoutButton(PatchLayout layout) const {
    return layout == PatchLayout::Split ? m_split : m_unified;
}

void ChangesBrowser::setSession(const SessionInfo& session) {
    m_browser->setSession(session);
}

// Repeats are ignored. Coming back restarts polling only while the widget is visible; otherwise
// showEvent starts it.
void ChangesBrowser::setSessionGone(bool gone) {
    if (gone == m_gone)
        return;
    m_gone = gone;
    // A gone session's diff cannot be loaded: the last one stays under its comments.
    if (gone)
        m_browser->stopPolling();
    else if (isVisible())
        m_browser->startPolling();
    m_feedback->setSessionGone(gone);
    updateToolbar();
}

// Refresh is enabled only when the session is not gone, no load is running and the browser is
// connected. Line counts are hidden when there is no diff or it has no files.
void ChangesBrowser::updateToolbar() {
    m_subtitle->setFullText(m_browser->subtitle());
    const PatchLayout layout = m_model.changesLayout();
    m_split->setChecked(layout == PatchLayout::Split);
    m_unified->setChecked(layout == PatchLayout::Unified);
    const auto& diff = m_browser->feed().diff();
    m_counts->setCounts(m_browser->additions(), m_browser->deletions());
    m_counts->setVisible(diff && !diff->files.isEmpty());
    m_refresh->setEnabled(!m_gone && !m_browser->feed().loading() && m_browser->isConnected());
}

// Picks one page in this order: an empty diff gives NoChanges; a diff with the overview id
// selected gives Overview; a selection naming a file in the diff gives File; any other diff gives
// SelectFile; no diff but an error gives Failed; anything else stays Loading. Example: a diff of 3
// files with src/a.cpp selected but not among them finds no file, so SelectFile.
void ChangesBrowser::updateDetail() {
    const auto& diff = m_browser->feed().diff();
    const auto& selection = m_browser->selection();
    Detail detail = Detail::Loading;
    const DiffFile* file = selection ? m_browser->file(*selection) : nullptr;
    if (diff && diff->files.isEmpty()) {
        detail = Detail::NoChanges;
        // A base of HEAD gets its own message; any other base is named in the text.
        m_empty->setContent(DiffIcons::Symbol::CheckCircle, tr("No Changes"),
                            diff->base == u"HEAD"
                                ? tr("Nothing uncommitted.")
                                : tr("Nothing changed since %1.").arg(diff->base));
    } else if (diff && selection == ChangesBrowserModel::overviewID()) {
        detail = Detail::Overview;
        m_overview->setInput({m_browser->analysis(), m_browser->overviewAssessmentKey(),
                              m_browser->additions(), m_browser->deletions(), diff->files.size()});
        showOverviewAssessment();
    } else if (file) {
        detail = Detail::File;
    } else if (diff) {
        detail = Detail::SelectFile;
    } else if (m_browser->feed().error()) {
        detail = Detail::Failed;
        m_empty->setContent(DiffIcons::Symbol::Branch, tr("No Changes to Show"),
                            *m_browser->feed().error());
    }
    m_detail = detail;
    // For File, updatePage makes sure m_page exists and is in the stack before the switch below
    // shows it.
    if (detail == Detail::File) {
        updatePage(*file);
    } else if (m_page) {
        // The page may hold the button whose click led here: it goes once the click is over.
        m_page->hide();
        m_page->deleteLater();
        m_page = nullptr;
    }
    switch (detail) {
        case Detail::Loading:
            m_detailStack->setCurrentWidget(m_loading);
            break;
        case Detail::NoChanges:
        case Detail::Failed:
            m_detailStack->setCurrentWidget(m_empty);
            break;
        case Detail::Overview:
            m_detailStack->setCurrentWidget(m_overview);
            break;
        case Detail::File:
            m_detailStack->setCurrentWidget(m_page);
            break;
        case Detail::SelectFile:
            m_detailStack->setCurrentWidget(m_selectFile);
            break;
    }
}

// For the same path, the existing page gets the new file data and impact titles and no page is
// made. For another path, the old page is hidden and deleted later, and a new FilePage is built
// from the host, session id, file, current layout, impact titles, comment context and grammars.
void ChangesBrowser::updatePage(const DiffFile& file) {
    if (m_page && m_page->path() == file.path) {
        m_page->setFile(file);
        m_page->body()->setImpactTitles(m_browser->analysis().promptTitlesFor(file.path));
        showFileAssessment();
        return;
    }
    if (m_page) {
        m_page->hide();
        m_page->deleteLater();
    }
    WholeFileView::Input input;
    input.host = m_browser->host();
    input.sessionID = m_browser->session().id;
    input.file = file;
    input.layout = m_model.changesLayout();
    // Links to a place in the file go to showUse, which only copies text.
    input.open = [this](const QString& path, qint64 line) { showUse(path, line); };
    input.impactTitles = m_browser->analysis().promptTitlesFor(file.path);
    input.comments = commentContext(file.path);
    input.grammars = m_services.grammars;
    m_page = new FilePage(
        *m_browser, std::move(input), &m_model.languages(), &m_model.defaults(),
        [&model = m_model] { model.openSettings(); }, m_detailStack);
    m_detailStack->addWidget(m_page);
    showFileAssessment();
}

// The strip is reused only when it already sits in this page's slot. A strip still in a page
// waiting for deletion belongs to that page, so a new one is made in the new slot. The input
// lambda captures body and reads it only when called.
void ChangesBrowser::showFileAssessment() {
    WholeFileView* body = m_page->body();
    // Built only when the user asks for an assessment, from what the page shows then.
    auto input = [body] {
        const DiffFile& file = body->model().file();
        FileAssessmentInput in;
        in.path = file.path;
        in.kind = fileKindName(fileKindOf(file.path));
        in.additions = file.additions;
        in.deletions = file.deletions;
        in.signalTexts = body->impactTitles();
        in.symbols = body->model().usage().descriptions();
        in.patch = file.patch;
        return in;
    };
    const QString key = body->model().assessmentKey();
    QWidget* slot = body->assessmentSlot();
    // A page left behind is deleted later: its strip may still be there, but is not this page's.
    if (m_fileAssessment && m_fileAssessment->parentWidget() == slot) {
        m_fileAssessment->setKey(key, std::move(input));
        return;
    }
    // Parented to the slot, so it goes away with its page.
    m_fileAssessment = new AssessmentStrip(m_model, key, std::move(input), slot);
    slot->layout()->addWidget(m_fileAssessment);
}

// Once made, the overview assessment stays in the overview page's slot; later calls only give it
// the new key and input.
void ChangesBrowser::showOverviewAssessment() {
    ChangesBrowserModel* browser = m_browser.get();
    // Built from the diff at the time of the call. With no diff the file list stays empty, but the
    // signal texts are still filled.
    auto input = [browser] {
        OverviewAssessmentInput in;
        if (const auto& diff = browser->feed().diff()) {
            for (const DiffFile& file : diff->files)
                in.files.append({file.path, fileKindName(fileKindOf(file.path)), file.additions,
                                 file.deletions, browser->analysis().promptTitlesFor(file.path)});
        }
        in.signalTexts = browser->analysis().promptTitles();
        return in;
    };
    const QString key = browser->overviewAssessmentKey();
    if (m_overviewAssessment) {
        m_overviewAssessment->setKey(key, std::move(input));
        return;
    }
    QWidget* slot = m_overview->assessmentSlot();
    m_overviewAssessment = new OverviewAssessment(m_model, key, std::move(input), slot);
    slot->layout()->addWidget(m_overviewAssessment);
}

// add and remove capture the model pointer, not this. keepDraft captures the store by reference,
// and the key and path by value.
CommentContext ChangesBrowser::commentContext(const QString& path) {
    CommentContext context;
    context.existing = m_browser->comments(path);
    ChangesBrowserModel* browser = m_browser.get();
    context.add = [browser, path](const QList<PatchLine>& lines, const QString& text) {
        browser->addComment(path, lines, text);
    };
    context.remove = [browser](const QUuid& id) { browser->removeComment(id); };
    // The draft is the session's, kept in the store: it outlives this page and this window.
    FeedbackStore& store = m_browser->feedback();
    const QString key = m_browser->sessionKey();
    context.draft = store.draft(key, path);
    context.keepDraft = [&store, key, path](const std::optional<CommentDraft>& draft) {
        store.keepDraft(key, path, draft);
    };
    return context;
}

void ChangesBrowser::showUse(const QString& path, qint64 line) {
    // A file outside the diff is never handed to the desktop: it may be a script an agent wrote.
    if (const auto text = m_browser->show(path, line))
        m_services.workspace->copyText(*text);
}

// openablePath decides whether the row can be opened at all; with no value nothing happens.
void ChangesBrowser::openRow(const QModelIndex& index) {
    if (const auto path =
            m_browser->openablePath({index.data(ChangesTreeModel::IdRole).toString()}))
        m_services.workspace->open(*path);
}

// A menu appears only for a row that names a file in the diff, and only while a diff exists,
// because the menu needs the diff's root.
void ChangesBrowser::showRowMenu(const QPoint& pos) {
    const QModelIndex index = m_tree->indexAt(pos);
    const DiffFile* file = m_browser->file(index.data(ChangesTreeModel::IdRole).toString());
    if (!file || !m_browser->feed().diff())
        return;
    DiffFileMenu menu(*file, m_browser->feed().diff()->root, m_browser->isLocal(),
                      *m_services.workspace, this);
    MenuText::markMnemonics(&menu);
    menu.exec(m_tree->viewport()->mapToGlobal(pos));
}

// Rows that name no file do nothing. toggleViewed gets a copy of the file, not a reference into
// the browser's data, together with the browser's current order.
void ChangesBrowser::toggleRow(const QModelIndex& index) {
    if (const DiffFile* file = m_browser->file(index.data(ChangesTreeModel::IdRole).toString())) {
        const DiffFile copy = *file;
        m_browser->toggleViewed(copy, m_browser->order());
    }
}

// Polling starts on each show unless the session is gone; hideEvent stops it on every hide.
void ChangesBrowser::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_gone)
        m_browser->startPolling();
}

void ChangesBrowser::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_browser->stopPolling();
}

// Until the divider is dragged, the sidebar gets total - 440, clamped to 200..280. Example: total
// 600 gives 160, clamped to 200, leaving 400 for the pages; total 1000 gives 560, clamped to 280,
// leaving 720.
void ChangesBrowser::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_sidebarDragged)
        return;
    const int total = m_splitter->width() - m_splitter->handleWidth();
    const int sidebar = std::clamp(total - kDetailComfort, kSidebarMinimum, kSidebarIdeal);
    m_splitter->setSizes({sidebar, total - sidebar});
}

void ChangesBrowser::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The toolbar's symbols are drawn in the text colour: a new appearance draws them again.
    if (event->type() == QEvent::PaletteChange && m_toolbarItems) {
        for (QToolButton* button : {m_split, m_unified, m_refresh})
            applyIcon(button, palette());
    }
}
