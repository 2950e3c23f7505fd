/*
 * Draws the picker's preview according to the last show call. Each show method stores its data,
 * records which of the three kinds is current and schedules a repaint. paintEvent then switches on
 * that kind: an outline for nothing, or drawing handed to the shared symbol and logo tile
 * painters.
 */
#include "Views/Icons/IconPreview.hpp"

#include <QPainter>
#include <QPainterPath>

#include "Design/Theme.hpp"
#include "Views/Components/LogoTile.hpp"
#include "Views/Components/SheetLook.hpp"
#include "Views/Components/SymbolTile.hpp"

namespace {

constexpr qreal kEmptyCorner = 12;

}  // namespace

IconPreview::IconPreview(ProjectSymbolStore& symbols, QWidget* parent)
    : QWidget(parent), m_symbols(symbols) {
    setFixedSize(kSide, kSide);
}

void IconPreview::showNothing() {
    m_kind = Kind::Nothing;
    update();
}

void IconPreview::showSymbol(const ProjectSymbol& symbol) {
    m_kind = Kind::Symbol;
    m_symbol = symbol;
    update();
}

void IconPreview::showLogo(const std::optional<QImage>& image) {
    m_kind = Kind::Logo;
    m_logo = image;
    update();
}

void IconPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    switch (m_kind) {
        case Kind::Nothing: {
            QPainterPath frame;
            // The half-pixel inset puts the 1-pixel pen on whole pixels inside the widget; without
            // it, half the outline would be clipped at the edges.
            frame.addRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), kEmptyCorner, kEmptyCorner);
            painter.setPen(QPen(SheetLook::secondaryText(this), 1));
            painter.drawPath(frame);
            return;
        }
        case Kind::Symbol:
            // The symbol is drawn through the store, with the light or dark variant picked from
            // the current palette.
            return SymbolTile::paint(painter, bounds, m_symbols, m_symbol,
                                     Theme::isDark(palette()));
        case Kind::Logo:
            return LogoTile::paint(painter, bounds, m_logo);
    }
}
