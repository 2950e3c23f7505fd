/*
 * Formats and draws a pair of added and removed line counts. Static helpers give the two texts,
 * their combined width and their colours. The static `paint` uses those same helpers, so list rows
 * that paint themselves match the widget. The widget only stores the two counts; `setCounts`
 * refreshes its accessible name, size hint and painting, and `paintEvent` draws left-aligned
 * through the static `paint`.
 */
#include "Views/Diff/LineCounts.hpp"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <climits>

#include "Design/Theme.hpp"
#include "Views/Diff/DiffTheme.hpp"

namespace {

constexpr int kSpacing = 4;

}  // namespace

LineCounts::LineCounts(QWidget* parent) : QWidget(parent) {
    // Fixed horizontally, so the widget takes exactly the width `sizeHint` reports for its current
    // counts.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // Gives a new widget the accessible name of zero counts instead of an empty one.
    setCounts(0, 0);
}

void LineCounts::setCounts(qint64 additions, qint64 deletions) {
    m_additions = additions;
    m_deletions = deletions;
    setAccessibleName(accessibleText(additions, deletions));
    // The width depends on the digits, so going from "+9" to "+10" must ask the layout for more
    // room.
    updateGeometry();
    update();
}

QString LineCounts::additionsText(qint64 additions) {
    return tr("+%1").arg(additions);
}

QString LineCounts::deletionsText(qint64 deletions) {
    return tr("\u2212%1").arg(deletions);
}

// `tr` takes an int for `%n`, so an added count above `INT_MAX` is clamped, both for choosing the
// plural and in the number shown; the removed count goes through `%1` as a full qint64.
QString LineCounts::accessibleText(qint64 additions, qint64 deletions) {
    // The added count is a plural of the translations ("1 line added"); "removed" agrees with
    // none in the app's languages.
    return tr("%n lines added, %1 removed", nullptr, int(std::min<qint64>(additions, INT_MAX)))
        .arg(deletions);
}

QFont LineCounts::font() {
    return DiffTheme::codeFont();
}

int LineCounts::width(qint64 additions, qint64 deletions) {
    const QFontMetrics metrics(font());
    return metrics.horizontalAdvance(additionsText(additions)) + kSpacing +
           metrics.horizontalAdvance(deletionsText(deletions));
}

QColor LineCounts::additionsColor(const QPalette& palette, bool selected) {
    return selected ? DiffTheme::onSelection(Theme::green(palette), palette)
                    : Theme::greenText(palette);
}

QColor LineCounts::deletionsColor(const QPalette& palette, bool selected) {
    return selected ? DiffTheme::onSelection(Theme::red(palette), palette)
                    : Theme::redText(palette);
}

void LineCounts::paint(QPainter& painter, const QRect& rect, const QPalette& palette,
                       qint64 additions, qint64 deletions, Qt::Alignment horizontal,
                       bool selected) {
    const QFontMetrics metrics(font());
    const QString added = additionsText(additions);
    const QString removed = deletionsText(deletions);
    const int total = width(additions, deletions);
    // For right alignment the text ends on the rect's last pixel: with a rect from x 0 to 99 and a
    // total of 40, drawing starts at x 60.
    int x = horizontal & Qt::AlignRight ? rect.right() + 1 - total : rect.left();
    // Saving and restoring returns the font and pen to the caller's state, since rows paint other
    // parts with the same painter.
    painter.save();
    painter.setFont(font());
    const int addedWidth = metrics.horizontalAdvance(added);
    painter.setPen(additionsColor(palette, selected));
    painter.drawText(QRect(x, rect.top(), addedWidth, rect.height()), Qt::AlignVCenter, added);
    x += addedWidth + kSpacing;
    painter.setPen(deletionsColor(palette, selected));
    // The removed text's rect is given the full total width, which is more than that text needs.
    painter.drawText(QRect(x, rect.top(), total, rect.height()), Qt::AlignVCenter, removed);
    painter.restore();
}

QSize LineCounts::sizeHint() const {
    return {width(m_additions, m_deletions), QFontMetrics(font()).height()};
}

void LineCounts::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The widget is never drawn as selected, so it uses the plain green and red text colours.
    paint(painter, rect(), palette(), m_additions, m_deletions, Qt::AlignLeft);
}
