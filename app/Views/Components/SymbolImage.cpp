/*
 * Shows one symbol as the label's pixmap, drawn at construction and again on each palette change,
 * in the colour its role has at that moment.
 */
#include "Views/Components/SymbolImage.hpp"

#include <QEvent>

#include "Views/Components/Symbols.hpp"

SymbolImage::SymbolImage(QString symbol, QPalette::ColorRole role, int size, QWidget* parent)
    : QLabel(parent), m_symbol(std::move(symbol)), m_role(role), m_size(size) {
    setAlignment(Qt::AlignCenter);
    draw();
}

void SymbolImage::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        draw();
}

void SymbolImage::draw() {
    // Drawn at the widget's device pixel ratio so the pixmap stays sharp on high-density screens.
    setPixmap(Symbols::pixmap(m_symbol, palette().color(m_role), m_size, devicePixelRatioF()));
}
