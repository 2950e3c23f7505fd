/*
 * Joins a cell's characters up to the first zero slot; a blank gives a space, a wide tail nothing.
 */
#include "Model/Terminal/TerminalCell.hpp"

QString TerminalCell::text() const {
    if (isWideTail())
        return {};
    if (isBlank())
        return QStringLiteral(" ");
    QString out;
    for (char32_t c : chars) {
        if (c == 0)
            break;
        const char32_t one[] = {c};
        out += QString::fromUcs4(one, 1);
    }
    return out;
}
