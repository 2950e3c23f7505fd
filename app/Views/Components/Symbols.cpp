/*
 * Loads the app's symbol SVGs from the compiled-in resources and renders them to pixmaps in one
 * colour. File text is cached per name, the "currentColor" placeholder is replaced by the colour's
 * RGB, and finished pixmaps go into the shared QPixmapCache, keyed by name, colour with alpha,
 * size and ratio. A ".fill" symbol is split into its first shape, drawn solid, and the remaining
 * shapes, which are erased from it. icon() builds a QIcon either from fixed pixmaps at common
 * sizes or from an engine that reads the palette colour every time it paints.
 */
#include "Views/Components/Symbols.hpp"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QLoggingCategory>
#include <QPainter>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>

Q_LOGGING_CATEGORY(lcSymbols, "pivra.views.symbols")

namespace Symbols {
namespace {

QString resourcePath(const QString& name) {
    return QStringLiteral(":/symbols/") + name + QStringLiteral(".svg");
}

// The file's text, read once per name; empty for a symbol the app does not carry (logged once:
// the app's code asked for a name its set lacks).
QString source(const QString& name) {
    // A function-local table with no lock, so calls belong on one thread; a missing name is stored
    // as empty too, which keeps its warning to one.
    static QHash<QString, QString> texts;
    const auto found = texts.constFind(name);
    if (found != texts.constEnd())
        return *found;
    QFile file(resourcePath(name));
    QString text;
    if (file.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(file.readAll());
    else
        qCWarning(lcSymbols) << "no symbol named" << name;
    texts.insert(name, text);
    return text;
}

// The icon package's files are one <svg> start tag followed by self-closing shapes.
struct SvgPieces {
    QString head;  // up to and including the <svg ...> start tag
    QStringList shapes;
};

SvgPieces split(const QString& svg) {
    // Regular expressions rather than an XML parser: they depend on the file shape described
    // above, and a file with no <svg> tag yields an empty head and no shapes.
    static const QRegularExpression start(QStringLiteral("<svg\\b[^>]*>"));
    static const QRegularExpression shape(
        QStringLiteral("<(path|circle|rect|line|polyline|polygon|ellipse)\\b[^>]*/>"));
    SvgPieces parts;
    const QRegularExpressionMatch head = start.match(svg);
    if (!head.hasMatch())
        return parts;
    parts.head = svg.left(head.capturedEnd());
    // Shapes are searched only after the start tag; any element not in the list, or not
    // self-closing, is left out.
    auto shapes = shape.globalMatch(svg, head.capturedEnd());
    while (shapes.hasNext())
        parts.shapes << shapes.next().captured(0);
    return parts;
}

QString document(const SvgPieces& parts, qsizetype from, qsizetype count, const QString& extra) {
    QString text = parts.head;
    // The count is clamped to the shapes present, so from 1 with the full count takes every shape
    // after the first.
    for (qsizetype i = from; i < from + count && i < parts.shapes.size(); ++i) {
        QString element = parts.shapes.at(i);
        // The extra text goes just before the closing "/>": '<path d="..."/>' with '
        // fill="#rrggbb"' becomes '<path d="..." fill="#rrggbb"/>'.
        element.insert(element.size() - 2, extra);
        text += element;
    }
    return text + QStringLiteral("</svg>");
}

void render(QPainter& painter, const QString& svg, const QRectF& bounds) {
    QSvgRenderer renderer(svg.toUtf8());
    renderer.render(&painter, bounds);
}

// Outline and marks in the colour; a filled symbol fills its first shape and cuts the rest out.
QPixmap draw(const QString& name, const QColor& color, int size, qreal ratio) {
    const QString text = source(name);
    if (text.isEmpty() || size <= 0)
        return QPixmap();
    // Only the RGB part goes into the SVG; the colour's alpha is applied afterwards, to the
    // finished drawing.
    const QString opaque = color.name(QColor::HexRgb);
    const QString coloured = QString(text).replace(QStringLiteral("currentColor"), opaque);
    // The physical size is the logical size times the ratio: 16 at ratio 2.0 gives a 32×32 pixmap
    // that lays out as 16.
    QPixmap pixmap(qRound(size * ratio), qRound(size * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(0, 0, size, size);
    // The first shape gets an explicit fill so it paints solid; under DestinationOut the later
    // shapes then clear whatever they cover, so their marks become holes.
    if (name.endsWith(QLatin1String(".fill"))) {
        const SvgPieces parts = split(coloured);
        const QString fill = QStringLiteral(" fill=\"%1\"").arg(opaque);
        render(painter, document(parts, 0, 1, fill), bounds);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        render(painter, document(parts, 1, parts.shapes.size(), QString()), bounds);
    } else {
        render(painter, coloured, bounds);
    }
    painter.end();
    if (color.alpha() == 255)
        return pixmap;
    // The colour's own transparency applies to the whole drawing, not to each overlapping stroke.
    QPixmap faded(pixmap.size());
    faded.setDevicePixelRatio(ratio);
    faded.fill(Qt::transparent);
    QPainter fader(&faded);
    fader.setOpacity(color.alphaF());
    fader.drawPixmap(0, 0, pixmap);
    return faded;
}

// Draws the symbol in the application palette's colour of a role at paint time.
class PaletteSymbolEngine : public QIconEngine {
  public:
    PaletteSymbolEngine(QString name, QPalette::ColorRole role)
        : m_name(std::move(name)), m_role(role) {}

    // Each copy keeps the name and role and reads the palette again when it paints, so copies
    // follow appearance changes too.
    QIconEngine* clone() const override { return new PaletteSymbolEngine(m_name, m_role); }
    QString key() const override { return QStringLiteral("pivra-palette-symbol"); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // The symbol is a square of the shorter side, centred: a 24×16 rect gets a 16-pixel square
        // 4 pixels in from its left edge.
        const int side = std::min(rect.width(), rect.height());
        const QPixmap drawn = Symbols::pixmap(m_name, colour(mode), side, ratio);
        painter->drawPixmap(QRectF(rect.x() + (rect.width() - side) / 2.0,
                                   rect.y() + (rect.height() - side) / 2.0, side, side),
                            drawn, QRectF(drawn.rect()));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        const int side = std::min(size.width(), size.height());
        return Symbols::pixmap(m_name, colour(mode), side, scale);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    QString iconName() override { return m_name; }

  private:
    QColor colour(QIcon::Mode mode) const {
        // Read from the application's palette, Active group, at every paint; the palette of the
        // widget showing the icon is not consulted.
        QColor colour = QGuiApplication::palette().color(QPalette::Active, m_role);
        if (mode == QIcon::Disabled)
            colour.setAlphaF(colour.alphaF() * 0.4);
        return colour;
    }

    QString m_name;
    QPalette::ColorRole m_role;
};

}  // namespace

// Refusing a slash keeps the name inside the symbols folder; an empty name is refused before the
// file system is asked.
bool contains(const QString& name) {
    // Any text may be asked about (the icon picker asks for what the user types): nothing is
    // read, kept or logged for a name the app does not carry.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && QFile::exists(resourcePath(name));
}

QPixmap pixmap(const QString& name, const QColor& color, int size, qreal pixelRatio) {
    // A hit needs the same name, the same colour with alpha, the same size and the same ratio, so
    // faded and opaque forms of one colour are cached apart.
    const QString key = QStringLiteral("pivra-symbol/%1/%2/%3/%4")
                            .arg(name, color.name(QColor::HexArgb))
                            .arg(size)
                            .arg(pixelRatio);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    const QPixmap drawn = draw(name, color, size, pixelRatio);
    // A null pixmap is not cached, so an unknown name reaches source() again, whose own table
    // keeps its warning to one.
    if (!drawn.isNull())
        QPixmapCache::insert(key, drawn);
    return drawn;
}

QIcon icon(const QString& name, const QColor& color) {
    QIcon result;
    if (!contains(name))
        return result;
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // Seven sizes, each with a Normal pixmap and a Disabled one at 40% of the colour's alpha:
    // fourteen entries, all at the ratio read once above.
    for (int size : {12, 14, 16, 20, 24, 32, 48}) {
        result.addPixmap(pixmap(name, color, size, ratio), QIcon::Normal);
        QColor dimmed = color;
        dimmed.setAlphaF(color.alphaF() * 0.4);
        result.addPixmap(pixmap(name, dimmed, size, ratio), QIcon::Disabled);
    }
    return result;
}

QIcon icon(const QString& name, QPalette::ColorRole role) {
    if (!contains(name))
        return QIcon();
    return QIcon(new PaletteSymbolEngine(name, role));
}

}  // namespace Symbols
