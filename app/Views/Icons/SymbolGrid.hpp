// The icon picker's grid of symbols: 40-pixel tiles in as many columns as fit, 8 pixels apart,
// scrolling vertically inside the space it is given. Clicking a tile (or Space on it) picks its
// symbol; the arrow keys move between tiles, and the grid is one stop of the Tab chain. GUI thread.
#pragma once

#include <QList>
#include <QScrollArea>
#include <QStringList>

#include <optional>

#include "Model/Icons/ProjectSymbol.hpp"

class SymbolButton;

class SymbolGrid : public QScrollArea {
    Q_OBJECT
  public:
    explicit SymbolGrid(QWidget* parent = nullptr);

    // Shows these names, in order (a new list scrolls back to the top).
    void setNames(const QStringList& names);
    const QStringList& names() const { return m_names; }
    // Marks the chosen symbol, drawn in the tint; none marks no tile.
    void setChosen(const std::optional<QString>& name, ProjectSymbol::Tint tint);

  signals:
    void picked(const QString& name);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void layOut();
    int columns() const;
    // Makes tile `index` the grid's stop in the Tab chain.
    void makeCurrent(int index);

    QWidget* m_content;
    QStringList m_names;
    QList<SymbolButton*> m_tiles;
    std::optional<QString> m_chosen;
    ProjectSymbol::Tint m_tint = ProjectSymbol::Tint::Blue;
    int m_current = 0;
};
