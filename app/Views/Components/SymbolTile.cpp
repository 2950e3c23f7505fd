/*
 * Paints a project's symbol tile: a stored logo through LogoTile, or a named symbol in white,
 * centred on a rounded square filled with a gradient of its tint that is lighter at the top. The
 * static paint serves both the widget's own paintEvent and callers that draw tiles into their own
 * painters. The widget keeps a reference to the store and repaints whenever the store reports that
 * its symbols changed.
 */
#include "Views/Components/SymbolTile.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "Design/Theme.hpp"
#include "Model/Icons/ProjectSymbolStore.hpp"
#include "Views/Components/LogoTile.hpp"
#include "Views/Components/Symbols.hpp"

SymbolTile::SymbolTile(ProjectSymbolStore& symbols, const ProjectSymbol& symbol, int size,
                       QWidget* parent)
    : QWidget(parent), m_symbols(symbols), m_symbol(symbol) {
    setFixedSize(size, size);
    // Any change in the store repaints the tile, so a logo loaded or replaced later shows without
    // the tile being made again.
    connect(&symbols, &ProjectSymbolStore::symbolsChanged, this, qOverload<>(&QWidget::update));
}

QColor SymbolTile::tintColor(ProjectSymbol::Tint tint, bool dark) {
    using Tint = ProjectSymbol::Tint;
    switch (tint) {
        case Tint::Blue:
            return Theme::blue(dark);
        case Tint::Indigo:
            return Theme::color(dark ? QStringLiteral("#5E5CE6") : QStringLiteral("#5856D6"));
        case Tint::Purple:
            return Theme::color(dark ? QStringLiteral("#BF5AF2") : QStringLiteral("#AF52DE"));
        case Tint::Pink:
            return Theme::color(dark ? QStringLiteral("#FF375F") : QStringLiteral("#FF2D55"));
        case Tint::Red:
            return Theme::red(dark);
        case Tint::Orange:
            return Theme::orange(dark);
        case Tint::Yellow:
            return Theme::yellow(dark);
        case Tint::Green:
            return Theme::green(dark);
        case Tint::Teal:
            return Theme::color(dark ? QStringLiteral("#40C8E0") : QStringLiteral("#30B0C7"));
        case Tint::Gray:
            // Gray, and any value the switch does not list, falls through to the grey returned
            // below.
            break;
    }
    return Theme::color(dark ? QStringLiteral("#98989D") : QStringLiteral("#8E8E93"));
}

void SymbolTile::paint(QPainter& painter, const QRectF& bounds, ProjectSymbolStore& symbols,
                       const ProjectSymbol& symbol, bool dark) {
    if (symbol.image)
        return LogoTile::paint(painter, bounds, symbols.image(*symbol.image));
    // The tile is treated as square: its width alone sets the corner radius and the symbol's side.
    const qreal size = bounds.width();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The platform's automatic gradient of a colour: a little lighter at the top.
    const QColor base = tintColor(symbol.color, dark);
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
    gradient.setColorAt(0, base.lighter(115));
    gradient.setColorAt(1, base);
    QPainterPath square;
    // Corners at 27% of the side: a 64-pixel tile gets a radius of about 17.3.
    square.addRoundedRect(bounds, 0.27 * size, 0.27 * size);
    painter.fillPath(square, gradient);
    // The symbol covers 55% of the side, centred: on a 64-pixel tile that is a 35.2 square from
    // 14.4 to 49.6, drawn from a 35-pixel pixmap.
    const qreal side = 0.55 * size;
    // A painter without a device falls back to ratio 1.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // A symbol the app does not carry shows as a folder rather than as an empty tile.
    const QString name = Symbols::contains(symbol.name) ? symbol.name : QStringLiteral("folder");
    const QPixmap drawn = Symbols::pixmap(name, Qt::white, qRound(side), ratio);
    painter.drawPixmap(
        QRectF(bounds.center().x() - side / 2, bounds.center().y() - side / 2, side, side), drawn,
        drawn.rect());
    painter.restore();
}

void SymbolTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The dark appearance is judged from the widget's own palette on every paint, so a switch
    // shows at the next repaint.
    paint(painter, rect(), m_symbols, m_symbol, Theme::isDark(palette()));
}
