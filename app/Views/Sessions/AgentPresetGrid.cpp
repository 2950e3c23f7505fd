/*
 * Lays out checkable agent tiles in a grid worked out from the widget's width. setPresets rebuilds
 * the tiles, each emitting chosen with its preset id on click. place positions them in equal
 * columns on every resize, and heightForWidth gives the layout the matching height, so the grid
 * grows more rows as it narrows. AgentTile paints itself: a rounded box, an accent fill and
 * outline when checked, a dotted ring when focused, the agent glyph and the elided name.
 */
#include "Views/Sessions/AgentPresetGrid.hpp"

#include <QPainter>
#include <QPainterPath>

#include "Design/Theme.hpp"
#include "Views/Components/AgentGlyph.hpp"
#include "Views/Components/SheetLook.hpp"

namespace {

class AgentTile : public QAbstractButton {
  public:
    AgentTile(const AgentPreset& preset, QWidget* parent)
        : QAbstractButton(parent), m_id(preset.id) {
        setText(preset.name);
        setCheckable(true);
        setAccessibleName(preset.name);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    const QString& presetID() const { return m_id; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool selected = isChecked();
        // The box is inset by half the pen width so the outline is not clipped at the widget's
        // edge.
        const qreal stroke = selected ? 1.5 : 1.0;
        const QRectF box =
            QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
        QColor fill = SheetLook::controlBackground(this);
        if (selected) {
            fill = SheetLook::accent(this);
            fill.setAlphaF(0.12);
        }
        p.setPen(QPen(selected ? SheetLook::accent(this) : SheetLook::separator(this), stroke));
        p.setBrush(fill);
        p.drawRoundedRect(box, 8, 8);
        if (hasFocus()) {
            p.setPen(QPen(SheetLook::accent(this), 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(box.adjusted(2, 2, -2, -2), 6, 6);
        }
        // The glyph is 20 by 20 at x 8, centred vertically. The name starts at 36 (8 + 20 + 8) and
        // keeps 8 pixels at the right, hence width minus 44.
        const QRectF glyph(8, (height() - 20) / 2.0, 20, 20);
        AgentGlyph::paint(p, glyph, m_id, Theme::isDark(palette()));
        p.setPen(palette().color(QPalette::WindowText));
        const QRectF label(36, 0, width() - 44, height());
        p.drawText(label, Qt::AlignVCenter | Qt::AlignLeft,
                   fontMetrics().elidedText(text(), Qt::ElideRight, int(label.width())));
    }

    QSize sizeHint() const override {
        // The height matches AgentPresetGrid::tileHeight: the line height or 20, whichever is
        // larger, plus 12.
        return {AgentPresetGrid::kMinimumColumn, qMax(20, fontMetrics().height()) + 12};
    }

  private:
    QString m_id;
};

}  // namespace

AgentPresetGrid::AgentPresetGrid(QWidget* parent) : QWidget(parent) {
    setAccessibleName(tr("Agent"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void AgentPresetGrid::setPresets(const QList<AgentPreset>& presets) {
    // An unchanged list keeps the existing tiles, and with them their focus and checked state.
    if (presets == m_presets && !m_tiles.isEmpty())
        return;
    m_presets = presets;
    for (QAbstractButton* tile : m_tiles)
        tile->deleteLater();
    m_tiles.clear();
    for (const AgentPreset& preset : presets) {
        auto* tile = new AgentTile(preset, this);
        connect(tile, &QAbstractButton::clicked, this, [this, id = preset.id] { emit chosen(id); });
        // Children created after their parent is shown stay hidden until shown, so each new tile
        // is shown here.
        tile->show();
        m_tiles << tile;
    }
    place();
    updateGeometry();
}

void AgentPresetGrid::setSelected(const QString& presetID) {
    for (QAbstractButton* tile : m_tiles)
        tile->setChecked(static_cast<AgentTile*>(tile)->presetID() == presetID);
}

QAbstractButton* AgentPresetGrid::tile(const QString& presetID) const {
    for (QAbstractButton* tile : m_tiles)
        if (static_cast<AgentTile*>(tile)->presetID() == presetID)
            return tile;
    return nullptr;
}

int AgentPresetGrid::columnsFor(int width) const {
    // Each column needs its minimum width plus one spacing, with one spacing fewer than columns. A
    // width of 280 gives (280 + 8) / 140 = 2 columns; a width of 100 gives 0, raised to 1.
    return qMax(1, (width + kSpacing) / (kMinimumColumn + kSpacing));
}

int AgentPresetGrid::tileHeight() const {
    return qMax(20, fontMetrics().height()) + 12;
}

int AgentPresetGrid::heightForWidth(int width) const {
    if (m_tiles.isEmpty())
        return 0;
    // This is a ceiling division: 5 tiles in 2 columns make 3 rows, so the height is 3 tile
    // heights plus 2 spacings of 8.
    const int rows = (int(m_tiles.size()) + columnsFor(width) - 1) / columnsFor(width);
    return rows * tileHeight() + (rows - 1) * kSpacing;
}

QSize AgentPresetGrid::sizeHint() const {
    // The preferred width fits exactly two minimum columns: 2 × 132 + 8 = 272.
    const int width = 2 * kMinimumColumn + kSpacing;
    return {width, heightForWidth(width)};
}

QSize AgentPresetGrid::minimumSizeHint() const {
    return {kMinimumColumn, heightForWidth(kMinimumColumn)};
}

void AgentPresetGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void AgentPresetGrid::place() {
    const int columns = columnsFor(width());
    // At a width of 280 with 2 columns each column is (280 − 8) / 2 = 136. Pixels lost to integer
    // division stay unused at the right edge.
    const int columnWidth = (width() - (columns - 1) * kSpacing) / columns;
    for (int i = 0; i < m_tiles.size(); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        m_tiles[i]->setGeometry(column * (columnWidth + kSpacing), row * (tileHeight() + kSpacing),
                                columnWidth, tileHeight());
    }
}
