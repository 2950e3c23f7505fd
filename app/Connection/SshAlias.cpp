/*
 * Rejects an empty alias, one beginning with "-", and any holding whitespace, control, format,
 * line-separator or paragraph-separator characters; everything else passes.
 */
#include "Connection/SshAlias.hpp"

bool isSafeSshAlias(const QString& alias) {
    if (alias.isEmpty() || alias.startsWith(QLatin1Char('-')))
        return false;
    for (const QChar c : alias) {
        const auto cat = c.category();
        if (c.isSpace() || cat == QChar::Other_Control || cat == QChar::Other_Format ||
            cat == QChar::Separator_Line || cat == QChar::Separator_Paragraph)
            return false;
    }
    return true;
}
