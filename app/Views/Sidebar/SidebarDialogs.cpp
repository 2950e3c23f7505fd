#include "Views/Sidebar/SidebarDialogs.hpp"

#include <QPushButton>

namespace {

QMessageBox* box(QWidget* parent, const QString& title, const QString& message) {
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    box->setWindowTitle(title);
    box->setAccessibleName(title);
    box->setText(title);
    box->setInformativeText(message);
    return box;
}

}  // namespace

QMessageBox* SidebarDialogs::confirm(QWidget* parent, const QString& title, const QString& message,
                                     const QList<Button>& buttons, std::function<void()> closed) {
    QMessageBox* dialog = box(parent, title, message);
    dialog->setIcon(QMessageBox::Warning);
    QList<std::pair<QAbstractButton*, std::function<void()>>> actions;
    for (const Button& button : buttons) {
        QPushButton* push = dialog->addButton(button.text, button.role);
        push->setAccessibleName(button.text);
        actions << std::pair<QAbstractButton*, std::function<void()>>(push, button.action);
    }
    QPushButton* cancel = dialog->addButton(QMessageBox::Cancel);
    cancel->setAccessibleName(cancel->text().remove(QLatin1Char('&')));
    dialog->setDefaultButton(cancel);
    dialog->setEscapeButton(cancel);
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

QMessageBox* SidebarDialogs::alert(QWidget* parent, const QString& title, const QString& message,
                                   std::function<void()> closed) {
    QMessageBox* dialog = box(parent, title, message);
    dialog->setIcon(QMessageBox::Critical);
    QPushButton* ok = dialog->addButton(QMessageBox::Ok);
    ok->setAccessibleName(ok->text().remove(QLatin1Char('&')));
    QObject::connect(dialog, &QMessageBox::finished, dialog, [closed] {
        if (closed)
            closed();
    });
    dialog->open();
    return dialog;
}
