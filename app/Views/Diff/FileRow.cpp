/*
 * An item delegate that draws one changed file per row. Each row has a coloured change letter, the
 * file name with an optional second line (the old path or the parent folder), and a trailing part
 * at the right. That trailing part is either line counts with an optional "cut" tag, or a text
 * such as "binary" or a folder's count. `geometry` places each part and decides which trailing
 * parts fit. `paint`, `helpEvent` and `sizeHint` share the same helpers, so the drawing, tooltip
 * and accessible text stay in step. Rows with `NoteRole` set are drawn as wrapped secondary text
 * instead.
 */
#include "Views/Diff/FileRow.hpp"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "Design/Theme.hpp"
#include "Model/PrintableName.hpp"
#include "Views/Components/PlainToolTip.hpp"
#include "Views/Diff/DiffTheme.hpp"
#include "Views/Diff/LineCounts.hpp"

namespace {

constexpr int kPadding = 8;  // left and right inside the row
constexpr int kVerticalPadding = 5;
// A fixed badge column keeps names lined up whatever letter is shown.
constexpr int kBadgeWidth = 14;
constexpr int kSpacing = 8;
constexpr int kMinTrailingGap = 4;
constexpr int kTagGap = 6;  // between "cut" and the counts
// A narrow row keeps this many characters' width of the file's name before anything else.
constexpr int kNameReadableCharacters = 10;

QFont nameFont() {
    return Theme::bodyFont();
}

}  // namespace

FileRow::FileRow(bool showsDirectory, QObject* parent)
    : QStyledItemDelegate(parent), m_showsDirectory(showsDirectory) {}

// When selected, the unselected badge's colour is moved toward the selection's text by
// `onSelection` until it reaches the code-text contrast. The letter and help text stay the same.
FileRow::Badge FileRow::badge(DiffFile::Change change, const QPalette& palette, bool selected) {
    if (selected) {
        Badge shown = badge(change, palette);
        shown.color = DiffTheme::onSelection(shown.color, palette);
        return shown;
    }
    switch (change) {
        case DiffFile::Change::Modified:
            return {QStringLiteral("M"), Theme::orangeText(palette), tr("Modified")};
        case DiffFile::Change::Added:
            return {QStringLiteral("A"), Theme::greenText(palette), tr("Added")};
        case DiffFile::Change::Deleted:
            return {QStringLiteral("D"), Theme::redText(palette), tr("Deleted")};
        case DiffFile::Change::Renamed:
            return {QStringLiteral("R"), Theme::blue(palette), tr("Renamed")};
        case DiffFile::Change::Untracked:
            return {QStringLiteral("U"), Theme::greenText(palette),
                    tr("New, not yet added to git")};
    }
    // Reached only for a change value outside the enum, and gives an empty badge.
    return {};
}

QString FileRow::printable(const QString& text) {
    return PrintableName::of(text);
}

QString FileRow::name(const DiffFile& file) {
    // `SkipEmptyParts` together with the trailing-slash check keeps a folder's slash: "src/lib/"
    // gives "lib/", and "a/b.txt" gives "b.txt".
    const QStringList parts = file.path.split(u'/', Qt::SkipEmptyParts);
    const QString last = parts.isEmpty() ? QString() : parts.back();
    return printable(file.path.endsWith(u'/') ? last + u'/' : last);
}

// A renamed file shows its old path whatever `showsDirectory` says; other files show their parent
// folder only when it is set.
QString FileRow::secondLine(const DiffFile& file, bool showsDirectory) {
    if (file.oldPath)
        return tr("from %1").arg(printable(*file.oldPath));
    if (!showsDirectory)
        return QString();
    QString path = file.path;
    if (path.endsWith(u'/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(u'/');
    // `slash > 0` leaves out top-level files. For example, "src/app/main.cpp" gives "src/app", and
    // "main.cpp" gives nothing.
    return slash > 0 ? printable(path.left(slash)) : QString();
}

QString FileRow::trailingText(const DiffFile& file) {
    // A path ending in "/" is a folder: it shows the folder record's count when there is one, else
    // the word "folder". An empty result means the line counts are shown instead.
    if (file.path.endsWith(u'/'))
        return file.folder ? file.folder->countText() : tr("folder");
    if (file.binary)
        return tr("binary");
    return QString();
}

QString FileRow::accessibleText(const DiffFile& file, bool showsDirectory) {
    // A default palette is enough here because only the badge's help text is used, and that text
    // does not depend on colour.
    QStringList parts{badge(file.change, QPalette()).help, name(file)};
    const QString second = secondLine(file, showsDirectory);
    if (!second.isEmpty())
        parts << second;
    const QString trailing = trailingText(file);
    // Mirrors the row: the trailing text when there is one, else the spoken line counts.
    parts << (trailing.isEmpty() ? LineCounts::accessibleText(file.additions, file.deletions)
                                 : trailing);
    // The notice is added even when the row is wide enough for its tag, so the accessible text
    // always tells whether the patch was cut or left out.
    const QString notice = shownNotice(file, PatchShown::of(file));
    if (!notice.isEmpty())
        parts << notice;
    return parts.join(QStringLiteral(", "));
}

QString FileRow::shownTag(const PatchShown& shown) {
    switch (shown.kind) {
        case PatchShown::Kind::Cut:
            return tr("cut");
        case PatchShown::Kind::LeftOut:
            return tr("not shown");
        case PatchShown::Kind::Whole:
            break;
    }
    return QString();
}

QString FileRow::shownNotice(const DiffFile& file, const PatchShown& shown) {
    const auto counts = [](qint64 additions, qint64 deletions) {
        return LineCounts::additionsText(additions) + u' ' + LineCounts::deletionsText(deletions);
    };
    // `Cut` compares the lines the patch shows, taken from `shown`, with the file's totals.
    // `LeftOut` gives the totals, or no numbers when both are zero. `Whole` gives an empty string.
    switch (shown.kind) {
        case PatchShown::Kind::Cut:
            return tr("Too large to show in full: the patch shows %1 of %2 lines")
                .arg(counts(shown.additions, shown.deletions),
                     counts(file.additions, file.deletions));
        case PatchShown::Kind::LeftOut:
            if (file.additions == 0 && file.deletions == 0)
                return tr("Too large to show");
            return tr("Too large to show: %1 lines").arg(counts(file.additions, file.deletions));
        case PatchShown::Kind::Whole:
            break;
    }
    return QString();
}

FileRow::Geometry FileRow::geometry(const QRect& rect, const DiffFile& file) const {
    Geometry g;
    const QRect inner = rect.adjusted(kPadding, kVerticalPadding, -kPadding, -kVerticalPadding);
    g.badge = QRect(inner.left(), inner.top(), kBadgeWidth, inner.height());
    // Text starts after the badge's last pixel plus the spacing. For a row starting at x 0, the
    // inner left is 8, the badge covers 8 to 21, and text starts at 30.
    const int textLeft = g.badge.right() + 1 + kSpacing;
    const QFontMetrics metadata(Theme::metadataFont());
    const QString trailing = trailingText(file);
    const int trailingWidth = trailing.isEmpty() ? LineCounts::width(file.additions, file.deletions)
                                                 : metadata.horizontalAdvance(trailing);
    // Only line counts can carry a tag; folders and binary files never get one.
    const QString tag = trailing.isEmpty() ? shownTag(PatchShown::of(file)) : QString();
    const int tagWidth = tag.isEmpty() ? 0 : metadata.horizontalAdvance(tag) + kTagGap;
    // The name is what the row is: it keeps a readable part of itself, and the trailing part
    // gives way first (the tag, then the counts), both still in the row's tooltip and accessible
    // text.
    const QFontMetrics nameMetrics(nameFont());
    // The name keeps its full width when it is shorter than ten average characters, and ten
    // characters' width otherwise.
    const int nameKeeps = std::min(nameMetrics.horizontalAdvance(name(file)),
                                   nameMetrics.averageCharWidth() * kNameReadableCharacters);
    // The room left for the trailing part once the name's kept width and the gap are taken. For
    // example, a 300-pixel row gives 292 − 30 − 4 − 70 = 188 for a name keeping 70.
    const int spare = inner.right() + 1 - textLeft - kMinTrailingGap - nameKeeps;
    int shownWidth = 0;
    // Options are tried in order: counts with the tag, counts alone, then nothing. A trailing part
    // that does not fit is hidden whole, never clipped.
    if (trailingWidth + tagWidth <= spare) {
        shownWidth = trailingWidth + tagWidth;
        g.showsTag = !tag.isEmpty();
    } else if (trailingWidth <= spare) {
        shownWidth = trailingWidth;
    }
    g.showsTrailing = shownWidth > 0;
    // Right-aligned in the inner rect. When nothing is shown it has zero width, so the `contains`
    // tests in `helpEvent` never match it.
    g.trailing = QRect(inner.right() + 1 - shownWidth, inner.top(), shownWidth, inner.height());
    const int textRight = g.showsTrailing ? g.trailing.left() - kMinTrailingGap : inner.right();
    const int nameHeight = nameMetrics.height();
    const bool hasSecond = !secondLine(file, m_showsDirectory).isEmpty();
    const int secondHeight = hasSecond ? metadata.height() + 1 : 0;
    // The name and the second line are centred as one block in the inner height; without a second
    // line the name alone is centred.
    const int top = inner.top() + (inner.height() - nameHeight - secondHeight) / 2;
    // `std::max(0, …)` keeps the name's width from going negative when the row is narrower than
    // the badge and spacing.
    g.name = QRect(textLeft, top, std::max(0, textRight + 1 - textLeft), nameHeight);
    if (hasSecond)
        g.second = QRect(textLeft, top + nameHeight + 1, g.name.width(), secondHeight - 1);
    return g;
}

void FileRow::paint(QPainter* painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const {
    // A note row carries no file, so it is drawn separately.
    if (index.data(NoteRole).toBool())
        return paintNote(painter, option, index);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The text is cleared so the style draws only the item panel (selection and hover background),
    // and the parts below draw the text themselves.
    opt.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

    const DiffFile file = index.data(FileRole).value<DiffFile>();
    const Geometry g = geometry(option.rect, file);
    const QPalette& palette = option.palette;
    const bool selected = option.state & QStyle::State_Selected;
    const QColor primary = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    painter->save();
    const Badge b = badge(file.change, palette, selected);
    painter->setFont(DiffTheme::badgeFont());
    painter->setPen(b.color);
    painter->drawText(g.badge, Qt::AlignCenter, b.letter);

    painter->setFont(nameFont());
    painter->setPen(primary);
    painter->drawText(
        g.name, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(nameFont()).elidedText(name(file), Qt::ElideMiddle, g.name.width()));
    // On a selected row the secondary texts take the highlighted text colour, the same as the
    // name.
    const QColor secondary = selected ? primary : DiffTheme::secondaryText(palette);
    painter->setFont(Theme::metadataFont());
    painter->setPen(secondary);
    if (!g.second.isNull()) {
        painter->drawText(
            g.second, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(Theme::metadataFont())
                .elidedText(secondLine(file, m_showsDirectory), Qt::ElideLeft, g.second.width()));
    }
    const QString trailing = trailingText(file);
    // Counts are drawn right-aligned and the tag left-aligned within the same rect, which
    // `geometry` widened by the tag's width plus gap.
    if (g.showsTrailing && trailing.isEmpty()) {
        LineCounts::paint(*painter, g.trailing, palette, file.additions, file.deletions,
                          Qt::AlignRight, selected);
        if (g.showsTag)
            painter->drawText(g.trailing, Qt::AlignLeft | Qt::AlignVCenter,
                              shownTag(PatchShown::of(file)));
    } else if (g.showsTrailing) {
        painter->drawText(g.trailing, Qt::AlignRight | Qt::AlignVCenter, trailing);
    }
    painter->restore();
}

void FileRow::paintNote(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const {
    painter->save();
    painter->setFont(Theme::metadataFont());
    painter->setPen(DiffTheme::secondaryText(option.palette));
    painter->drawText(option.rect.adjusted(kPadding, 0, -kPadding, 0),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QSize FileRow::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (index.data(NoteRole).toBool()) {
        // The note wraps to the row's width less padding, but at least 100 pixels; the 1000-pixel
        // height only bounds the measurement.
        const int width = std::max(100, option.rect.width() - 2 * kPadding);
        const QRect text = QFontMetrics(Theme::metadataFont())
                               .boundingRect(QRect(0, 0, width, 1000), Qt::TextWordWrap,
                                             index.data(Qt::DisplayRole).toString());
        return {width, text.height() + 2 * kVerticalPadding};
    }
    const DiffFile file = index.data(FileRole).value<DiffFile>();
    // The width is fixed at 200. The height is one name line, plus a metadata line and one pixel
    // when there is a second line, plus vertical padding on both sides.
    int height = QFontMetrics(nameFont()).height();
    if (!secondLine(file, m_showsDirectory).isEmpty())
        height += 1 + QFontMetrics(Theme::metadataFont()).height();
    return {200, height + 2 * kVerticalPadding};
}

bool FileRow::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                        const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Only tooltips on file rows are handled here; other help events and the note row go to the
    // base class.
    if (event->type() != QEvent::ToolTip || index.data(NoteRole).toBool())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const DiffFile file = index.data(FileRole).value<DiffFile>();
    const Geometry g = geometry(option.rect, file);
    const QString notice = shownNotice(file, PatchShown::of(file));
    // A row too narrow for its tag tells what the tag would have over its name.
    const QString path = g.showsTag || notice.isEmpty()
                             ? printable(file.path)
                             : printable(file.path) + QLatin1Char('\n') + notice;
    // The tooltip depends on where the pointer is: over the badge it names the change, and over a
    // shown trailing part it gives the notice if there is one. Anywhere else it shows the path.
    const QString text = g.badge.contains(event->pos()) ? badge(file.change, option.palette).help
                         : g.trailing.contains(event->pos()) && !notice.isEmpty() ? notice
                                                                                  : path;
    QToolTip::showText(event->globalPos(), PlainToolTip::shown(text), view);
    // Returning true marks the event as handled, so the base class shows no tooltip of its own.
    return true;
}
