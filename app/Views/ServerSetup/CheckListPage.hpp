// The wizard's Check step: "Connecting to <name>", the five rows of the connection check with
// their states, the fix under the blocked row (the host-key panel, the login help, installing or
// updating the daemon, or the failure's own words), the failure under "Technical Details" with a
// copy button, and, when adding, the note that the server is already saved. It follows the
// wizard's state as it changes; a fix is rebuilt only when the blocker changes, so the host-key
// panel keeps its state while shown. GUI thread; the wizard's state must outlive the page.
#pragma once

#include <QWidget>

#include <map>
#include <optional>

#include "Model/ServerSetup/ConnectionCheck.hpp"

class CommandBox;
class Disclosure;
class QVBoxLayout;
class ServerWizardModel;
class SymbolText;

class CheckListPage : public QWidget {
    Q_OBJECT
  public:
    CheckListPage(ServerWizardModel& wizard, QWidget* parent = nullptr);

    // The fix shown under the blocked row; none while running or without a host.
    QWidget* fix() const { return m_fix; }

  private:
    class Row;

    void refresh();
    void replaceFix();
    QWidget* makeFix(const Blocker& blocker);

    ServerWizardModel& m_wizard;
    SymbolText* m_title;
    QVBoxLayout* m_rows;
    std::map<CheckRow, Row*> m_rowViews;
    QWidget* m_fix = nullptr;
    std::optional<std::pair<CheckState, QString>> m_fixFor;
    Disclosure* m_details;
    CommandBox* m_detailsText;
    SymbolText* m_saved;
};
