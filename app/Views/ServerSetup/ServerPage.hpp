// The wizard's Server step: the SSH destination (focused when the step opens) and the optional
// name in the sidebar, the validation message, and the aliases of the user's SSH configuration
// not added yet, narrowed as the user types; clicking one fills the destination. Return in either
// field presses the wizard's default button, "Check Connection". GUI thread; the wizard's state
// must outlive the page.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QVBoxLayout;
class ServerWizardModel;
class SymbolText;

class ServerPage : public QWidget {
    Q_OBJECT
  public:
    ServerPage(ServerWizardModel& wizard, QWidget* parent = nullptr);

    QLineEdit* destinationField() const { return m_destination; }
    QLineEdit* nameField() const { return m_name; }

  private:
    void refresh();
    void rebuildAliases(const QStringList& aliases, const QString& query);

    ServerWizardModel& m_wizard;
    QLineEdit* m_destination;
    QLineEdit* m_name;
    SymbolText* m_problem;
    SymbolText* m_aliasHeading;
    QWidget* m_aliases;
    QVBoxLayout* m_aliasColumn;
    QStringList m_shownAliases;
    QString m_shownQuery;
};
