// The confirmations and alerts of the sidebar and the session detail view: window-modal message
// boxes opened without blocking, whose buttons run their actions and whose closing (by any choice,
// Escape included) runs `closed`. Every button carries its text as accessible name. GUI thread.
#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>

#include <functional>

#include "Model/AppModel.hpp"

class SidebarDialogs {
  public:
    // Runs work that needs the daemon and reports its outcome to `done`.
    using Perform = std::function<void(std::function<void(AppModel::StatusCallback done)>)>;

    struct Button {
        QString text;
        QMessageBox::ButtonRole role = QMessageBox::AcceptRole;
        std::function<void()> action;
    };

    // A confirmation titled `title` with `message`, the buttons given and Cancel.
    static QMessageBox* confirm(QWidget* parent, const QString& title, const QString& message,
                                const QList<Button>& buttons, std::function<void()> closed = {});
    // "Stop <name>?": Stop Session ends the session's process through `perform`.
    static QMessageBox* confirmStop(QWidget* parent, HostConnection* host,
                                    const SessionInfo& session, Perform perform,
                                    std::function<void()> closed = {});
    // "Remove <name>?" for a session still running: Remove Session ends its process and removes
    // it through `perform`.
    static QMessageBox* confirmRemoveRunning(QWidget* parent, AppModel& model, HostConnection* host,
                                             const SessionInfo& session, Perform perform,
                                             std::function<void()> closed = {});
    // An alert with one "OK" button.
    static QMessageBox* alert(QWidget* parent, const QString& title, const QString& message,
                              std::function<void()> closed = {});
};
