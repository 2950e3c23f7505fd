/*
 * Builds the server folder sheet once in the constructor, then redraws it from its
 * `FolderBrowser`. That browser is parented to the dialog. Each `changed` signal from the browser
 * runs `refresh`, which picks the browser-box page, refills the list only when the browser's list
 * version moved, and syncs the path text, buttons and status. User actions go the other way as
 * direct browser calls, such as goUp, setTyped, select, enter, listTyped and update. Listing
 * starts on the first show, not at construction. The popover and the update question are held by
 * QPointer, so deleted ones read as absent.
 */
#include "Views/Folders/FolderPicker.hpp"
#include "Views/Components/Symbols.hpp"

#include <QCheckBox>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Model/Hosts/DaemonRestartPrompt.hpp"
#include "Model/Hosts/HostConnection.hpp"
#include "Model/Hosts/RemoteInstaller.hpp"
#include "Views/Components/BusyIndicator.hpp"
#include "Views/Components/SheetLook.hpp"
#include "Views/Components/Tint.hpp"
#include "Views/Folders/NewFolderPopover.hpp"

namespace {

// Item data roles hold the folder name and the repository flag. `fillList` writes them, and the
// selection and double-click handlers read them back to rebuild a `FolderEntry`.
constexpr int kEntryRole = Qt::UserRole;
constexpr int kRepoRole = Qt::UserRole + 1;

QLabel* centred(const QString& text, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void paintSecondary(QWidget* widget) {
    Tint::text(widget, Tint::secondary);
}

}  // namespace

// `m_browser` is built in the initializer list because the build methods read it (`hostName`) and
// connect to its slots.
FolderPicker::FolderPicker(HostConnection& host, const QString& startPath, ChooseHandler onChoose,
                           QWidget* parent)
    : QDialog(parent),
      m_browser(new FolderBrowser(host, startPath, this)),
      m_onChoose(std::move(onChoose)) {
    setObjectName(QStringLiteral("folderPicker"));
    setWindowTitle(tr("Choose a Folder"));
    setAccessibleName(tr("Choose a Folder"));
    // Window-modal blocks only the window that opened the sheet, not the whole application.
    setWindowModality(Qt::WindowModal);
    setFixedSize(560, 500);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto* top = new QWidget(this);
    auto* topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(24, 24, 24, 16);
    topColumn->setSpacing(16);
    topColumn->addWidget(buildHeader());
    auto* body = new QVBoxLayout;
    body->setSpacing(12);
    body->addWidget(buildNavigation());
    body->addWidget(buildBrowserBox());
    m_status = new QLabel(this);
    m_status->setFont(Theme::metadataFont());
    m_status->setAccessibleName(tr("Status"));
    paintSecondary(m_status);
    body->addWidget(m_status);
    topColumn->addLayout(body);
    topColumn->addStretch(1);
    root->addWidget(top, 1);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    root->addWidget(divider);
    root->addWidget(buildFooter());

    // The connection is made before the first `refresh`. The direct call lets the widgets show the
    // browser's state before any change arrives.
    connect(m_browser, &FolderBrowser::changed, this, &FolderPicker::refresh);
    refresh();
}

QWidget* FolderPicker::buildHeader() {
    auto* header = new QWidget(this);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(SheetLook::titleLabel(tr("Choose a Folder"), header));
    auto* on = new QWidget(header);
    auto* row = new QHBoxLayout(on);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* icon = new QLabel(on);
    icon->setPixmap(Symbols::pixmap(QStringLiteral("server.rack"), SheetLook::secondaryText(this),
                                    12, devicePixelRatioF()));
    auto* host = new QLabel(tr("On %1").arg(m_browser->hostName()), on);
    host->setFont(Theme::metadataFont());
    host->setAccessibleName(host->text());
    paintSecondary(host);
    row->addWidget(icon);
    row->addWidget(host);
    row->addStretch(1);
    column->addWidget(on);
    return header;
}

QWidget* FolderPicker::buildNavigation() {
    auto* navigation = new QWidget(this);
    auto* row = new QHBoxLayout(navigation);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Captures `navigation` and `row` by reference. It is only called inside this function, while
    // both are alive.
    const auto iconButton = [&](const QString& symbol, const QString& label) {
        auto* button = new QToolButton(navigation);
        button->setIcon(Symbols::icon(symbol, QPalette::ButtonText));
        button->setIconSize(QSize(20, 20));
        button->setToolTip(label);
        button->setAccessibleName(label);
        button->setAutoRaise(false);
        button->setFixedSize(32, 32);
        row->addWidget(button);
        return button;
    };
    m_up = iconButton(QStringLiteral("chevron.up"), tr("Enclosing Folder"));
    m_up->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    m_home = iconButton(QStringLiteral("house"), tr("Home Folder"));
    m_path = new QLineEdit(navigation);
    m_path->setPlaceholderText(tr("Path"));
    m_path->setAccessibleName(tr("Path"));
    m_path->setFont(Theme::technicalFont());
    m_path->setFixedHeight(32);
    m_path->setTextMargins(4, 0, 4, 0);
    // The filter takes Return and Escape in the path field (see eventFilter).
    m_path->installEventFilter(this);
    row->addWidget(m_path, 1);

    connect(m_up, &QToolButton::clicked, m_browser, &FolderBrowser::goUp);
    connect(m_home, &QToolButton::clicked, m_browser, &FolderBrowser::goHome);
    // Each keystroke goes to `setTyped`. `refresh` writes the browser's text back with signals
    // blocked, so this does not loop.
    connect(m_path, &QLineEdit::textChanged, m_browser, &FolderBrowser::setTyped);
    return navigation;
}

QWidget* FolderPicker::buildBrowserBox() {
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("browserBox"));
    box->setFixedHeight(240);
    // The callback restyles the box from the surrounding palette. The background is the base
    // colour, and the border is window text at 12% alpha, written as #AARRGGBB so the alpha
    // survives in the stylesheet.
    Tint::follow(box, [box] {
        const QPalette around = Tint::surrounding(box);
        QColor line = around.color(QPalette::WindowText);
        line.setAlphaF(0.12);
        box->setStyleSheet(QStringLiteral("#browserBox { background: %1; border: 1px solid %2; "
                                          "border-radius: 8px; }")
                               .arg(around.color(QPalette::Base).name(QColor::HexArgb),
                                    line.name(QColor::HexArgb)));
    });
    auto* layout = new QVBoxLayout(box);
    // A 1px margin keeps the pages inside the box's 1px border.
    layout->setContentsMargins(1, 1, 1, 1);
    // The page order does not matter: `refresh` and `shownPage` select pages by pointer, not
    // index.
    m_pages = new QStackedWidget(box);
    m_pages->addWidget(buildProblemPage());
    m_pages->addWidget(buildListPage());
    m_loadingPage = new QWidget(m_pages);
    auto* loading = new QHBoxLayout(m_loadingPage);
    loading->addStretch(1);
    loading->addWidget(new BusyIndicator(14, m_loadingPage));
    auto* loadingText = new QLabel(tr("Loading folders…"), m_loadingPage);
    loadingText->setFont(Theme::metadataFont());
    paintSecondary(loadingText);
    loading->addSpacing(8);
    loading->addWidget(loadingText);
    loading->addStretch(1);
    m_pages->addWidget(m_loadingPage);
    layout->addWidget(m_pages);
    return box;
}

QWidget* FolderPicker::buildProblemPage() {
    m_problemPage = new QWidget(this);
    auto* column = new QVBoxLayout(m_problemPage);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(8);
    column->addStretch(1);
    m_problemIcon = new QLabel(m_problemPage);
    m_problemIcon->setAlignment(Qt::AlignCenter);
    column->addWidget(m_problemIcon);
    m_problemTitle = centred(QString(), Theme::detailTitleFont(), m_problemPage);
    m_problemTitle->setAccessibleName(tr("Problem"));
    column->addWidget(m_problemTitle);
    m_problemMessage = centred(QString(), Theme::bodyFont(), m_problemPage);
    m_problemMessage->setWordWrap(true);
    m_problemMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_problemMessage->setAccessibleName(tr("Problem message"));
    paintSecondary(m_problemMessage);
    column->addWidget(m_problemMessage);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_update = new QPushButton(m_problemPage);
    m_update->setAutoDefault(false);
    m_updateBusy = new BusyIndicator(14, m_problemPage);
    m_retry = new QPushButton(tr("Retry"), m_problemPage);
    m_retry->setAccessibleName(tr("Retry"));
    m_retry->setAutoDefault(false);
    buttons->addWidget(m_update);
    buttons->addWidget(m_updateBusy);
    buttons->addWidget(m_retry);
    buttons->addStretch(1);
    column->addSpacing(4);
    column->addLayout(buttons);
    column->addStretch(1);
    connect(m_update, &QPushButton::clicked, this, &FolderPicker::askToUpdate);
    // Retry relists whatever path is typed in the field.
    connect(m_retry, &QPushButton::clicked, m_browser, &FolderBrowser::listTyped);
    return m_problemPage;
}

QWidget* FolderPicker::buildListPage() {
    m_listPage = new QWidget(this);
    // The list, the empty note and the busy indicator share cell 0,0, so the note and the spinner
    // float over the list.
    auto* grid = new QGridLayout(m_listPage);
    grid->setContentsMargins(0, 0, 0, 0);
    m_list = new QListWidget(m_listPage);
    m_list->setAccessibleName(tr("Folders"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setTextElideMode(Qt::ElideMiddle);
    m_list->setFont(Theme::bodyFont());
    m_list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"));
    m_list->setIconSize(QSize(16, 16));
    grid->addWidget(m_list, 0, 0);

    m_emptyNote = new QWidget(m_listPage);
    // Clicks pass through the empty note to the list beneath it.
    m_emptyNote->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* note = new QVBoxLayout(m_emptyNote);
    note->setSpacing(4);
    note->addWidget(centred(tr("No folders here"), Theme::bodyFont(), m_emptyNote));
    auto* hint = centred(tr("Create a folder to get started."), Theme::metadataFont(), m_emptyNote);
    paintSecondary(hint);
    note->addWidget(hint);
    grid->addWidget(m_emptyNote, 0, 0, Qt::AlignCenter);
    m_listBusy = new BusyIndicator(16, m_listPage);
    grid->addWidget(m_listBusy, 0, 0, Qt::AlignCenter);

    // A null current item, as after the list is cleared, becomes a cleared selection in the
    // browser.
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (!item) {
            m_browser->select(std::nullopt);
            return;
        }
        m_browser->select(
            FolderEntry{item->data(kEntryRole).toString(), item->data(kRepoRole).toBool()});
    });
    // A double-click enters the folder instead of choosing it.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_browser->enter(
            FolderEntry{item->data(kEntryRole).toString(), item->data(kRepoRole).toBool()});
    });
    return m_listPage;
}

QWidget* FolderPicker::buildFooter() {
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(8);
    m_newFolder = new QPushButton(tr("New Folder…"), footer);
    m_newFolder->setIcon(Symbols::icon(QStringLiteral("folder.badge.plus"), QPalette::ButtonText));
    m_newFolder->setAccessibleName(tr("New Folder…"));
    m_newFolder->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    // Every footer button except Choose turns off autoDefault, so Enter presses Choose, the
    // default.
    m_newFolder->setAutoDefault(false);
    m_hidden = new QCheckBox(tr("Show hidden folders"), footer);
    m_hidden->setAccessibleName(tr("Show hidden folders"));
    m_hidden->setFont(Theme::metadataFont());
    auto* cancel = new QPushButton(tr("Cancel"), footer);
    cancel->setAccessibleName(tr("Cancel"));
    cancel->setAutoDefault(false);
    m_choose = new QPushButton(tr("Choose"), footer);
    m_choose->setAccessibleName(tr("Choose"));
    m_choose->setDefault(true);
    row->addWidget(m_newFolder);
    row->addWidget(m_hidden);
    row->addStretch(1);
    row->addWidget(cancel);
    row->addWidget(m_choose);

    connect(m_newFolder, &QPushButton::clicked, this, &FolderPicker::openNewFolder);
    connect(m_hidden, &QCheckBox::toggled, m_browser, &FolderBrowser::setShowsHidden);
    // Cancel rejects without calling `m_onChoose`.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_choose, &QPushButton::clicked, this, &FolderPicker::choose);
    return footer;
}

// `m_opened` makes the browser start listing only on the first show. Hiding and showing again does
// not relist.
void FolderPicker::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        m_browser->open();
    }
}

bool FolderPicker::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses in the path field are handled here. Everything else goes to QDialog.
    if (watched == m_path && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return lists the typed path instead of pressing Choose.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_browser->listTyped();
            // Returning true consumes the key, so the dialog does not also press Choose, its
            // default button.
            return true;
        }
        // Escape gives the field back its folder instead of closing the sheet.
        if (key->key() == Qt::Key_Escape) {
            m_browser->resetTyped();
            m_list->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The problem page wins the comparison first. Any page other than problem or list reads as
// "loading".
QString FolderPicker::shownPage() const {
    if (m_pages->currentWidget() == m_problemPage)
        return QStringLiteral("problem");
    return m_pages->currentWidget() == m_listPage ? QStringLiteral("list")
                                                  : QStringLiteral("loading");
}

// Both guards must pass. With nothing listed or no chosen path, the press does nothing and the
// sheet stays open.
void FolderPicker::choose() {
    if (!m_browser->canChoose())
        return;
    const auto path = m_browser->chosenPath();
    if (!path)
        return;
    if (m_onChoose)
        m_onChoose(*path);
    // Accept runs after the handler. `FolderChooser` sets WA_DeleteOnClose, so for pickers it
    // opens this also deletes the dialog.
    accept();
}

void FolderPicker::openNewFolder() {
    // A second press while the popover is visible does nothing.
    if (!m_browser->canChoose() || newFolderPopover())
        return;
    // Each callback checks `self` first and returns if the dialog is already gone.
    QPointer<FolderPicker> self(this);
    NewFolderForm::Callbacks callbacks;
    callbacks.created = [self](const QString& path) {
        if (!self)
            return;
        if (self->m_popover)
            self->m_popover->close();
        self->m_browser->folderCreated(path);
    };
    callbacks.needsUpdate = [self] {
        if (!self)
            return;
        if (self->m_popover)
            self->m_popover->close();
        self->m_browser->createNeedsUpdate();
    };
    // The new folder is created inside the path of the list now shown.
    m_popover = new NewFolderPopover(m_browser->host(), m_browser->list()->path,
                                     std::move(callbacks), this);
    m_popover->popUp(m_newFolder);
}

void FolderPicker::askToUpdate() {
    HostConnection* host = m_browser->host();
    // The question is skipped when there is no host, when an update is already running, or when a
    // question is still open.
    if (!host || m_browser->isUpdating() || m_question)
        return;
    // The prompt is built from the host and the version bundled with the app. Its title serves as
    // both the window title and the main text.
    const auto prompt = DaemonRestartPrompt::forUpdate(*host, RemoteInstaller::bundledVersion());
    m_question = new QMessageBox(QMessageBox::Warning, prompt.title, prompt.title,
                                 QMessageBox::Cancel, this);
    m_question->setInformativeText(prompt.message);
    m_question->setObjectName(QStringLiteral("updateQuestion"));
    // Delete-on-close clears `m_question` when the box closes, so the update can be asked again.
    m_question->setAttribute(Qt::WA_DeleteOnClose);
    m_question->setWindowModality(Qt::WindowModal);
    QPushButton* confirm = m_question->addButton(prompt.confirmTitle, QMessageBox::DestructiveRole);
    confirm->setAccessibleName(prompt.confirmTitle);
    // Cancel is the default, so Enter does not restart the daemon.
    m_question->setDefaultButton(QMessageBox::Cancel);
    // Only the confirm button starts the update. Cancel just closes the box.
    connect(confirm, &QPushButton::clicked, m_browser,
            [browser = m_browser] { browser->update(); });
    m_question->open();
}

void FolderPicker::fillList() {
    const auto& list = m_browser->list();
    // Redraws that leave the list version unchanged, such as a status change, leave the items
    // untouched, so the current item and scroll position stay.
    if (m_shownListVersion == m_browser->listVersion())
        return;
    // The version is recorded before the null check, so a list that has gone away also counts as
    // shown.
    m_shownListVersion = m_browser->listVersion();
    // Blocks currentItemChanged while clearing and inserting, so the refill does not push a
    // cleared selection to the browser.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    if (!list)
        return;
    for (const FolderEntry& entry : list->entries) {
        auto* item = new QListWidgetItem(entry.name, m_list);
        item->setData(kEntryRole, entry.name);
        item->setData(kRepoRole, entry.repo);
        // Repositories get a branch icon in the highlight colour. Plain folders get a folder icon
        // in the placeholder colour.
        item->setIcon(Symbols::icon(
            entry.repo ? QStringLiteral("arrow.triangle.branch") : QStringLiteral("folder"),
            entry.repo ? QPalette::Highlight : QPalette::PlaceholderText));
        item->setToolTip(entry.repo ? tr("Git repository") : QString());
        item->setSizeHint(QSize(0, 30));
    }
}

void FolderPicker::refresh() {
    const FolderBrowser& b = *m_browser;
    // An error outranks a list. The problem page shows either the Update button with its spinner
    // or Retry, never both, chosen by `needsUpdate`. Update is disabled while an update runs.
    if (b.error()) {
        m_pages->setCurrentWidget(m_problemPage);
        m_problemIcon->setPixmap(
            Symbols::pixmap(b.needsUpdate() ? QStringLiteral("arrow.down.circle")
                                            : QStringLiteral("folder.badge.questionmark"),
                            SheetLook::secondaryText(this), 28, devicePixelRatioF()));
        m_problemTitle->setText(b.problemTitle());
        m_problemMessage->setText(*b.error());
        m_update->setVisible(b.needsUpdate());
        m_update->setText(b.updateTitle());
        m_update->setAccessibleName(b.updateTitle());
        m_update->setEnabled(!b.isUpdating());
        m_updateBusy->setVisible(b.needsUpdate() && b.isUpdating());
        m_retry->setVisible(!b.needsUpdate());
    } else if (b.list()) {
        m_pages->setCurrentWidget(m_listPage);
    } else {
        m_pages->setCurrentWidget(m_loadingPage);
    }
    // The list is refilled on every page, so it is up to date when the list page returns.
    fillList();
    // When the browser has no selection, the highlighted row is cleared with signals blocked.
    // Otherwise clearing it would echo back a `select(nullopt)`.
    if (!b.selection() && m_list->currentItem()) {
        const QSignalBlocker blocker(m_list);
        m_list->setCurrentItem(nullptr);
    }
    // Reloading over a list that is already shown dims it to 0.5 opacity and shows the spinner.
    // Setting the effect to nullptr makes Qt delete the dim effect.
    const bool loadingOverList = b.list() && b.isLoading();
    auto* dim = qobject_cast<QGraphicsOpacityEffect*>(m_list->graphicsEffect());
    if (loadingOverList && !dim) {
        dim = new QGraphicsOpacityEffect(m_list);
        dim->setOpacity(0.5);
        m_list->setGraphicsEffect(dim);
    } else if (!loadingOverList && dim) {
        m_list->setGraphicsEffect(nullptr);
    }
    m_listBusy->setVisible(loadingOverList);
    // The empty note appears only for a loaded, empty list that is not reloading, so it does not
    // flash during a reload.
    m_emptyNote->setVisible(b.list() && b.list()->entries.isEmpty() && !b.isLoading());

    // The field is rewritten only when its text differs, so the cursor is not reset while the user
    // types. Signals are blocked so `setTyped` is not called back.
    if (m_path->text() != b.typed()) {
        const QSignalBlocker blocker(m_path);
        m_path->setText(b.typed());
    }
    // Up, Home, New Folder and Choose follow the browser's answers on every refresh.
    m_up->setEnabled(b.canGoUp());
    m_home->setEnabled(b.canNavigate());
    m_newFolder->setEnabled(b.canChoose());
    m_choose->setEnabled(b.canChoose());
    m_status->setText(b.status());
}

NewFolderPopover* FolderPicker::newFolderPopover() const {
    // A closed popover lingers until its deferred deletion; it no longer counts.
    return m_popover && m_popover->isVisible() ? m_popover.data() : nullptr;
}

QMessageBox* FolderPicker::updateQuestion() const {
    return m_question;
}
