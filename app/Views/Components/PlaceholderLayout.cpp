#include "Views/Components/PlaceholderLayout.hpp"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

void PlaceholderLayout::fill(QDialog* dialog, const QString& subject) {
    // With no parent there is no window to be modal over, so the dialog blocks the whole
    // application instead.
    dialog->setWindowModality(dialog->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->setAccessibleName(dialog->windowTitle());
    auto* layout = new QVBoxLayout(dialog);
    auto* label = new QLabel(subject, dialog);
    label->setAccessibleName(subject);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    buttons->button(QDialogButtonBox::Close)
        ->setAccessibleName(QCoreApplication::translate("PlaceholderLayout", "Close"));
    // The Close button emits rejected, so the dialog always ends through reject.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(buttons);
}
