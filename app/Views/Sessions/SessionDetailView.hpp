// The right-hand pane of the main window for one session: the header with the session's actions,
// the banners, the session's live terminal with room for a companion shell below it, and, on the
// right, a resizable side panel with the summary or the changes.
//
// The view shows one host and session for its whole life (its owner makes a new one for another
// selection) and follows the host's list for the session's current state; a new process (another
// pid, after a restart) gets a fresh terminal pane. The side panel follows the root model's
// `showsChanges`/`showsSummary` (the changes only for a session in a git repository), takes the
// keyboard when the user opens it and hands it back to the agent's terminal when they close it;
// its wanted widths are the defaults "panel.changesWidth" and "panel.summaryWidth", stored as the
// user dragged them and clamped when read, and a narrow window narrows the panel before the
// terminal.
//
// Actions that need the daemon run through the banners' `perform`: a failure becomes the action
// error banner, the next success clears it. Terminal errors become the transfer error. One
// companion controller opens and hides the companion shell, shown in its panel below the agent's
// terminal. The view publishes its `SessionActions` for its window, and sets the window's title to
// the session's name. GUI thread; the model and the focused-actions registry must outlive the view.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

#include "Connection/SessionRecords.hpp"
#include "Model/AppModel.hpp"
#include "Views/Components/NameSheet.hpp"
#include "Views/Components/SessionActions.hpp"
#include "Views/Sessions/SessionHeader.hpp"
#include "Views/Terminal/TerminalPane.hpp"

class ChangesView;
class CompanionController;
class CompanionPanel;
class SessionBanners;
class FocusedSessionActions;
class HostConnection;
class QDialog;
class QLabel;
class QSplitter;
class QVBoxLayout;
class SidePanelResizer;

class SessionDetailView : public QWidget {
    Q_OBJECT

  public:
    using NewSession = std::function<void(const NewSessionRequest&)>;
    using Work = std::function<void(AppModel::StatusCallback done)>;

    struct PanelBounds {
        double lower;
        double upper;
        double fallback;  // the width without a stored one
        const char* key;
    };
    static constexpr PanelBounds kSummaryPanel{240, 600, 320, "panel.summaryWidth"};
    static constexpr PanelBounds kChangesPanel{260, 900, 400, "panel.changesWidth"};
    // The session area keeps this much of the row unless the panel would go below its bound.
    static constexpr double kSessionAreaReserve = 360;

    SessionDetailView(AppModel& model, HostConnection& host, const SessionInfo& session,
                      NewSession onNewSession, std::function<void()> onDoctor,
                      FocusedSessionActions* focused, QWidget* parent = nullptr);
    ~SessionDetailView() override;

    HostConnection* host() const { return m_host; }
    const SessionInfo& session() const { return m_session; }
    // "<host id>/<session id>".
    static QString identity(const QString& hostID, const QString& sessionID);

    // --- Side panel ---
    bool showsPanel() const;
    // The stored width of the panel shown (summary or changes), clamped to its bounds.
    double panelWidth() const;
    // Stores `width` as it is for the panel shown.
    void setPanelWidth(double width);
    // The panel's width in a row `rowWidth` wide.
    static double shownPanelWidth(double rowWidth, double panelWidth, const PanelBounds& bounds);
    static double clamped(double stored, const PanelBounds& bounds);
    QWidget* panel() const { return m_panel; }
    SidePanelResizer* resizer() const { return m_resizer; }

    // --- Actions ---
    SessionActions actions();
    // Runs `work`; its failure becomes the action error, its success clears it.
    void perform(Work work);
    bool showsCompanion() const;
    // Opens the companion shell (creating it when needed) or hides its panel.
    void toggleTerminal();
    void startRenaming();
    void confirmStop();
    void confirmRemove();

    const std::optional<QString>& actionError() const;
    const std::optional<QString>& transferError() const;
    void setActionError(const std::optional<QString>& message);
    void setTransferError(const std::optional<QString>& message);

    // --- Parts, for the banners and the companion and for tests ---
    SessionHeader* header() const { return m_header; }
    TerminalPane* terminalPane() const { return m_pane; }
    // Where the keyboard can be in the view, as remembered for the session while another shows.
    enum class KeysPlace { agentTerminal, companion, sidePanel };
    // Where the keyboard is in the view now; none when it is elsewhere.
    std::optional<KeysPlace> keysPlace() const;
    // Where the keyboard goes as the view shows its session (the agent's terminal unless told):
    // none leaves it where it is; a terminal takes it once attached, the side panel as the view
    // shows. A place the view does not show gives it to the agent's terminal. Given before the
    // view is first shown.
    void setKeysOnShow(std::optional<KeysPlace> place);
    // The banners go here, between the header and the terminals, top to bottom.
    QVBoxLayout* bannerLayout() const { return m_banners; }
    SessionBanners* banners() const { return m_sessionBanners; }
    CompanionController* companion() const { return m_companion; }
    CompanionPanel* companionPanel() const { return m_companionPanel; }
    // The vertical split of the agent's terminal (first) and the companion's panel (below it).
    QSplitter* terminalSplit() const { return m_terminals; }
    // The confirmation or sheet the view shows now, if any.
    QMessageBox* confirmation() const { return m_confirmation; }
    NameSheet* renameSheet() const { return m_rename; }

  signals:
    void errorsChanged();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void buildLayout();
    SessionHeader::Handlers headerHandlers();
    void newTask();
    void refresh();
    void updatePane();
    void updatePanel();
    void layoutPanel();
    void publishActions();
    bool connected() const;
    bool isLocal() const;
    const PanelBounds& shownBounds() const;

    AppModel& m_model;
    QPointer<HostConnection> m_host;
    SessionInfo m_session;
    NewSession m_onNewSession;
    std::function<void()> m_onDoctor;
    QPointer<FocusedSessionActions> m_focused;

    SessionHeader* m_header = nullptr;
    QVBoxLayout* m_banners = nullptr;
    SessionBanners* m_sessionBanners = nullptr;
    CompanionController* m_companion = nullptr;
    CompanionPanel* m_companionPanel = nullptr;
    QSplitter* m_terminals = nullptr;
    QPointer<TerminalPane> m_pane;
    std::optional<KeysPlace> m_keysOnShow = KeysPlace::agentTerminal;
    bool m_shownOnce = false;
    std::optional<quint32> m_panePid;
    SidePanelResizer* m_resizer = nullptr;
    QWidget* m_panel = nullptr;
    QVBoxLayout* m_panelLayout = nullptr;
    QPointer<QWidget> m_panelContent;
    bool m_panelIsSummary = false;
    // The model's (showsChanges, showsSummary) as the panel last followed them; none before.
    std::optional<std::pair<bool, bool>> m_panelFlags;
    QPointer<QMessageBox> m_confirmation;
    QPointer<NameSheet> m_rename;
};
