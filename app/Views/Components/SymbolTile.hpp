// A project's chosen symbol: white on a rounded square filled with a gradient of its tint, or,
// for a logo choice, the `LogoTile` of the stored picture (an empty tile when it cannot be
// loaded). A plain drawing without an accessible name of its own. GUI thread.
#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

#include "Model/Icons/ProjectSymbol.hpp"

class ProjectSymbolStore;
class QPainter;

class SymbolTile : public QWidget {
    Q_OBJECT
  public:
    // `symbols` gives the logo pictures; it must outlive the tile.
    SymbolTile(ProjectSymbolStore& symbols, const ProjectSymbol& symbol, int size,
               QWidget* parent = nullptr);

    static void paint(QPainter& painter, const QRectF& bounds, ProjectSymbolStore& symbols,
                      const ProjectSymbol& symbol, bool dark);
    // The platform's colour of that name in the light or dark appearance.
    static QColor tintColor(ProjectSymbol::Tint tint, bool dark);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ProjectSymbolStore& m_symbols;
    ProjectSymbol m_symbol;
};
