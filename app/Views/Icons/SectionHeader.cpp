/*
 * Builds a section heading from left to right: a small symbol, the title, then a stretch. Controls
 * added later go after the stretch, so they sit at the trailing end.
 */
#include "Views/Icons/SectionHeader.hpp"

#include <QHBoxLayout>
#include <QLabel>

#include "Design/Theme.hpp"
#include "Views/Components/SheetLook.hpp"
#include "Views/Components/Symbols.hpp"
#include "Views/Components/Tint.hpp"

namespace {

constexpr int kSymbolSide = 13;

}  // namespace

SectionHeader::SectionHeader(const QString& title, const QString& symbol, QWidget* parent)
    : QWidget(parent), m_layout(new QHBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);
    auto* icon = new QLabel(this);
    // The symbol pixmap is built from the label's palette and device pixel ratio in the callback
    // given to Tint::follow.
    Tint::follow(icon, [icon, symbol] {
        icon->setPixmap(Symbols::pixmap(symbol, Tint::secondary(icon->palette()), kSymbolSide,
                                        icon->devicePixelRatioF()));
    });
    auto* text = new QLabel(title, this);
    text->setFont(Theme::sectionFont());
    Tint::text(text, Tint::secondary);
    text->setAccessibleName(title);
    m_layout->addWidget(icon);
    m_layout->addWidget(text);
    // This stretch is why addTrailing's controls end up at the far edge.
    m_layout->addStretch(1);
}

void SectionHeader::addTrailing(QWidget* control) {
    m_layout->addWidget(control);
}
