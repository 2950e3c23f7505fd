// The fix of the wizard's service row: install the app's daemon on a server that has none, or
// replace a daemon of another version (with both versions shown). Its button shows the progress
// of the installation and, after a failure, the error and "Retry Installation". It follows the
// wizard's state as it changes. GUI thread; the wizard's state must outlive it.
#pragma once

#include <QWidget>

class BusyIndicator;
class QLabel;
class QPushButton;
class ServerWizardModel;
class SymbolText;

class ServiceFix : public QWidget {
    Q_OBJECT
  public:
    enum class Form { Install, Update };

    ServiceFix(ServerWizardModel& wizard, Form form, QWidget* parent = nullptr);

    QPushButton* button() const { return m_button; }

  private:
    void refresh();

    ServerWizardModel& m_wizard;
    Form m_form;
    SymbolText* m_versions = nullptr;
    SymbolText* m_error;
    QPushButton* m_button;
    BusyIndicator* m_busy;
};
