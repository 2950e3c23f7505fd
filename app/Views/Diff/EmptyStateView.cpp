/*
 * Lays out an icon, a bold title and a selectable plain-text description in a centred column
 * between two stretches. `setContent` stores the symbol and texts, then calls `applyColors`.
 * `applyColors` renders the symbol at 44 logical pixels in the secondary text colour and gives the
 * description that colour. A palette change reruns it, so the icon and description follow the
 * appearance.
 */
#include "Views/Diff/EmptyStateView.hpp"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Views/Diff/DiffTheme.hpp"

EmptyStateView::EmptyStateView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    layout->addStretch(1);
    m_icon = new QLabel(this);
    m_icon->setAlignment(Qt::AlignCenter);
    m_title = new QLabel(this);
    QFont titleFont = Theme::detailTitleFont();
    titleFont.setPixelSize(17);
    titleFont.setWeight(QFont::Bold);
    m_title->setFont(titleFont);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_description = new QLabel(this);
    m_description->setFont(Theme::bodyFont());
    m_description->setAlignment(Qt::AlignCenter);
    m_description->setWordWrap(true);
    m_description->setTextFormat(Qt::PlainText);
    m_description->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_icon);
    layout->addSpacing(4);
    layout->addWidget(m_title);
    layout->addWidget(m_description);
    layout->addStretch(1);
    // Run once here so the icon shows the default symbol before any `setContent`.
    applyColors();
}

void EmptyStateView::setContent(DiffIcons::Symbol symbol, const QString& title,
                                const QString& description) {
    m_symbol = symbol;
    m_title->setText(title);
    m_description->setText(description);
    setAccessibleName(title);
    setAccessibleDescription(description);
    applyColors();
}

QString EmptyStateView::title() const {
    return m_title->text();
}

QString EmptyStateView::description() const {
    return m_description->text();
}

void EmptyStateView::changeEvent(QEvent* event) {
    // The `m_description` check guards against a `PaletteChange` delivered before the constructor
    // has created the labels.
    if (event->type() == QEvent::PaletteChange && m_description)
        applyColors();
    QWidget::changeEvent(event);
}

void EmptyStateView::applyColors() {
    const QColor secondary = DiffTheme::secondaryText(palette());
    // The pixmap is drawn for the current `devicePixelRatioF` and is redrawn only on `setContent`
    // or a palette change.
    m_icon->setPixmap(DiffIcons::pixmap(m_symbol, secondary, 44, devicePixelRatioF()));
    QPalette p = m_description->palette();
    // Only the description is tinted; the title keeps its palette's `WindowText`.
    p.setColor(QPalette::WindowText, secondary);
    m_description->setPalette(p);
}
