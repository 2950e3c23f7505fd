/*
 * Paints the branch symbol, then the branch name elided in the middle to the space left. The size
 * hints use the same symbol size, gap and font metrics as painting, so the space a layout grants
 * matches what is drawn.
 */
#include "Views/Components/BranchLabel.hpp"

#include <QFontMetrics>
#include <QPainter>

#include "Design/Theme.hpp"
#include "Views/Components/Symbols.hpp"

namespace {
constexpr int kGap = 3;
}

BranchLabel::BranchLabel(const QString& branch, bool inWorktree, QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setBranch(branch, inWorktree);
}

void BranchLabel::setBranch(const QString& branch, bool inWorktree) {
    m_branch = branch;
    m_inWorktree = inWorktree;
    setToolTip(inWorktree ? tr("Git branch %1, in a worktree of its own").arg(branch)
                          : tr("Git branch: %1").arg(branch));
    setAccessibleName(toolTip());
    updateGeometry();
    update();
}

QString BranchLabel::symbolName() const {
    return m_inWorktree ? QStringLiteral("arrow.triangle.pull")
                        : QStringLiteral("arrow.triangle.branch");
}

int BranchLabel::symbolSize() const {
    // A small symbol: a little below the text's height.
    return std::max(10, fontMetrics().height() - 4);
}

QSize BranchLabel::sizeHint() const {
    // The width is the symbol, the 3-pixel gap, the whole name and one spare pixel. For example, a
    // 16-pixel-high font gives a 12-pixel symbol, so 15 plus the name's advance.
    return QSize(symbolSize() + kGap + fontMetrics().horizontalAdvance(m_branch) + 1,
                 fontMetrics().height());
}

QSize BranchLabel::minimumSizeHint() const {
    // The minimum fits only "a…b", so a narrow layout may shrink the label to a middle-elided
    // stub.
    return QSize(symbolSize() + kGap + fontMetrics().horizontalAdvance(QStringLiteral("a…b")),
                 fontMetrics().height());
}

void BranchLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor color = palette().color(foregroundRole());
    const int side = symbolSize();
    const QPixmap symbol = Symbols::pixmap(symbolName(), color, side, devicePixelRatioF());
    painter.drawPixmap(QRect(0, (height() - side) / 2, side, side), symbol);
    // The text gets what remains after the symbol and gap; eliding to that width keeps the name
    // from running past the label's edge.
    const QRect text = rect().adjusted(side + kGap, 0, 0, 0);
    painter.setPen(color);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(m_branch, Qt::ElideMiddle, text.width()));
}
