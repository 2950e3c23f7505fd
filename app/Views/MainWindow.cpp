#include "Views/MainWindow.hpp"

#include <QListWidget>

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(tr("Pivra"));
    m_sessionList = new QListWidget(this);
    m_sessionList->setObjectName(QStringLiteral("sessionList"));
    setCentralWidget(m_sessionList);
    resize(900, 600);
}
