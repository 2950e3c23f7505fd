/*
 * Draws box-drawing and block-element characters with QPainter fills and paths instead of font
 * glyphs. `paint` turns the caller's cell into a rectangle one pixel short on the right and
 * bottom. It sends U+2580 and above to `paintBlock` and looks up everything below in `kLines`: an
 * 'r' entry goes to `paintRounded`, a 'd' entry to `paintDiagonal`, and four weight digits to
 * `paintArms`. The drawing helpers add that pixel back where a shape must reach the neighbouring
 * cell's edge.
 */
#include "Views/Terminal/TerminalBoxDrawing.hpp"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace TerminalBoxDrawing {
namespace {

// The arms of U+2500-U+257F as four digits: up, right, down, left; 0 none, 1 light, 2 heavy,
// 3 double. Dashed lines are drawn solid; 'r' marks the rounded corners, 'd' the diagonals.
constexpr std::array<const char*, 128> kLines = {
    "0101", "0202", "1010", "2020", "0101", "0202", "1010", "2020",  // 2500
    "0101", "0202", "1010", "2020", "0110", "0210", "0120", "0220",  // 2508
    "0011", "0012", "0021", "0022", "1100", "1200", "2100", "2200",  // 2510
    "1001", "1002", "2001", "2002", "1110", "1210", "2110", "1120",  // 2518
    "2120", "2210", "1220", "2220", "1011", "1012", "2011", "1021",  // 2520
    "2021", "2012", "1022", "2022", "0111", "0112", "0211", "0212",  // 2528
    "0121", "0122", "0221", "0222", "1101", "1102", "1201", "1202",  // 2530
    "2101", "2102", "2201", "2202", "1111", "1112", "1211", "1212",  // 2538
    "2111", "1121", "2121", "2112", "2211", "1122", "1221", "2212",  // 2540
    "1222", "2122", "2221", "2222", "0101", "0202", "1010", "2020",  // 2548
    "0303", "3030", "0310", "0130", "0330", "0013", "0031", "0033",  // 2550
    "1300", "3100", "3300", "1003", "3001", "3003", "1310", "3130",  // 2558
    "3330", "1013", "3031", "3033", "0313", "0131", "0333", "1303",  // 2560
    "3101", "3303", "1313", "3131", "3333", "r",    "r",    "r",     // 2568
    "r",    "d",    "d",    "d",    "0001", "1000", "0100", "0010",  // 2570
    "0002", "2000", "0200", "0020", "0201", "1020", "0102", "2010",  // 2578
};

void paintArms(QPainter& painter, const QRectF& cell, const char* arms, const QColor& color) {
    // Line thickness is an eighth of the cell width, rounded and at least one pixel: a cell 15
    // wide gives 2, one 7 wide gives 1. Heavy arms are twice that.
    const qreal light = std::max<qreal>(1.0, std::round(cell.width() / 8.0));
    // Flooring the centre keeps bars on whole pixels, so arms from neighbouring cells line up
    // exactly.
    const qreal cx = std::floor(cell.center().x());
    const qreal cy = std::floor(cell.center().y());
    // Each arm runs from the cell's edge to just past the centre, so arms meet without gaps.
    for (int arm = 0; arm < 4; ++arm) {
        // Each char of the entry is a digit, so subtracting '0' gives the weight 0 to 3.
        const int weight = arms[arm] - '0';
        if (weight == 0)
            continue;
        const qreal width = weight == 2 ? light * 2 : light;
        const bool vertical = arm == 0 || arm == 2;
        auto bar = [&](qreal offset) {
            const qreal half = width / 2;
            if (vertical) {
                const qreal x = cx + offset - half;
                const qreal top = arm == 0 ? cell.top() : cy - half;
                // The up arm of a double line reaches one light width further past the centre than
                // the other arms.
                const qreal bottom =
                    arm == 0 ? cy + half + (weight == 3 ? light : 0) : cell.bottom() + 1;
                painter.fillRect(QRectF(x, top, width, bottom - top), color);
            } else {
                const qreal y = cy + offset - half;
                const qreal left = arm == 3 ? cell.left() : cx - half;
                // `cell.right() + 1`, like `cell.bottom() + 1` above, undoes the one-pixel shrink
                // made in `paint`, so right and down arms touch the next cell.
                const qreal right = arm == 3 ? cx + half : cell.right() + 1;
                painter.fillRect(QRectF(left, y, right - left, width), color);
            }
        };
        // A double arm is two light bars, one light width either side of the centre line, with a
        // light-wide gap between them.
        if (weight == 3) {
            bar(-light);
            bar(light);
        } else {
            bar(0);
        }
    }
}

void paintRounded(QPainter& painter, const QRectF& cell, char32_t c, const QColor& color) {
    const qreal light = std::max<qreal>(1.0, std::round(cell.width() / 8.0));
    // The half-pixel offset centres the pen on a pixel column and row.
    const qreal cx = std::floor(cell.center().x()) + 0.5;
    const qreal cy = std::floor(cell.center().y()) + 0.5;
    // Straight runs meet a quadratic curve at `radius` from the centre. With half the smaller
    // side, the horizontal straight part all but vanishes in a cell taller than it is wide.
    const qreal radius = std::min(cell.width(), cell.height()) / 2;
    // U+256F and U+2570 have an arm up, U+256D and U+2570 an arm right; the rest point down and
    // left instead.
    const bool up = c == U'\u256f' || c == U'\u2570';
    const bool right = c == U'\u256d' || c == U'\u2570';
    const QPointF vertical(cx, up ? cell.top() : cell.bottom() + 1);
    const QPointF horizontal(right ? cell.right() + 1 : cell.left(), cy);
    QPainterPath path(vertical);
    path.lineTo(cx, cy + (up ? -radius : radius));
    // The control point at the centre bends the path a quarter turn from the vertical arm into the
    // horizontal one.
    path.quadTo(QPointF(cx, cy), QPointF(cx + (right ? radius : -radius), cy));
    path.lineTo(horizontal);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Flat caps keep the ends exactly at the cell edges instead of overhanging them.
    painter.setPen(QPen(color, light, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

void paintDiagonal(QPainter& painter, const QRectF& cell, char32_t c, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, std::max<qreal>(1.0, cell.width() / 8.0)));
    // Lines run corner to corner of the full cell, so they join diagonally adjacent cells.
    const QRectF r = cell.adjusted(0, 0, 1, 1);
    // U+2571 draws only this rising line, U+2572 only the falling one, and U+2573 both.
    if (c != U'\u2572')
        painter.drawLine(r.bottomLeft(), r.topRight());
    if (c != U'\u2571')
        painter.drawLine(r.topLeft(), r.bottomRight());
    painter.restore();
}

bool paintBlock(QPainter& painter, const QRectF& cell, char32_t c, const QColor& color) {
    // Adding the pixel back gives the full cell, so blocks tile with no seams.
    const QRectF r = cell.adjusted(0, 0, 1, 1);
    const qreal w = r.width();
    const qreal h = r.height();
    auto fill = [&](qreal x, qreal y, qreal width, qreal height) {
        painter.fillRect(QRectF(r.left() + x, r.top() + y, width, height), color);
    };
    auto quadrants = [&](bool ul, bool ur, bool ll, bool lr) {
        if (ul)
            fill(0, 0, w / 2, h / 2);
        // `w - w / 2` gives the right half whatever the left half left over, so the two halves add
        // up to `w`.
        if (ur)
            fill(w / 2, 0, w - w / 2, h / 2);
        if (ll)
            fill(0, h / 2, w / 2, h - h / 2);
        if (lr)
            fill(w / 2, h / 2, w - w / 2, h - h / 2);
    };
    if (c == U'\u2580') {
        fill(0, 0, w, h / 2);
    } else if (c >= U'\u2581' && c <= U'\u2588') {
        // Lower blocks grow in eighths from the bottom: U+2584 fills 4/8, the lower half, and
        // U+2588 fills the whole cell.
        const qreal part = h * static_cast<qreal>(c - 0x2580) / 8;
        fill(0, h - part, w, part);
    } else if (c >= U'\u2589' && c <= U'\u258f') {
        // Left blocks shrink in eighths: U+2589 is 7/8 of the width, U+258F is 1/8.
        fill(0, 0, w * static_cast<qreal>(0x2590 - c) / 8, h);
    } else if (c == U'\u2590') {
        fill(w / 2, 0, w - w / 2, h);
    } else if (c >= U'\u2591' && c <= U'\u2593') {
        QColor shade = color;
        // Shades replace the colour's alpha with a quarter per step: U+2591 gives 0.25, U+2592
        // gives 0.5, U+2593 gives 0.75.
        shade.setAlphaF(0.25 * static_cast<qreal>(c - 0x2590));
        painter.fillRect(r, shade);
    } else if (c == U'\u2594') {
        fill(0, 0, w, h / 8);
    } else if (c == U'\u2595') {
        fill(w - w / 8, 0, w / 8, h);
    } else if (c >= U'\u2596' && c <= U'\u259f') {
        // Bits: upper left, upper right, lower left, lower right.
        static constexpr int kQuadrants[] = {0b0010, 0b0001, 0b1000, 0b1011, 0b1001,
                                             0b1110, 0b1101, 0b0100, 0b0110, 0b0111};
        // Indexed from U+2596; U+2599 gives 0b1011, which fills the upper left, lower left and
        // lower right quadrants.
        const int bits = kQuadrants[c - 0x2596];
        quadrants(bits & 8, bits & 4, bits & 2, bits & 1);
    } else {
        // A character outside U+2580-U+259F lands here and draws nothing.
        return false;
    }
    return true;
}

}  // namespace

bool handles(char32_t c) {
    return c >= 0x2500 && c <= 0x259f;
}

bool paint(QPainter& painter, const QRect& cellRect, char32_t c, const QColor& color) {
    if (!handles(c))
        return false;
    // Taking one pixel off the right and bottom makes `right()` and `bottom()` the last pixel
    // inside the cell. The helpers add it back where a shape must reach the edge.
    const QRectF cell = QRectF(cellRect).adjusted(0, 0, -1, -1);
    if (c >= 0x2580)
        return paintBlock(painter, cell, c, color);
    // `handles` and the check above leave `c` in U+2500-U+257F here, the 128 entries of `kLines`.
    const char* arms = kLines[c - 0x2500];
    if (arms[0] == 'r')
        paintRounded(painter, cell, c, color);
    else if (arms[0] == 'd')
        paintDiagonal(painter, cell, c, color);
    else
        paintArms(painter, cell, arms, color);
    return true;
}

}  // namespace TerminalBoxDrawing
