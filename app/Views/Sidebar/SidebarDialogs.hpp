// The sidebar's confirmations and alerts: window-modal message boxes opened without blocking,
// whose buttons run their actions and whose closing (by any choice, Escape included) runs
// `closed`. Every button carries its text as accessible name. GUI thread.
#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>

#include <functional>

class SidebarDialogs {
  public:
    struct Button {
        QString text;
        QMessageBox::ButtonRole role = QMessageBox::AcceptRole;
        std::function<void()> action;
    };

    // A confirmation titled `title` with `message`, the buttons given and Cancel.
    static QMessageBox* confirm(QWidget* parent, const QString& title, const QString& message,
                                const QList<Button>& buttons, std::function<void()> closed = {});
    // An alert with one "OK" button.
    static QMessageBox* alert(QWidget* parent, const QString& title, const QString& message,
                              std::function<void()> closed = {});
};
