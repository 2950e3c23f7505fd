// The agent choice of the new-session sheet: one tile per built-in preset (its glyph and name), in
// adaptive columns at least 132 pixels wide, the chosen one filled and outlined in the accent
// colour and marked checked for screen readers. Pressing a tile reports its preset id. The tiles
// are rebuilt by `setPresets`; `setSelected` only marks. GUI thread.
#pragma once

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include "Model/Settings/AgentPreset.hpp"

class AgentPresetGrid : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMinimumColumn = 132;
    static constexpr int kSpacing = 8;

    explicit AgentPresetGrid(QWidget* parent = nullptr);

    // Rebuilds the tiles when the list differs from the shown one.
    void setPresets(const QList<AgentPreset>& presets);
    void setSelected(const QString& presetID);
    // The tile of a preset, or none.
    QAbstractButton* tile(const QString& presetID) const;
    // The tiles in their order.
    const QList<QAbstractButton*>& tiles() const { return m_tiles; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    void chosen(const QString& presetID);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    int columnsFor(int width) const;
    int tileHeight() const;
    void place();

    QList<AgentPreset> m_presets;
    QList<QAbstractButton*> m_tiles;
};
