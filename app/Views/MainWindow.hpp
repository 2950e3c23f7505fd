// The app's main window. For now it holds the list of the local host's sessions; the split view
// with the sidebar and the session detail comes with the views. Lives on the GUI thread.
#pragma once

#include <QMainWindow>

class QListWidget;

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit MainWindow(QWidget* parent = nullptr);

    // The list that shows one row per session of the local host.
    QListWidget* sessionList() const { return m_sessionList; }

  private:
    QListWidget* m_sessionList = nullptr;
};
