/*
 * Builds a collapsible group in which a checkable tool button is the header and its checked state
 * is the expanded state, so isExpanded and setExpanded only read and write the button. Every
 * toggle, whether by click or by setExpanded, shows or hides the content widget, redraws the
 * chevron and emits expandedChanged.
 */
#include "Views/ServerSetup/Disclosure.hpp"

#include <QEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "Views/Components/FocusRingButton.hpp"
#include "Views/Components/SheetLook.hpp"
#include "Views/Components/Symbols.hpp"

Disclosure::Disclosure(const QString& title, QWidget* parent)
    : QWidget(parent), m_toggle(new FocusRingButton(this)), m_content(new QWidget(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_toggle->setCheckable(true);
    m_toggle->setAutoRaise(true);
    m_toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toggle->setFocusPolicy(Qt::StrongFocus);
    column->addWidget(m_toggle, 0, Qt::AlignLeft);
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_content);
    // Hidden at first to match the unchecked button, because toggled fires only on a change and
    // nothing else would hide it.
    m_content->hide();
    setTitle(title);
    connect(m_toggle, &QToolButton::toggled, this, [this](bool expanded) {
        m_content->setVisible(expanded);
        applyIcon();
        emit expandedChanged(expanded);
    });
    applyIcon();
}

void Disclosure::setTitle(const QString& title) {
    m_toggle->setText(title);
    m_toggle->setAccessibleName(title);
}

void Disclosure::setTitleFont(const QFont& font) {
    m_toggle->setFont(font);
}

bool Disclosure::isExpanded() const {
    return m_toggle->isChecked();
}

void Disclosure::setExpanded(bool expanded) {
    m_toggle->setChecked(expanded);
}

void Disclosure::changeEvent(QEvent* event) {
    // The chevron's colour comes from the palette, so a theme switch redraws it here.
    if (event->type() == QEvent::PaletteChange)
        applyIcon();
    QWidget::changeEvent(event);
}

void Disclosure::applyIcon() {
    m_toggle->setIcon(Symbols::icon(
        isExpanded() ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"),
        SheetLook::secondaryText(this)));
}
