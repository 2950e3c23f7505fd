/*
 * Supplies the sheets' fonts, palette-based colours, drawn symbols and a few ready-made widgets.
 * Each font starts from the application font and changes only its pixel size and weight. Colours
 * come from the given widget's palette, or from the application's when the widget is null, and red
 * and green are picked by whether that palette is dark. Symbols are vector drawings in a 16-unit
 * square, looked up by name in a static table and painted into one icon at scales 1 and 2.
 */
#include "Views/Sheets/SheetLook.hpp"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <map>

namespace SheetLook {

namespace {

// Starting from the application font keeps the platform's family; only the size and weight change.
QFont sized(int pixels, QFont::Weight weight = QFont::Normal) {
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// A null widget falls back to the application palette, so the colour helpers also work without a
// widget.
QPalette paletteOf(const QWidget* widget) {
    return widget ? widget->palette() : QApplication::palette();
}

// A 16 by 16 drawing; the painter is scaled to the icon's size and holds the colour's pen.
using Drawing = std::function<void(QPainter&, const QColor&)>;

// A folder outline in the 16-unit space: a tab from x 1.5 to 7.5 at y 4, over a body from y 5.5 to
// 13.
void folderShape(QPainter& p) {
    QPainterPath path;
    path.moveTo(1.5, 4);
    path.lineTo(6, 4);
    path.lineTo(7.5, 5.5);
    path.lineTo(14.5, 5.5);
    path.lineTo(14.5, 13);
    path.lineTo(1.5, 13);
    path.closeSubpath();
    p.drawPath(path);
}

// Fills the disc, then leaves a white round pen and no brush, so the caller's next strokes draw
// white marks on the filled circle.
void filledCircle(QPainter& p, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

// A 7-unit disc centred at (12, 12), drawn over the folder's lower right corner. "+" draws a
// cross, and any other sign draws a short stroke above a dot.
void badge(QPainter& p, const QColor& color, QChar sign) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(8.5, 8.5, 7, 7));
    p.setPen(QPen(Qt::white, 1.3, Qt::SolidLine, Qt::RoundCap));
    if (sign == QLatin1Char('+')) {
        p.drawLine(QPointF(12, 10.3), QPointF(12, 13.7));
        p.drawLine(QPointF(10.3, 12), QPointF(13.7, 12));
    } else {
        p.drawPoint(QPointF(12, 14));
        p.drawLine(QPointF(12, 10), QPointF(12, 12.3));
    }
}

// The table is built once, on first use. Each drawing uses the pen that symbol() sets (the colour,
// 1.4 wide, round caps and joins) unless it sets its own, as the filled ones do.
const std::map<QString, Drawing>& drawings() {
    static const std::map<QString, Drawing> table = {
        {"folder", [](QPainter& p, const QColor&) { folderShape(p); }},
        {"folder.badge.plus",
         [](QPainter& p, const QColor& c) {
             folderShape(p);
             badge(p, c, QLatin1Char('+'));
         }},
        {"folder.badge.questionmark",
         [](QPainter& p, const QColor& c) {
             folderShape(p);
             badge(p, c, QLatin1Char('?'));
         }},
        {"chevron.up",
         [](QPainter& p, const QColor&) {
             p.drawPolyline(QPolygonF({{3.5, 10.5}, {8, 5.5}, {12.5, 10.5}}));
         }},
        {"house",
         [](QPainter& p, const QColor&) {
             p.drawPolyline(QPolygonF({{1.5, 8}, {8, 2}, {14.5, 8}}));
             p.drawPolyline(QPolygonF({{3.5, 6.5}, {3.5, 14}, {12.5, 14}, {12.5, 6.5}}));
             p.drawRect(QRectF(6.5, 10, 3, 4));
         }},
        {"arrow.triangle.branch",
         [](QPainter& p, const QColor&) {
             p.drawLine(QPointF(5, 2.5), QPointF(5, 13.5));
             QPainterPath branch;
             branch.moveTo(5, 11);
             branch.cubicTo(5, 7, 11, 8, 11, 4);
             p.drawPath(branch);
             p.drawPolyline(QPolygonF({{8.5, 5}, {11, 2.5}, {13.5, 5}}));
         }},
        {"xmark.circle.fill",
         [](QPainter& p, const QColor& c) {
             filledCircle(p, c);
             p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
             p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
         }},
        {"checkmark.circle.fill",
         [](QPainter& p, const QColor& c) {
             filledCircle(p, c);
             p.drawPolyline(QPolygonF({{4.8, 8.3}, {7, 10.5}, {11.2, 5.8}}));
         }},
        {"exclamationmark.triangle.fill",
         [](QPainter& p, const QColor& c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawPolygon(QPolygonF({{8, 1.5}, {15, 14}, {1, 14}}));
             p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(8, 6), QPointF(8, 9.5));
             p.drawPoint(QPointF(8, 12));
         }},
        {"clock.arrow.circlepath",
         [](QPainter& p, const QColor&) {
             // Qt measures arcs in sixteenths of a degree. This one starts at 120 degrees and runs
             // 300 degrees counter-clockwise, leaving a 60-degree gap at the top; the arrow head
             // sits at the arc's starting end near (5, 2.8).
             p.drawArc(QRectF(2, 2, 12, 12), 120 * 16, 300 * 16);
             p.drawPolyline(QPolygonF({{8, 5}, {8, 8}, {10.5, 9.5}}));
             p.drawPolyline(QPolygonF({{1.5, 3}, {3, 5}, {5.2, 3.8}}));
         }},
        {"laptopcomputer",
         [](QPainter& p, const QColor&) {
             p.drawRoundedRect(QRectF(3, 3.5, 10, 7), 1, 1);
             p.drawLine(QPointF(1, 12.5), QPointF(15, 12.5));
         }},
        {"server.rack",
         [](QPainter& p, const QColor&) {
             for (double y : {2.5, 6.5, 10.5}) {
                 p.drawRoundedRect(QRectF(2, y, 12, 3.2), 0.8, 0.8);
                 p.drawPoint(QPointF(4.2, y + 1.6));
             }
         }},
        {"arrow.down.circle",
         [](QPainter& p, const QColor&) {
             p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
             p.drawLine(QPointF(8, 4.5), QPointF(8, 11));
             p.drawPolyline(QPolygonF({{5, 8.3}, {8, 11.3}, {11, 8.3}}));
         }},
        {"command",
         [](QPainter& p, const QColor&) {
             p.drawRect(QRectF(6, 6, 4, 4));
             // Four circles of radius 2 at the corners of the 4-unit square.
             for (QPointF c : {QPointF(4, 4), QPointF(12, 4), QPointF(4, 12), QPointF(12, 12)})
                 p.drawEllipse(c, 2, 2);
         }},
    };
    return table;
}

}  // namespace

QFont sheetTitleFont() {
    return sized(20, QFont::DemiBold);
}
QFont detailTitleFont() {
    return sized(15, QFont::DemiBold);
}
QFont bodyFont() {
    return sized(13);
}
QFont metadataFont() {
    return sized(11);
}
QFont headlineFont() {
    return sized(13, QFont::DemiBold);
}
QFont technicalFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(12);
    return font;
}

// Lightness below 128 out of 255 counts as dark. For example, a window colour of lightness 40 is
// dark and one of 240 is light.
bool isDark(const QWidget* widget) {
    return paletteOf(widget).color(QPalette::Window).lightness() < 128;
}

QColor secondaryText(const QWidget* widget) {
    QColor text = paletteOf(widget).color(QPalette::WindowText);
    text.setAlphaF(isDark(widget) ? 0.55 : 0.6);
    return text;
}

QColor accent(const QWidget* widget) {
    return paletteOf(widget).color(QPalette::Highlight);
}

QColor red(const QWidget* widget) {
    return isDark(widget) ? QColor(0xFF, 0x45, 0x3A) : QColor(0xE0, 0x2B, 0x20);
}

QColor green(const QWidget* widget) {
    return isDark(widget) ? QColor(0x30, 0xD1, 0x58) : QColor(0x24, 0xA1, 0x41);
}

QColor separator(const QWidget* widget) {
    QColor line = paletteOf(widget).color(QPalette::WindowText);
    line.setAlphaF(0.15);
    return line;
}

QColor controlBackground(const QWidget* widget) {
    return paletteOf(widget).color(QPalette::Base);
}

// Each call paints the icon again. An unknown name still returns an icon, made of transparent
// pixmaps. Example: size 16 gives a 16 by 16 pixmap at ratio 1 and a 32 by 32 pixmap at ratio 2,
// and both use the same logical size.
QIcon symbol(const QString& name, const QColor& color, int size) {
    const auto found = drawings().find(name);
    QIcon icon;
    for (qreal scale : {1.0, 2.0}) {
        QPixmap pixmap(QSize(size, size) * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        if (found != drawings().end()) {
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            // The scale maps the 16-unit space onto `size`. At size 24 the factor is 1.5, so the
            // 1.4 pen draws 2.1 pixels wide.
            painter.scale(size / 16.0, size / 16.0);
            painter.setPen(QPen(color, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            found->second(painter, color);
        }
        icon.addPixmap(pixmap);
    }
    return icon;
}

QWidget* sheetBody(QWidget* dialog, int width) {
    auto* outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    // SetFixedSize gives the dialog the layout's size hint and keeps following it. The dialog's
    // height therefore changes with the body's content, and the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto* body = new QWidget(dialog);
    body->setFixedWidth(width);
    outer->addWidget(body);
    return body;
}

QLabel* titleLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(sheetTitleFont());
    label->setAccessibleName(text);
    return label;
}

QLabel* secondaryLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    // The secondary colour is worked out once, from the parent's palette at creation.
    palette.setColor(QPalette::WindowText, secondaryText(parent));
    label->setPalette(palette);
    return label;
}

}  // namespace SheetLook
