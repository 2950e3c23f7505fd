// The usage details, shown in a popover beside the usage block's info button: every window of
// each agent with its percentage, bar and reset time, how old the figures are, the problem the
// store reported, a refresh that does not wait for the usual spacing (a vendor's wait still holds
// it back), and the one switch of the feature: whether Pivra may read Claude Code's login.
//
// A frameless `Qt::Popup` window that deletes itself when it closes; it follows the store live
// while open. A refresh it started runs to its end even when it closes. Holds a reference to the
// store, which must outlive it. GUI thread.
#pragma once

#include <QFrame>
#include <QPointer>

#include <optional>

#include "Model/Usage/AgentUsage.hpp"

class QCheckBox;
class QLabel;
class QToolButton;
class QVBoxLayout;
class UsageStore;

class UsageDetails : public QFrame {
    Q_OBJECT
  public:
    explicit UsageDetails(UsageStore& store, QWidget* parent = nullptr);

    // Shows the popover at the trailing side of `anchor`, within the screen.
    void popUp(QWidget* anchor);

    QToolButton* refreshButton() const { return m_refresh; }
    // A refresh started with the button has not ended yet.
    bool refreshing() const { return m_refreshing; }
    QCheckBox* claudeSwitch() const { return m_claudeSwitch; }

    // A window's title here: "Session (5 hours)" for the session window, else its display label.
    static QString title(const UsageWindow& window);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    struct Section {
        QWidget* widget = nullptr;
        QLabel* asOf = nullptr;
        QWidget* body = nullptr;
        QVBoxLayout* bodyLayout = nullptr;
    };
    Section makeSection(const QString& presetID, const QString& name, QWidget* footer);
    void fill(Section& section, const std::optional<AgentUsage>& usage);
    void refreshSections();
    void place();
    void startRefresh();

    UsageStore& m_store;
    QPointer<QWidget> m_anchor;
    QToolButton* m_refresh;
    bool m_refreshing = false;  // a refresh started here has not ended yet
    QCheckBox* m_claudeSwitch;
    Section m_claude;
    Section m_codex;
};
