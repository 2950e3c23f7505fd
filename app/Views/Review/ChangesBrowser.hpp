// The review surface of one session in its Changes window: the sidebar with the "Overview" entry
// and the tree of changed files with their viewed marks, the detail area (the impact overview, a
// file's page, "Select a file", "No Changes", the load's error, or a progress indicator until the
// first diff), the review-comment bar under it (which offers to copy the comments once the session
// is gone), and the toolbar items it hands to the window (the
// subtitle, the layout picker, "Checking for changes…" while a load takes long, the total line
// counts and Refresh).
//
// It owns its `ChangesBrowserModel` (the feed, polled while the browser is shown, the selection,
// the closed folders); all of it starts afresh with every browser. The patch layout is the app's
// (every Changes window follows a change). GUI thread; the app model and the services must
// outlive the browser, the host connection is held weakly.
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

#include "Connection/SessionRecords.hpp"
#include "Model/Diff/PatchLayout.hpp"
#include "Model/Review/ChangesBrowserModel.hpp"
#include "Platform/SleepClock.hpp"
#include "Views/Diff/CommentContext.hpp"

class AppModel;
class AssessmentStrip;
class OverviewAssessment;
class ChangesTreeModel;
class DiffWorkspace;
class ElidedLabel;
class EmptyStateView;
class FeedbackBar;
class FilePage;
class HostConnection;
class ImpactOverview;
class CheckingLabel;
class LineCounts;
class PatchGrammarSource;
class QLabel;
class QSplitter;
class QStackedWidget;
class QToolButton;
class QTreeView;

class ChangesBrowser : public QWidget {
    Q_OBJECT
  public:
    struct Services {
        SleepClock* clock = nullptr;             // the app's boot clock when none
        DiffWorkspace* workspace = nullptr;      // the desktop's when none
        PatchGrammarSource* grammars = nullptr;  // the app's languages when none
    };

    enum class Detail { Loading, NoChanges, Failed, Overview, File, SelectFile };

    ChangesBrowser(AppModel& model, HostConnection* host, const SessionInfo& session,
                   Services services, QWidget* parent = nullptr);
    ~ChangesBrowser() override;

    ChangesBrowserModel& model() { return *m_browser; }
    // The session as last listed (its name and status).
    void setSession(const SessionInfo& session);
    // The session is gone (its daemon no longer lists it): polling and Refresh stop, the last diff
    // stays, and the comments can be copied but not sent.
    void setSessionGone(bool gone);
    bool isSessionGone() const { return m_gone; }

    // The items the window puts into its toolbar; the window removes them once the browser is
    // gone (a browser that never gave them away deletes them).
    QWidget* toolbarItems() const { return m_toolbarItems; }
    QString title() const { return m_browser->title(); }

    Detail detail() const { return m_detail; }
    QTreeView* sidebar() const { return m_tree; }
    ImpactOverview* overview() const { return m_overview; }
    FilePage* filePage() const;
    FeedbackBar* feedbackBar() const { return m_feedback; }
    EmptyStateView* emptyState() const { return m_empty; }
    ElidedLabel* subtitleLabel() const { return m_subtitle; }
    CheckingLabel* checkingLabel() const { return m_checking; }
    QToolButton* refreshButton() const { return m_refresh; }
    QToolButton* layoutButton(PatchLayout layout) const;
    LineCounts* lineCounts() const { return m_counts; }

  signals:
    void titleChanged();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QWidget* makeToolbarItems();
    QWidget* makeSidebar();
    void restoreExpansion();
    void syncTreeSelection();
    void updateToolbar();
    void updateDetail();
    void updatePage(const DiffFile& file);
    CommentContext commentContext(const QString& path);
    void showUse(const QString& path, qint64 line);
    void openRow(const QModelIndex& index);
    void showRowMenu(const QPoint& pos);
    void toggleRow(const QModelIndex& index);
    // The on-device assessments: the whole change's on the overview, the shown file's on its page.
    void showOverviewAssessment();
    void showFileAssessment();

    AppModel& m_model;
    Services m_services;
    std::unique_ptr<ChangesBrowserModel> m_browser;
    Detail m_detail = Detail::Loading;
    bool m_gone = false;

    QPointer<QWidget> m_toolbarItems;
    ElidedLabel* m_subtitle = nullptr;
    QToolButton* m_split = nullptr;
    QToolButton* m_unified = nullptr;
    CheckingLabel* m_checking = nullptr;
    LineCounts* m_counts = nullptr;
    QToolButton* m_refresh = nullptr;

    QSplitter* m_splitter = nullptr;
    bool m_sidebarDragged = false;
    QTreeView* m_tree = nullptr;
    ChangesTreeModel* m_treeModel = nullptr;
    bool m_syncing = false;
    QStackedWidget* m_detailStack = nullptr;
    QWidget* m_loading = nullptr;
    EmptyStateView* m_empty = nullptr;
    ImpactOverview* m_overview = nullptr;
    QLabel* m_selectFile = nullptr;
    QPointer<FilePage> m_page;
    QPointer<AssessmentStrip> m_fileAssessment;  // on `m_page`, and goes with it
    OverviewAssessment* m_overviewAssessment = nullptr;
    FeedbackBar* m_feedback = nullptr;
};
