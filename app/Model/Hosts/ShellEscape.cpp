/*
 * Makes a path one shell word, choosing single quotes or backslashes by its characters.
 */
#include "Model/Hosts/ShellEscape.hpp"

#include <QList>
#include <QStringView>

namespace ShellEscape {

QString path(const QString& text) {
    bool quote = false;
    // It checks whole code points, so a format character beyond the 16-bit range is seen too.
    for (const uint c : text.toUcs4()) {
        const auto category = QChar::category(c);
        if (category == QChar::Other_Control || category == QChar::Other_Format) {
            quote = true;
            break;
        }
    }
    if (quote) {
        QString inner = text;
        // it's becomes 'it'\''s': the quote closes, an escaped quote follows, and the quote
        // reopens.
        inner.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
        return QLatin1Char('\'') + inner + QLatin1Char('\'');
    }
    static const QString special = QStringLiteral(" !\"#$&'()*,;<=>?[\\]^`{|}~");
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (special.contains(c))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

}  // namespace ShellEscape
