// The wizard's Check step: "Connecting to <name>", the five rows of the connection check with
// their states, the fix under the blocked row (the host-key panel, the login help, installing or
// updating the daemon, or the failure's own words), the failure under "Technical Details" with a
// copy button, and, when adding, the note that the server is already saved. The page is named by
// its title ("Connecting to <name>"), for the keyboard to rest on while a check runs. It follows
// the wizard's state as it changes; a fix is rebuilt only when the blocker changes, so the
// host-key panel keeps its state while shown. GUI thread; the wizard's state must outlive the
// page.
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

    // The fix shown under the blocked row; none while running or without a host. It is named
    // after the blocked row.
    QWidget* fix() const { return m_fix; }
    // The button of the fix that acts on it (trusting the key, installing), while it is shown and
    // takes a press; else none.
    QWidget* fixAction() const;
    // What the finished check found, as one text to say: the blocked row and its state, the fix's
    // own words, and the note that the server is saved.
    QString outcome() const;

  signals:
    // A button of the fix was shown or enabled (the host-key panel offers to trust once the key
    // has come).
    void fixActionChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    QString m_fixWhy;    // the wizard's shellPathWhy when the fix was made
    QString m_fixWords;  // the fix's own message, when it is one
    Disclosure* m_details;
    CommandBox* m_detailsText;
    SymbolText* m_saved;
};
