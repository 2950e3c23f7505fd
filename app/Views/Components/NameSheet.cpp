/*
 * Builds a small modal dialog asking for a name: a title, a line edit prefilled with the current
 * text, and Cancel and confirm buttons. The confirm button is enabled only while canConfirm holds
 * for the field's text, checked again on every edit, and confirming emits confirmed with the
 * field's text before accepting. confirmedName is the cleaning canConfirm applies: one line as
 * SessionNaming makes it, spaces and tabs trimmed at both ends.
 */
#include "Views/Components/NameSheet.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Model/Sessions/SessionNaming.hpp"

namespace {

constexpr int kWidth = 320;

bool isSpaceOrTab(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QFont titleFont(QFont font) {
    font.setPixelSize(20);
    font.setWeight(QFont::DemiBold);
    return font;
}

}  // namespace

NameSheet::NameSheet(const Texts& texts, const QString& text, bool allowsEmpty, QWidget* parent)
    : QDialog(parent),
      m_field(new QLineEdit(text, this)),
      m_confirm(new QPushButton(texts.confirm, this)),
      m_allowsEmpty(allowsEmpty) {
    setWindowTitle(texts.title);
    // Modal to its parent's window when there is one, to the whole application otherwise.
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    setFixedWidth(kWidth);
    setAccessibleName(texts.title);

    auto* title = new QLabel(texts.title, this);
    title->setFont(titleFont(title->font()));
    title->setWordWrap(true);
    title->setAccessibleName(texts.title);

    m_field->setPlaceholderText(texts.prompt);
    m_field->setAccessibleName(tr("Name"));
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setAccessibleName(cancel->text());
    // Cancel never becomes the default when it takes the focus, so Return keeps going to the
    // confirm button.
    cancel->setAutoDefault(false);
    m_confirm->setAccessibleName(texts.confirm);
    m_confirm->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(m_confirm);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(14);
    layout->addWidget(title);
    layout->addWidget(m_field);
    layout->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &NameSheet::confirm);
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& value) {
        // Checked on every edit, so an empty or blank name disables the confirm button unless
        // empty is allowed.
        m_confirm->setEnabled(canConfirm(value, m_allowsEmpty));
        emit textChanged(value);
    });
    // Also set once for the starting text, which no textChanged reports since the field was filled
    // before the connection.
    m_confirm->setEnabled(canConfirm(text, allowsEmpty));
}

QString NameSheet::text() const {
    return m_field->text();
}

void NameSheet::setText(const QString& text) {
    m_field->setText(text);
}

bool NameSheet::canConfirm(const QString& text, bool allowsEmpty) {
    // With allowsEmpty any text passes; otherwise a name of only spaces and tabs fails, e.g. " \t
    // " trims to empty.
    return allowsEmpty || !confirmedName(text).isEmpty();
}

QString NameSheet::confirmedName(const QString& raw) {
    const QString text = SessionNaming::oneLine(raw);
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Only spaces and tabs are trimmed, from both ends of the one-line text.
    while (begin < end && isSpaceOrTab(text.at(begin)))
        ++begin;
    while (end > begin && isSpaceOrTab(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

void NameSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus and selection on every show, so typing replaces the whole prefilled name.
    m_field->setFocus(Qt::OtherFocusReason);
    m_field->selectAll();
}

void NameSheet::confirm() {
    // Return reaches the default button only while it is enabled; this guards direct calls.
    if (!canConfirm(m_field->text(), m_allowsEmpty))
        return;
    // The field's text is emitted untrimmed.
    emit confirmed(m_field->text());
    accept();
}
