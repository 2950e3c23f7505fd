/*
 * Lays out symbol tiles by hand inside a scroll area. layOut places them in rows and sizes the
 * content widget, and it runs on each new list and each resize. Keyboard moves are handled through
 * an event filter on every tile. Only the current tile takes Tab focus, so the whole grid is a
 * single Tab stop.
 */
#include "Views/Icons/SymbolGrid.hpp"

#include <QKeyEvent>
#include <QScrollBar>

#include "Views/Icons/SymbolButton.hpp"

namespace {

constexpr int kGap = 8;
constexpr int kPadding = 2;

}  // namespace

SymbolGrid::SymbolGrid(QWidget* parent) : QScrollArea(parent), m_content(new QWidget(this)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The content widget is sized by layOut, so the scroll area must not resize it.
    setWidgetResizable(false);
    // Not a Tab stop itself, but a place in the Tab chain for its tiles (a widget without any
    // focus has none).
    setFocusPolicy(Qt::ClickFocus);
    setWidget(m_content);
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
}

void SymbolGrid::setNames(const QStringList& names) {
    // An unchanged list keeps its tiles, focus and scroll position.
    if (names == m_names)
        return;
    m_names = names;
    qDeleteAll(m_tiles);
    m_tiles.clear();
    for (const QString& name : names) {
        auto* tile = new SymbolButton(name, m_content);
        tile->setTint(m_tint);
        tile->setChecked(m_chosen == name);
        tile->installEventFilter(this);
        connect(tile, &QAbstractButton::clicked, this, [this, tile] {
            // A click also moves the grid's Tab stop to the clicked tile.
            makeCurrent(static_cast<int>(m_tiles.indexOf(tile)));
            emit picked(tile->name());
        });
        m_tiles << tile;
        tile->show();
    }
    // New tiles would join the Tab chain at its end; they belong where the grid is.
    QWidget* previous = this;
    for (SymbolButton* tile : std::as_const(m_tiles)) {
        QWidget::setTabOrder(previous, tile);
        previous = tile;
    }
    // After a rebuild the first tile becomes the Tab stop; on an empty list nothing changes.
    makeCurrent(0);
    layOut();
    verticalScrollBar()->setValue(0);
}

void SymbolGrid::setChosen(const std::optional<QString>& name, ProjectSymbol::Tint tint) {
    m_chosen = name;
    m_tint = tint;
    for (SymbolButton* tile : m_tiles) {
        tile->setTint(tint);
        tile->setChecked(name == tile->name());
    }
}

int SymbolGrid::columns() const {
    const int width = viewport()->width() - 2 * kPadding;
    // For example, a 200-pixel viewport leaves 196 pixels, and (196 + 8) / 48 gives 4 columns. A
    // very narrow view still gets 1.
    return std::max(1, (width + kGap) / (SymbolButton::kSide + kGap));
}

void SymbolGrid::layOut() {
    const int count = columns();
    const int step = SymbolButton::kSide + kGap;
    const int used = count * step - kGap;
    // The row is centred: 4 columns use 4 × 48 − 8 = 184 pixels, so in a 200-pixel view the left
    // edge is 8. It never goes below the padding.
    const int left = std::max(kPadding, (viewport()->width() - used) / 2);
    for (int i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->move(left + (i % count) * step, kPadding + (i / count) * step);
    // Rows are counted rounding up: 9 tiles in 4 columns make 3 rows.
    const int rows = (static_cast<int>(m_tiles.size()) + count - 1) / count;
    // With no tiles, the max keeps the height at the padding alone (4 pixels) instead of going
    // negative.
    m_content->resize(viewport()->width(), std::max(0, rows * step - kGap) + 2 * kPadding);
}

void SymbolGrid::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    layOut();
}

void SymbolGrid::makeCurrent(int index) {
    if (m_tiles.isEmpty())
        return;
    // The index is clamped, so an out-of-range index picks the nearest end.
    m_current = std::clamp(index, 0, static_cast<int>(m_tiles.size()) - 1);
    for (int i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->setFocusPolicy(i == m_current ? Qt::StrongFocus : Qt::ClickFocus);
}

bool SymbolGrid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QScrollArea::eventFilter(watched, event);
    // A watched object that is not one of the tiles gives −1, and its arrow keys are swallowed
    // below.
    const int index = static_cast<int>(m_tiles.indexOf(static_cast<SymbolButton*>(watched)));
    int next = index;
    switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
            next = index - 1;
            break;
        case Qt::Key_Right:
            next = index + 1;
            break;
        case Qt::Key_Up:
            next = index - columns();
            break;
        case Qt::Key_Down:
            next = index + columns();
            break;
        default:
            return QScrollArea::eventFilter(watched, event);
    }
    // Moves off the grid are swallowed without effect: Up in the first row, or Right on the last
    // tile. Left and Right wrap between rows because they step through the flat list.
    if (index < 0 || next < 0 || next >= m_tiles.size())
        return true;
    makeCurrent(next);
    m_tiles[next]->setFocus(Qt::OtherFocusReason);
    // The vertical margin equals the padding, so a tile scrolled into view keeps its gap from the
    // edge.
    ensureWidgetVisible(m_tiles[next], 0, kPadding);
    return true;
}
