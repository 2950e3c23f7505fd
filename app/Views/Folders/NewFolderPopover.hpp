// The popover of the folder picker's "New Folder…" button: a name field, the failure of the last
// attempt or the hint about slashes, and Create. It asks the host's daemon to create the folder
// inside the listed one and hands the result to the picker through the form's callbacks; the
// picker closes it then. Closing it while a request is under way lets the request finish.
//
// A frameless `Qt::Popup` window that deletes itself when it closes. GUI thread.
#pragma once

#include <QFrame>

#include "Model/Folders/NewFolderForm.hpp"

class BusyIndicator;
class QLabel;
class QLineEdit;
class QPushButton;

class NewFolderPopover : public QFrame {
    Q_OBJECT
  public:
    NewFolderPopover(HostConnection* host, const QString& parent,
                     NewFolderForm::Callbacks callbacks, QWidget* parentWidget = nullptr);

    // Shows the popover under `anchor` with the whole default name selected in a focused field.
    void popUp(QWidget* anchor);

    NewFolderForm& form() { return *m_form; }
    QLineEdit* nameField() const { return m_name; }
    QPushButton* createButton() const { return m_create; }
    QLabel* messageLabel() const { return m_message; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void refresh();

    NewFolderForm* m_form;
    QLineEdit* m_name;
    QLabel* m_message;
    BusyIndicator* m_busy;
    QPushButton* m_create;
};
