/*
 * Both confirmations go through `ask`. It builds a message box with the caller's accept button
 * next to Cancel, shows it without blocking and reports the answer through the callback once the
 * box finishes.
 */
#include "App/MessageBoxPrompts.hpp"

#include <QMessageBox>
#include <QPushButton>

void MessageBoxPrompts::ask(const QString& title, const QString& text, const QString& informative,
                            const QString& accept, std::function<void(bool)> answer) {
    auto* box = new QMessageBox(m_window);
    // The box frees itself when it closes, so each question costs one box.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Question);
    box->setWindowTitle(title);
    box->setText(text);
    box->setInformativeText(informative);
    QPushButton* yes = box->addButton(accept, QMessageBox::AcceptRole);
    QPushButton* no = box->addButton(QMessageBox::Cancel);
    yes->setAccessibleName(accept);
    no->setAccessibleName(no->text());
    // Cancel is the default, so Return declines unless the user picks the accept button.
    box->setDefaultButton(no);
    // With no window set, the box blocks the whole app instead of one window.
    box->setWindowModality(m_window ? Qt::WindowModal : Qt::ApplicationModal);
    connect(box, &QMessageBox::finished, box,
            [box, yes, answer] { answer(box->clickedButton() == yes); });
    // `open` returns at once, unlike `exec`; the answer comes later through `finished`.
    box->open();
}

void MessageBoxPrompts::confirmAddServer(const QString& alias, std::function<void(bool)> answer) {
    ask(tr("Add Server"), tr("Add the server “%1”?").arg(alias),
        tr("A link asks to open a session on the server “%1”, which is not in your list. Pivra "
           "will connect to it over SSH.")
            .arg(alias),
        tr("Add Server"), std::move(answer));
}

void MessageBoxPrompts::confirmRelaunch(std::function<void(bool)> answer) {
    ask(tr("Restart Pivra"), tr("Restart Pivra to use the new language?"),
        tr("Your sessions keep running while Pivra restarts."), tr("Restart Now"),
        std::move(answer));
}
