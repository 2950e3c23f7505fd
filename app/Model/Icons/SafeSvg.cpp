#include "Model/Icons/SafeSvg.hpp"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "Model/Icons/BoundedPicture.hpp"

namespace SafeSvg {
namespace {

// The bitmaps kept so far share one allowance of pixels: the renderer holds them all at once.
class Cleaner {
  public:
    explicit Cleaner(const Resolve& resolve) : m_resolve(resolve) {}

    // The value an `href` keeps, or none when it is dropped.
    std::optional<QString> href(QStringView element, QStringView value) {
        const QStringView trimmed = value.trimmed();
        if (trimmed.startsWith(QLatin1Char('#')))
            return value.toString();
        if (element != QLatin1String("image"))
            return std::nullopt;
        std::optional<QByteArray> bytes =
            trimmed.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)
                ? dataOf(trimmed)
                : (m_resolve ? m_resolve(trimmed.toString()) : std::nullopt);
        if (!bytes || !take(*bytes))
            return std::nullopt;
        return QStringLiteral("data:image/%1;base64,")
                   .arg(QString::fromLatin1(BoundedPicture::formatOf(*bytes))) +
               QString::fromLatin1(bytes->toBase64());
    }

  private:
    static std::optional<QByteArray> dataOf(QStringView address) {
        const qsizetype comma = address.indexOf(QLatin1Char(','));
        if (comma < 0)
            return std::nullopt;
        const QByteArray payload = address.mid(comma + 1).toLatin1();
        const bool base64 =
            address.left(comma).endsWith(QLatin1String(";base64"), Qt::CaseInsensitive);
        return base64 ? QByteArray::fromBase64(payload) : QByteArray::fromPercentEncoding(payload);
    }

    // Whether a bitmap may stay: one the app reads, not scalable, and within what is left.
    bool take(const QByteArray& bytes) {
        const QByteArray format = BoundedPicture::formatOf(bytes);
        if (format.isEmpty() || BoundedPicture::isScalable(format))
            return false;
        const qint64 pixels = BoundedPicture::declaredPixels(bytes, format);
        if (pixels < 0 || pixels > BoundedPicture::kMostPixels - m_pixels ||
            bytes.size() > kMostBytes - m_bytes)
            return false;
        m_pixels += pixels;
        m_bytes += bytes.size();
        return true;
    }

    // The bitmaps' bytes too: a picture of one pixel may be padded to megabytes.
    static constexpr qint64 kMostBytes = 8 * 1024 * 1024;

    const Resolve& m_resolve;
    qint64 m_pixels = 0;
    qint64 m_bytes = 0;
};

}  // namespace

std::optional<QByteArray> cleaned(const QByteArray& svg, const Resolve& resolve) {
    Cleaner cleaner(resolve);
    QXmlStreamReader reader(svg);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    // Names are written as they stand, prefixes and namespace declarations included, so the
    // document means what it meant.
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::DTD:
            case QXmlStreamReader::EntityReference:
            case QXmlStreamReader::Invalid:
                return std::nullopt;
            case QXmlStreamReader::ProcessingInstruction:
                break;
            case QXmlStreamReader::StartElement:
                writer.writeStartElement(reader.qualifiedName().toString());
                for (const QXmlStreamNamespaceDeclaration& space : reader.namespaceDeclarations())
                    writer.writeAttribute(space.prefix().isEmpty() ? QStringLiteral("xmlns")
                                                                   : QStringLiteral("xmlns:") +
                                                                         space.prefix().toString(),
                                          space.namespaceUri().toString());
                for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                    std::optional<QString> value = attribute.value().toString();
                    if (attribute.name() == QLatin1String("href"))
                        value = cleaner.href(reader.name(), attribute.value());
                    if (value)
                        writer.writeAttribute(attribute.qualifiedName().toString(), *value);
                }
                break;
            default:
                writer.writeCurrentToken(reader);
        }
    }
    if (reader.hasError())
        return std::nullopt;
    return out;
}

}  // namespace SafeSvg
