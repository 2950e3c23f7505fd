/*
 * Turns each `Symbol` into a tinted icon by building an SVG document in memory and rendering it
 * with `QSvgRenderer`. `drawing` gives a symbol's shapes on a 24-unit grid. `svg` wraps them in a
 * root element whose stroke is the colour and whose stroke opacity is the colour's alpha. `pixmap`
 * paints that into a transparent square, and `icon` gathers pixmaps at 16 and 32 logical pixels
 * and at ratios 1 and 2.
 */
#include "Views/Diff/DiffIcons.hpp"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace DiffIcons {

namespace {

// 24-unit line drawings; "C" is replaced by the colour.
const char* drawing(Symbol symbol) {
    // Every enumerator has a case, so the trailing return is reached only for a value outside the
    // enum.
    switch (symbol) {
        case Symbol::Refresh:
            return R"(<path d="M20 12a8 8 0 1 1-2.34-5.66" /><path d="M20 4v5h-5" />)";
        case Symbol::Window:
            return R"(<rect x="3" y="5" width="18" height="14" rx="2.5" /><path d="M3 9.5h18" />)"
                   R"(<circle cx="6" cy="7.2" r="0.6" fill="C" /><circle cx="8.2" cy="7.2" r="0.6" )"
                   R"(fill="C" />)";
        case Symbol::CheckCircle:
            return R"(<circle cx="12" cy="12" r="9" /><path d="M8 12.5l2.8 2.8L16.5 9.5" />)";
        case Symbol::Branch:
            return R"(<path d="M12 21v-7l-6-6V3" /><path d="M12 14l6-6V3" /><path d="M3.5 5.5L6 3l2.5 )"
                   R"(2.5" /><path d="M15.5 5.5L18 3l2.5 2.5" />)";
        case Symbol::UpDown:
            return R"(<path d="M7 9l5-5 5 5" /><path d="M7 15l5 5 5-5" />)";
        case Symbol::Document:
            return R"(<path d="M6 3h8l4 4v14H6z" /><path d="M14 3v4h4" />)";
        case Symbol::Bubble:
            return R"(<path d="M4 5h16v11H10l-4 4v-4H4z" /><path d="M8 9h8" /><path d="M8 12h5" />)";
        case Symbol::Cross:
            return R"(<path d="M6 6l12 12" /><path d="M18 6L6 18" />)";
        case Symbol::Warning:
            return R"(<path d="M12 3.5l9.5 16.5h-19z" /><path d="M12 10v4.5" />)"
                   R"(<circle cx="12" cy="17.3" r="0.6" fill="C" />)";
    }
    return "";
}

QByteArray svg(Symbol symbol, const QColor& color) {
    QByteArray body(drawing(symbol));
    const QByteArray name = color.name(QColor::HexRgb).toLatin1();
    // Only attributes written as the literal `"C"` take the colour, such as the small dots of
    // `Window` and `Warning`. A pure red colour, for example, becomes "#ff0000". Strokes take the
    // colour from the root element instead.
    body.replace("\"C\"", "\"" + name + "\"");
    // The hex name carries no alpha, so the colour's alpha is written separately as
    // `stroke-opacity`.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" fill=\"none\" "
           "stroke=\"" +
           name + "\" stroke-opacity=\"" + QByteArray::number(color.alphaF()) +
           "\" stroke-width=\"1.8\" stroke-linecap=\"round\" stroke-linejoin=\"round\">" + body +
           "</svg>";
}

}  // namespace

QPixmap pixmap(Symbol symbol, const QColor& color, int size, qreal pixelRatio) {
    // The backing store is in device pixels: size 16 at ratio 2 makes a 32×32 pixmap, which
    // `setDevicePixelRatio` then presents as 16 logical pixels.
    QPixmap result(QSize(size, size) * pixelRatio);
    result.setDevicePixelRatio(pixelRatio);
    // Filled first so the areas the drawing leaves empty are transparent instead of holding
    // uninitialised pixels.
    result.fill(Qt::transparent);
    QSvgRenderer renderer(svg(symbol, color));
    QPainter painter(&result);
    // The 24-unit `viewBox` is scaled onto `size` logical pixels, and the painter applies the
    // device pixel ratio on top.
    renderer.render(&painter, QRectF(0, 0, size, size));
    return result;
}

QIcon icon(Symbol symbol, const QColor& color) {
    QIcon result;
    // Four pixmaps (16 and 32, each at ratios 1 and 2) let `QIcon` pick the closest one for the
    // requested size and screen.
    for (int size : {16, 32})
        for (qreal ratio : {1.0, 2.0})
            result.addPixmap(pixmap(symbol, color, size, ratio));
    return result;
}

}  // namespace DiffIcons
