/*
 * Implements SettingsForm, a scroll area whose content is one vertical layout ending in a stretch.
 * addSection and addWidget insert before that stretch, so items stack from the top in the order
 * they are added. Each section's form layout is recorded so that alignLabels, run at every show,
 * can give all label columns one width. The static helpers show stored values without reporting
 * them as edits and pose window-modal confirmations.
 */
#include "Views/Settings/SettingsForm.hpp"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

#include "Design/Theme.hpp"

SettingsForm::SettingsForm(QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes from the tabs straight to the first control; the area still scrolls to the
    // control that takes the focus.
    setFocusPolicy(Qt::NoFocus);
    m_content = new QWidget(this);
    m_layout = new QVBoxLayout(m_content);
    m_layout->setContentsMargins(8, 8, 8, 8);
    m_layout->setSpacing(6);
    // Kept as the last item: every insert goes at count() - 1, just before it. After two sections
    // the layout holds box, footer, box, footer, stretch.
    m_layout->addStretch(1);
    setWidget(m_content);
}

SettingsForm::Section SettingsForm::addSection(const QString& title, const QString& footer) {
    Section section;
    // A group box's title takes "&" as the mark of its shortcut letter.
    section.box =
        new QGroupBox(QString(title).replace(QLatin1Char('&'), QLatin1String("&&")), m_content);
    section.rows = new QFormLayout(section.box);
    section.rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    section.rows->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    section.footer = secondaryLabel(QString(), m_content);
    section.footer->setFont(Theme::metadataFont());
    section.footer->setContentsMargins(4, 0, 4, 8);
    setFooter(section.footer, footer);
    m_layout->insertWidget(m_layout->count() - 1, section.box);
    m_layout->insertWidget(m_layout->count() - 1, section.footer);
    m_sections.append(section.rows);
    return section;
}

void SettingsForm::addWidget(QWidget* widget) {
    m_layout->insertWidget(m_layout->count() - 1, widget);
}

QLabel* SettingsForm::secondaryLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

void SettingsForm::showText(QLineEdit* field, const QString& text) {
    if (field->text() == text)
        return;
    // Blocking signals keeps textChanged silent, so the commit that onEditEnded connects does not
    // write the shown value back.
    const QSignalBlocker blocker(field);
    field->setText(text);
}

void SettingsForm::onEditEnded(QLineEdit* field, QObject* context, std::function<void()> commit) {
    connect(field, &QLineEdit::editingFinished, context, commit);
    // A field that is not where its window's keyboard is cannot be typed into: its text was set.
    connect(field, &QLineEdit::textChanged, context, [field, commit] {
        // Typed edits leave the focus on the field and wait for editingFinished; only a change
        // made while the focus is elsewhere commits here.
        if (field->window()->focusWidget() != field)
            commit();
    });
}

void SettingsForm::showChoice(QComboBox* box, const QVariant& data) {
    const QSignalBlocker blocker(box);
    // findData gives -1 for an absent value, which leaves no item selected.
    box->setCurrentIndex(box->findData(data));
}

void SettingsForm::keepNaturalWidth(QWidget* control) {
    control->setSizePolicy(QSizePolicy::Fixed, control->sizePolicy().verticalPolicy());
}

QMessageBox* SettingsForm::confirm(QWidget* parent, const QString& title, const QString& message,
                                   const QString& action, std::function<void()> act) {
    auto* question =
        new QMessageBox(QMessageBox::Question, title, title, QMessageBox::Cancel, parent);
    question->setInformativeText(message);
    // Deleted when closed, so the returned pointer is stale once the question is answered; a
    // QPointer to it turns null then.
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->setWindowModality(Qt::WindowModal);
    QPushButton* button = question->addButton(action, QMessageBox::AcceptRole);
    button->setAccessibleName(action);
    question->setDefaultButton(QMessageBox::Cancel);
    // With parent as the context, act is disconnected if the parent is destroyed first.
    QObject::connect(button, &QPushButton::clicked, parent, std::move(act));
    // open() returns at once; the answer arrives later through the button's clicked signal.
    question->open();
    return question;
}

void SettingsForm::showEvent(QShowEvent* event) {
    // Labels are aligned before the base show runs, so rows added since the last show are covered.
    alignLabels();
    QScrollArea::showEvent(event);
}

// Works in two passes: first the widest label size hint, then that width as the minimum of every
// label widget. Labels of 80 and 120 pixels both get 120.
void SettingsForm::alignLabels() {
    int width = 0;
    for (QFormLayout* rows : std::as_const(m_sections))
        for (int row = 0; row < rows->rowCount(); ++row)
            if (QLayoutItem* label = rows->itemAt(row, QFormLayout::LabelRole))
                width = std::max(width, label->sizeHint().width());
    for (QFormLayout* rows : std::as_const(m_sections))
        for (int row = 0; row < rows->rowCount(); ++row)
            if (QLayoutItem* label = rows->itemAt(row, QFormLayout::LabelRole))
                if (label->widget())
                    label->widget()->setMinimumWidth(width);
}

void SettingsForm::setFooter(QLabel* footer, const QString& text) {
    footer->setText(text);
    footer->setVisible(!text.isEmpty());
}

QCheckBox* settingToggle(const QString& text, QWidget* parent, AppSettings& settings,
                         void (AppSettings::*set)(bool)) {
    auto* box = new QCheckBox(text, parent);
    box->setAccessibleName(text);
    // toggled fires for setChecked from code as well as for a click, so setting the box from code
    // also writes the setting.
    QObject::connect(box, &QCheckBox::toggled, parent,
                     [&settings, set](bool on) { (settings.*set)(on); });
    return box;
}
