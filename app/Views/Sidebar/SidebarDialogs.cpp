/*
 * Builds the sidebar's message boxes on one helper that makes a self-deleting box, modal to its
 * parent's window or, with no parent, to the whole application, and opens it without blocking.
 * `confirm` adds the caller's buttons plus a Cancel that is both default and Escape button; when
 * the box finishes, it runs `closed` first, then the action of the clicked button, if any.
 * `confirmStop` and `confirmRemoveRunning` wrap `confirm`: their destructive button hands a
 * closure with the daemon work to `perform`, which supplies the callback that hears the outcome.
 * `alert` offers one OK and runs only `closed`.
 */
#include "Views/Sidebar/SidebarDialogs.hpp"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>

#include "Connection/DaemonCalls.hpp"
#include "Views/Components/ConfirmationLook.hpp"

namespace {

// The title is used three times: as window title, as accessible name and, through
// `ConfirmationLook::wrappable`, as the box's main text, with `message` beneath it.
QMessageBox* box(QWidget* parent, const QString& title, const QString& message) {
    auto* box = new QMessageBox(parent);
    // The box frees itself once closed, so the pointer the callers get back is good only until the
    // box finishes.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    box->setWindowTitle(title);
    box->setAccessibleName(title);
    box->setText(ConfirmationLook::wrappable(title));
    box->setInformativeText(message);
    return box;
}

}  // namespace

QMessageBox* SidebarDialogs::confirm(QWidget* parent, const QString& title, const QString& message,
                                     const QList<Button>& buttons, std::function<void()> closed) {
    QMessageBox* dialog = box(parent, title, message);
    dialog->setIcon(QMessageBox::Warning);
    // Each added button is paired with its action here and the list is copied into the `finished`
    // handler, which matches the clicked button against it.
    QList<std::pair<QAbstractButton*, std::function<void()>>> actions;
    for (const Button& button : buttons) {
        QPushButton* push = dialog->addButton(button.text, button.role);
        push->setAccessibleName(button.text);
        if (button.role == QMessageBox::DestructiveRole)
            ConfirmationLook::markDestructive(push);
        actions << std::pair<QAbstractButton*, std::function<void()>>(push, button.action);
    }
    // Cancel is added last and made both default and Escape button, so Return or Escape never
    // triggers a destructive action; Escape clicks Cancel, which matches no entry in `actions`.
    QPushButton* cancel = dialog->addButton(QMessageBox::Cancel);
    // The standard button's text may carry a '&' mnemonic marker; it is stripped so a screen
    // reader reads the plain word.
    cancel->setAccessibleName(cancel->text().remove(QLatin1Char('&')));
    dialog->setDefaultButton(cancel);
    dialog->setEscapeButton(cancel);
    // The handler has the box as context, so the connection ends with the box; `clickedButton` is
    // read first, and `closed` runs before the chosen action whichever way the box was closed.
    QObject::connect(dialog, &QMessageBox::finished, dialog, [dialog, actions, closed] {
        QAbstractButton* clicked = dialog->clickedButton();
        if (closed)
            closed();
        for (const auto& [button, action] : actions)
            if (button == clicked && action)
                action();
    });
    dialog->open();
    return dialog;
}

QMessageBox* SidebarDialogs::confirmStop(QWidget* parent, HostConnection* host,
                                         const SessionInfo& session, Perform perform,
                                         std::function<void()> closed) {
    // The connection may be destroyed while the box is open; the guarded pointer turns that into a
    // `LinkError::closed()` report instead of a call on a dead object.
    QPointer<HostConnection> weak = host;
    const QString id = session.id;
    // Nothing reaches the daemon until `perform` calls this closure with `done`; `done` then gets
    // exactly one outcome: closed, the connection's error, or the daemon's reply to
    // "session.kill".
    const auto stop = [weak, id](AppModel::StatusCallback done) {
        if (!weak)
            return done(LinkError::closed());
        auto connection = weak->requireConnection();
        if (!connection)
            return done(connection.error());
        callDaemon<Empty>(*connection.value(), QStringLiteral("session.kill"), SessionRef{id},
                          [done](LinkResult<Empty> result) {
                              // An empty successful reply becomes `Done`; a failed one passes its
                              // error on.
                              done(result ? LinkStatus(Done{}) : LinkStatus(result.error()));
                          });
    };
    return confirm(parent, QCoreApplication::translate("SidebarView", "Stop %1?").arg(session.name),
                   QCoreApplication::translate("SidebarView",
                                               "The process is terminated. Its output stays "
                                               "visible until you remove the session."),
                   {{QCoreApplication::translate("SidebarView", "Stop Session"),
                     QMessageBox::DestructiveRole, [perform, stop] { perform(stop); }}},
                   std::move(closed));
}

QMessageBox* SidebarDialogs::confirmRemoveRunning(QWidget* parent, AppModel& model,
                                                  HostConnection* host, const SessionInfo& session,
                                                  Perform perform, std::function<void()> closed) {
    QPointer<HostConnection> weak = host;
    // The model is guarded like the host, and the session is copied into the closure so it stays
    // valid however long the box stays open.
    QPointer<AppModel> owner = &model;
    const auto remove = [owner, weak, session](AppModel::StatusCallback done) {
        if (!owner || !weak)
            return done(LinkError::closed());
        owner->stopAndRemove(session, weak, std::move(done));
    };
    return confirm(
        parent, QCoreApplication::translate("SidebarView", "Remove %1?").arg(session.name),
        QCoreApplication::translate("SidebarView",
                                    "It is still running. Its process is terminated and the "
                                    "session disappears from the list."),
        {{QCoreApplication::translate("SidebarView", "Remove Session"),
          QMessageBox::DestructiveRole, [perform, remove] { perform(remove); }}},
        std::move(closed));
}

QMessageBox* SidebarDialogs::alert(QWidget* parent, const QString& title, const QString& message,
                                   std::function<void()> closed) {
    QMessageBox* dialog = box(parent, title, message);
    dialog->setIcon(QMessageBox::Critical);
    QPushButton* ok = dialog->addButton(QMessageBox::Ok);
    ok->setAccessibleName(ok->text().remove(QLatin1Char('&')));
    // An alert has no actions: whatever closes it only runs `closed`.
    QObject::connect(dialog, &QMessageBox::finished, dialog, [closed] {
        if (closed)
            closed();
    });
    dialog->open();
    return dialog;
}
