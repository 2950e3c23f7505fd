// The agents' usage block at the foot of the sidebar: a header that switches between the compact
// form (one line per agent with at most two small meters) and the detailed form (a row per window
// with its bar, percentage and time left), kept in `AppSettings::sidebarUsageExpanded`, and an
// info button that opens the usage details in a popover. Claude Code's block shows while a login
// of it is stored (as a button to the popover's switch while reading it is off), Codex's while it
// has a session folder; with neither the block is hidden and takes no room.
//
// Reads everything from the usage store and redraws when it changes. Holds references to the
// store and the settings, which must outlive it. GUI thread.
#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

#include "Model/Usage/AgentUsage.hpp"

class AppModel;
class AppSettings;
class QToolButton;
class QVBoxLayout;
class UsageDetails;
class UsageExpandButton;
class UsageStore;

class UsageSummary : public QWidget {
    Q_OBJECT

  public:
    explicit UsageSummary(AppModel& model, QWidget* parent = nullptr);
    UsageSummary(UsageStore& store, AppSettings& settings, QWidget* parent = nullptr);

    // Whether the details popover is open; opening it places it beside the info button.
    bool showsDetails() const;
    void setShowsDetails(bool shows);
    UsageDetails* details() const;

    // What a screen reader says of an agent's compact line: "Codex: Session 42 percent used, Week
    // 7 percent used" (the first two windows), else the problem, else "loading".
    static QString accessibilityText(const QString& name, const std::optional<AgentUsage>& usage);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void rebuild();
    QWidget* agent(const QString& presetID, const QString& name,
                   const std::optional<AgentUsage>& usage, bool off, bool expanded);
    QWidget* showUsageButton(const QString& presetID, const QString& name);
    QWidget* detailedBlock(const QString& presetID, const QString& name,
                           const std::optional<AgentUsage>& usage);
    QWidget* compactRow(const QString& presetID, const QString& name,
                        const std::optional<AgentUsage>& usage);

    UsageStore& m_store;
    AppSettings& m_settings;
    UsageExpandButton* m_expand;
    QToolButton* m_info;
    QWidget* m_agents;
    QVBoxLayout* m_agentsLayout;
    QPointer<UsageDetails> m_details;
};
