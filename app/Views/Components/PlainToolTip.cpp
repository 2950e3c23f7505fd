/*
 * Escapes tooltip text only when Qt would read it as markup; plain text passes untouched.
 */
#include "Views/Components/PlainToolTip.hpp"

#include <QTextDocument>

namespace PlainToolTip {

QString shown(const QString& text) {
    if (!Qt::mightBeRichText(text))
        return text;
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

}  // namespace PlainToolTip
