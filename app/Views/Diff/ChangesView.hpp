// The changes panel of a session, shown beside its terminal: a header (title, what the diff
// compares against, "Checking for changes…" while a load takes long, the total line counts, "Open
// in Window" and "Refresh") above the list of changed files split from the selected file's patch,
// or a message when there is nothing to list ("No Changes"), the last load failed ("No Changes to
// Show" with the error), or nothing has loaded yet (a progress indicator).
//
// It holds the session's shared `DiffFeed` (the Changes window shows the same one) and polls it
// while it is shown (taking the feed of another session id when the id changes), loads
// once more when the session's status changes, and keeps the selected path across polls: a path
// that leaves the diff moves the selection to the first file. Opening a row (double click or
// Return) hands that one file to the desktop on this computer and does nothing for a remote host.
// The Changes window is not its business: "Open in Window" asks for it through a signal. The
// panel takes the keyboard when asked to (`takeFocus`), never by itself.
//
// GUI thread. The host connection is held weakly; services must outlive the view.
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

#include "Connection/SessionRecords.hpp"
#include "Model/Diff/DiffFeed.hpp"
#include "Model/Diff/PatchSyntax.hpp"
#include "Model/SessionSelection.hpp"
#include "Platform/SleepClock.hpp"

class CheckingLabel;
class DiffFileListModel;
class DiffWorkspace;
class ElidedLabel;
class EmptyStateView;
class HostConnection;
class LineCounts;
class PatchView;
class QLabel;
class QListView;
class QModelIndex;
class QProgressBar;
class QSplitter;
class QStackedWidget;
class QToolButton;

class ChangesView : public QWidget {
    Q_OBJECT
  public:
    struct Services {
        SleepClock* clock = nullptr;             // the app's boot clock when none
        DiffWorkspace* workspace = nullptr;      // the desktop's when none
        PatchGrammarSource* grammars = nullptr;  // the built-in grammars only when none
    };

    enum class State { Loading, Files, NoChanges, Failed };

    ChangesView(HostConnection* host, const SessionInfo& session, QWidget* parent = nullptr);
    ChangesView(HostConnection* host, const SessionInfo& session, Services services,
                QWidget* parent = nullptr);
    ~ChangesView() override;

    // The session shown: another id restarts the polling, another status loads once.
    void setSession(const SessionInfo& session);

    const DiffFeed& feed() const { return *m_feed; }
    State state() const { return m_state; }
    std::optional<QString> selection() const { return m_selection; }
    void select(const std::optional<QString>& path);
    QString subtitle() const;
    EmptyStateView* emptyState() const { return m_empty; }
    QListView* fileList() const { return m_list; }
    PatchView* patchView() const { return m_patch; }
    QToolButton* refreshButton() const { return m_refresh; }
    QToolButton* openButton() const { return m_open; }
    LineCounts* lineCounts() const { return m_counts; }
    CheckingLabel* checkingLabel() const { return m_checking; }
    // Whether the patch area shows the selected file's patch (else "Select a file").
    bool showsPatch() const;
    // Gives the panel the keyboard: the file list while it lists files; "Refresh" when the panel
    // shows why there is nothing to list (said to assistive tools as well); while nothing has
    // loaded yet the panel itself, which hands the keyboard on when the first diff comes.
    void takeFocus();

  signals:
    // "Open in Window": the Changes window of this session is wanted.
    void openWindowRequested(const SessionSelection& session);

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    QWidget* makeHeader();
    QWidget* makeFilesPage();
    void applyIcons();
    void diffChanged();
    // Takes the shared feed of the session shown and follows it.
    void attachFeed();
    void updateHeader();
    void updateContent();
    void showContent();
    // The keyboard to the list, to Refresh, or to the panel itself (see `takeFocus`).
    void placeFocus();
    // Tells assistive tools the empty state's title and description, while one shows.
    void sayWhyNothingIsListed();
    void updateSelection();
    void showSelectedPatch();
    void syncListSelection();
    void refresh();
    void openRow(const QModelIndex& index);
    void showRowMenu(const QPoint& pos);
    void statusChanged(const SessionInfo& session);
    QStringList paths() const;

    QPointer<HostConnection> m_host;
    SessionInfo m_session;
    Services m_services;
    std::unique_ptr<PatchGrammarSource> m_ownGrammars;
    std::shared_ptr<DiffFeed> m_feed;
    std::unique_ptr<DiffFeed::Poll> m_poll;
    std::optional<QString> m_selection;
    QStringList m_listedPaths;
    State m_state = State::Loading;

    ElidedLabel* m_subtitle = nullptr;
    CheckingLabel* m_checking = nullptr;
    LineCounts* m_counts = nullptr;
    QToolButton* m_open = nullptr;
    QToolButton* m_refresh = nullptr;
    QStackedWidget* m_content = nullptr;
    QSplitter* m_split = nullptr;
    QListView* m_list = nullptr;
    DiffFileListModel* m_model = nullptr;
    QStackedWidget* m_patchArea = nullptr;
    PatchView* m_patch = nullptr;
    QLabel* m_selectFile = nullptr;
    EmptyStateView* m_empty = nullptr;
    QProgressBar* m_progress = nullptr;
    bool m_syncing = false;
};
