// The Servers pane of the settings window: every host with its connection state and session
// count, and for each Reconnect (while not connected or connecting), Run Doctor (while connected)
// and, for a saved server, Remove… after a confirmation; then Add Server…, which opens the server
// wizard of the pane's own. Everything it shows is read live from the root model. A self-contained
// widget: the settings window places it in its tab. GUI thread; the root model must outlive it.
#pragma once

#include <QPointer>
#include <QWidget>

class AppModel;
class HostConnection;
class QMessageBox;
class QPushButton;
class QVBoxLayout;
class SymbolText;

class ServersSettingsPane : public QWidget {
    Q_OBJECT

  public:
    explicit ServersSettingsPane(AppModel& model, QWidget* parent = nullptr);

    // The dialogs the pane has open, for tests: the wizard, the doctor, the removal question.
    QWidget* openSheet() const;
    QMessageBox* removalQuestion() const;

  private:
    class HostRow;

    void rebuildRows();
    void addServer();
    void runDoctor(HostConnection* host);
    void askRemove(HostConnection* host);
    void showSheet(QWidget* sheet);

    AppModel& m_model;
    QVBoxLayout* m_rows;
    SymbolText* m_empty;
    QPushButton* m_add;
    QPointer<QWidget> m_sheet;
    QPointer<QMessageBox> m_removal;
};
