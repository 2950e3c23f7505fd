/*
 * An item delegate that paints the Changes sidebar's three kinds of rows and handles clicks and
 * tooltips on them, choosing the kind from `KindRole`. File rows delegate their body to a
 * `FileRow` and reserve a fixed strip on the right for the review-mark toggle, whose geometry
 * comes from `toggleRect` alone. `paintFile`, `editorEvent` and `helpEvent` all call it, so the
 * drawn icon, the hit area and the tooltip area stay the same. A left-button release on that strip
 * emits `toggleClicked`. Folder rows fade and show a check once every file is viewed, and they
 * drop their line counts when the row is too narrow.
 */
#include "Views/Review/ChangesTreeRow.hpp"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>

#include "Design/Theme.hpp"
#include "Model/Review/ReviewStore.hpp"
#include "Views/Components/PlainToolTip.hpp"
#include "Views/Components/Symbols.hpp"
#include "Views/Diff/DiffTheme.hpp"
#include "Views/Diff/FileRow.hpp"
#include "Views/Diff/LineCounts.hpp"
#include "Views/Review/ChangesTreeModel.hpp"

namespace {

// `kPadding` is the row's horizontal inset, `kIcon` the side of the row icons, `kToggle` the width
// of the mark strip, and `kFaded` the opacity of viewed rows.
constexpr int kPadding = 8;
constexpr int kIcon = 16;
constexpr int kToggle = 22;
constexpr double kFaded = 0.5;
// A narrow row keeps this many characters' width of a folder's name before its counts.
constexpr int kNameReadableCharacters = 10;

ChangesTreeModel::Kind kindOf(const QModelIndex& index) {
    return ChangesTreeModel::Kind(index.data(ChangesTreeModel::KindRole).toInt());
}

QColor toggleColor(ReviewMark mark, const QPalette& palette) {
    switch (mark) {
        case ReviewMark::Viewed:
            return Theme::green(palette);
        case ReviewMark::ChangedSinceViewed:
            return Theme::orange(palette);
        case ReviewMark::Unviewed:
            break;
    }
    return DiffTheme::tertiaryText(palette);
}

QColor textColor(const QStyleOptionViewItem& option) {
    return option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                      : QPalette::Text);
}

}  // namespace

ChangesTreeRow::ChangesTreeRow(QObject* parent)
    : QStyledItemDelegate(parent), m_fileRow(new FileRow(false, this)) {}

ChangesTreeRow::~ChangesTreeRow() = default;

// The toggle strip is 22 px wide and ends 4 px before the row's right edge. For a row spanning x 0
// to 199, it spans x 174 to 195.
QRect ChangesTreeRow::toggleRect(const QRect& row) {
    return QRect(row.right() + 1 - kToggle - 4, row.top(), kToggle, row.height());
}

QString ChangesTreeRow::toggleSymbol(int mark) {
    switch (ReviewMark(mark)) {
        case ReviewMark::Viewed:
            return QStringLiteral("checkmark.circle.fill");
        case ReviewMark::ChangedSinceViewed:
            return QStringLiteral("arrow.triangle.2.circlepath.circle.fill");
        case ReviewMark::Unviewed:
            break;
    }
    return QStringLiteral("circle");
}

void ChangesTreeRow::paintBackground(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    // The text and icon are cleared so the style draws only the panel (selection and hover), and
    // the row's own content is painted over it.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    opt.icon = QIcon();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
}

void ChangesTreeRow::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    // Every `Kind` value has a case, so each row is painted by exactly one of the three painters.
    switch (kindOf(index)) {
        case ChangesTreeModel::Kind::Overview:
            return paintOverview(painter, option, index);
        case ChangesTreeModel::Kind::Folder:
            return paintFolder(painter, option, index);
        case ChangesTreeModel::Kind::File:
            return paintFile(painter, option, index);
    }
}

void ChangesTreeRow::paintOverview(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    paintBackground(painter, option, index);
    painter->save();
    const QRect inner = option.rect.adjusted(kPadding, 0, -kPadding, 0);
    const QColor color = textColor(option);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QRect icon(inner.left(), inner.center().y() - kIcon / 2 + 1, kIcon, kIcon);
    painter->drawPixmap(
        icon, Symbols::pixmap(QStringLiteral("list.bullet.rectangle"), color, kIcon, ratio));
    int right = inner.right();
    const int badge = index.data(ChangesTreeModel::BadgeRole).toInt();
    if (badge > 0) {
        QFont font = Theme::metadataFont();
        font.setBold(true);
        const QString text = QString::number(badge);
        // The pill is at least 18 px wide, or the text's width plus 10 px. A "3" about 7 px wide
        // gives 18, and "120" about 21 px wide gives 31. The 16 px height with 8 px corner radii
        // makes the ends fully round.
        const int width = std::max(18, QFontMetrics(font).horizontalAdvance(text) + 10);
        const QRect pill(right + 1 - width, inner.center().y() - 8, width, 16);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(DiffTheme::withAlpha(DiffTheme::secondaryText(option.palette), 0.25));
        painter->drawRoundedRect(pill, 8, 8);
        painter->setFont(font);
        painter->setPen(color);
        painter->drawText(pill, Qt::AlignCenter, text);
        right = pill.left() - 6;
    }
    painter->setFont(Theme::bodyFont());
    painter->setPen(color);
    // The label runs from 7 px past the icon up to the badge's left edge (less 6 px), or up to the
    // inner right edge when there is no badge.
    const QRect text(icon.right() + 7, inner.top(), right - icon.right() - 7, inner.height());
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

void ChangesTreeRow::paintFolder(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const bool allViewed = index.data(ChangesTreeModel::AllViewedRole).toBool();
    painter->save();
    // The fade covers everything drawn for the folder, including the green check and the counts.
    painter->setOpacity(allViewed ? kFaded : 1.0);
    // Only half the usual padding on the left, which leaves more width for the folder name.
    const QRect inner = option.rect.adjusted(kPadding / 2, 0, -kPadding, 0);
    const QColor color = textColor(option);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    int right = inner.right();
    if (allViewed) {
        // The check is right-aligned inside the padding, and the counts and name then end 8 px to
        // its left.
        const QRect check(right + 1 - kIcon, inner.center().y() - kIcon / 2, kIcon, kIcon);
        painter->drawPixmap(check, Symbols::pixmap(QStringLiteral("checkmark"),
                                                   Theme::green(option.palette), kIcon, ratio));
        right = check.left() - 8;
    }
    const qint64 additions = index.data(ChangesTreeModel::AdditionsRole).toLongLong();
    const qint64 deletions = index.data(ChangesTreeModel::DeletionsRole).toLongLong();
    const QRect icon(inner.left(), inner.center().y() - kIcon / 2, kIcon, kIcon);
    // The folder's name keeps a readable part of itself; the counts give way to it (the folder's
    // files tell them).
    const QFontMetrics nameMetrics(Theme::bodyFont());
    // The name is guaranteed at most ten average characters' width, or its whole width if it is
    // shorter. With a 7 px average width, a long name keeps 70 px and a 40 px name keeps 40 px.
    const int nameKeeps =
        std::min(nameMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()),
                 nameMetrics.averageCharWidth() * kNameReadableCharacters);
    const int countsWidth = LineCounts::width(additions, deletions);
    // The counts are drawn only if the space left between the icon and the counts (after an 8 px
    // gap) still fits that much of the name; otherwise the name takes the whole width.
    if (right + 1 - countsWidth - 8 - (icon.right() + 7) >= nameKeeps) {
        const QRect counts(right + 1 - countsWidth, inner.top(), countsWidth, inner.height());
        LineCounts::paint(*painter, counts, option.palette, additions, deletions, Qt::AlignRight);
        right = counts.left() - 8;
    }
    painter->drawPixmap(icon, Symbols::pixmap(QStringLiteral("folder"), color, kIcon, ratio));
    painter->setFont(Theme::bodyFont());
    painter->setPen(color);
    // Clamped to zero so that a very narrow row produces an empty text rectangle instead of a
    // negative width.
    const QRect text(icon.right() + 7, inner.top(), std::max(0, right - icon.right() - 7),
                     inner.height());
    painter->drawText(
        text, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(Theme::bodyFont())
            .elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, text.width()));
    painter->restore();
}

void ChangesTreeRow::paintFile(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const ReviewMark mark = ReviewMark(index.data(ChangesTreeModel::MarkRole).toInt());
    const bool canMark = index.data(ChangesTreeModel::CanMarkRole).toBool();
    paintBackground(painter, option, index);
    const QRect toggle = toggleRect(option.rect);
    QStyleOptionViewItem row = option;
    // The file body stops just left of the toggle, and the clip below keeps `FileRow` from
    // painting under the mark icon.
    row.rect.setRight(toggle.left() - 1);
    // The selection is drawn once, at full strength, behind the whole row.
    row.state &= ~QStyle::State_MouseOver;
    painter->save();
    // A viewed file's body is faded, while the toggle drawn afterwards keeps full opacity.
    painter->setOpacity(mark == ReviewMark::Viewed ? kFaded : 1.0);
    painter->setClipRect(row.rect);
    m_fileRow->paint(painter, row, index);
    painter->restore();
    painter->save();
    // A file that cannot be marked shows its toggle dimmed to 35%, and `editorEvent` ignores
    // clicks on it.
    if (!canMark)
        painter->setOpacity(0.35);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // A 15 px icon centred in the 22 px strip.
    const QRect icon(toggle.center().x() - 7, toggle.center().y() - 7, 15, 15);
    // On the selection the mark keeps its hue only as far as it still stands out from it, with
    // room for the pale edges of a small drawn symbol.
    const QColor color =
        option.state & QStyle::State_Selected
            ? DiffTheme::readable(toggleColor(mark, option.palette),
                                  option.palette.color(QPalette::Highlight),
                                  option.palette.color(QPalette::HighlightedText), 4.0)
            : toggleColor(mark, option.palette);
    painter->drawPixmap(icon, Symbols::pixmap(toggleSymbol(int(mark)), color, 15, ratio));
    painter->restore();
}

QSize ChangesTreeRow::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // File rows take their height from `FileRow`; Overview and folder rows use the body font's
    // height plus 14 px.
    if (kindOf(index) == ChangesTreeModel::Kind::File)
        return m_fileRow->sizeHint(option, index);
    return {200, QFontMetrics(Theme::bodyFont()).height() + 14};
}

bool ChangesTreeRow::editorEvent(QEvent* event, QAbstractItemModel* model,
                                 const QStyleOptionViewItem& option, const QModelIndex& index) {
    const bool mouse = event->type() == QEvent::MouseButtonPress ||
                       event->type() == QEvent::MouseButtonRelease ||
                       event->type() == QEvent::MouseButtonDblClick;
    // Press, release and double click on a file's toggle strip are all consumed. If the press
    // reached the default handling, the view would select or open the row.
    if (mouse && kindOf(index) == ChangesTreeModel::Kind::File &&
        toggleRect(option.rect).contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        const auto* click = static_cast<QMouseEvent*>(event);
        // Only the left-button release toggles, and only when the file can be marked.
        if (event->type() == QEvent::MouseButtonRelease && click->button() == Qt::LeftButton &&
            index.data(ChangesTreeModel::CanMarkRole).toBool())
            emit toggleClicked(index);
        return true;  // the toggle never selects or opens the row
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool ChangesTreeRow::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                               const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QString text;
    switch (kindOf(index)) {
        case ChangesTreeModel::Kind::File:
            // Outside the toggle strip, a file row shows `FileRow`'s own tooltip.
            if (!toggleRect(option.rect).contains(event->pos()))
                return m_fileRow->helpEvent(event, view, option, index);
            text = index.data(ChangesTreeModel::CanMarkRole).toBool()
                       ? ChangesTreeModel::toggleHelp(
                             ReviewMark(index.data(ChangesTreeModel::MarkRole).toInt()))
                       : ChangesTreeModel::cannotMarkHelp();
            break;
        case ChangesTreeModel::Kind::Folder:
            // The check's area is the last `kPadding + kIcon` px of the row plus 2 px of slack.
            // Only an all-viewed folder explains the check there; anywhere else the folder shows
            // its path.
            text = index.data(ChangesTreeModel::AllViewedRole).toBool() &&
                           event->pos().x() > option.rect.right() - kPadding - kIcon - 2
                       ? ChangesTreeModel::tr("All files viewed")
                       : index.data(Qt::ToolTipRole).toString();
            break;
        case ChangesTreeModel::Kind::Overview:
            // Returning true accepts the event without showing anything, so the Overview row has
            // no tooltip.
            return true;
    }
    // Any tooltip shown is built from text produced earlier in this method.
    QToolTip::showText(event->globalPos(), PlainToolTip::shown(text), view);
    return true;
}
