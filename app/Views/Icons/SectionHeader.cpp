#include "Views/Icons/SectionHeader.hpp"

#include <QHBoxLayout>
#include <QLabel>

#include "Design/Theme.hpp"
#include "Views/Components/SheetLook.hpp"
#include "Views/Components/Symbols.hpp"

namespace {

constexpr int kSymbolSide = 13;

}  // namespace

SectionHeader::SectionHeader(const QString& title, const QString& symbol, QWidget* parent)
    : QWidget(parent), m_layout(new QHBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);
    const QColor secondary = SheetLook::secondaryText(parent);
    auto* icon = new QLabel(this);
    icon->setPixmap(Symbols::pixmap(symbol, secondary, kSymbolSide, devicePixelRatioF()));
    auto* text = new QLabel(title, this);
    text->setFont(Theme::sectionFont());
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, secondary);
    text->setPalette(palette);
    text->setAccessibleName(title);
    m_layout->addWidget(icon);
    m_layout->addWidget(text);
    m_layout->addStretch(1);
}

void SectionHeader::addTrailing(QWidget* control) {
    m_layout->addWidget(control);
}
