/*
 * Converts between single characters and Qt key codes for key combinations, with the code points
 * from U+F704 standing for F1 to F35 in both directions. Each function works on the text's UCS-4
 * code points, so a character outside the Basic Multilingual Plane counts as one code point, not
 * two UTF-16 units.
 */
#include "Platform/KeyComboCharacters.hpp"

#include <QChar>
#include <QList>

namespace keycharacters {

namespace {

constexpr char32_t kFunctionKeyBase = 0xF704;  // F1 as macOS reports it
constexpr int kFunctionKeyCount = 35;          // F1 ... F35, as far as Qt names them

bool isControl(char32_t codePoint) {
    const QChar::Category category = QChar::category(codePoint);
    return category == QChar::Other_Control || category == QChar::Other_Format;
}

std::optional<Qt::Key> qtKeyOfCodePoint(char32_t codePoint) {
    // With the base U+F704 and 35 keys, U+F704 gives Key_F1 and U+F708 gives Key_F5, while U+F727
    // is past the range and falls through.
    if (codePoint >= kFunctionKeyBase && codePoint < kFunctionKeyBase + kFunctionKeyCount) {
        return Qt::Key(Qt::Key_F1 + int(codePoint - kFunctionKeyBase));
    }
    if (isControl(codePoint) || QChar::isSurrogate(codePoint)) {
        return std::nullopt;
    }
    // Upper-casing makes "a" and "A" both Key_A, and a character with no upper case stays as it
    // is.
    return Qt::Key(QChar::toUpper(codePoint));
}

}  // namespace

std::optional<Qt::Key> qtKeyOfText(const QString& text) {
    const QList<uint> codePoints = text.toUcs4();
    if (codePoints.size() != 1) {
        return std::nullopt;
    }
    return qtKeyOfCodePoint(codePoints.front());
}

std::optional<Qt::Key> qtKeyOfFirstCodePoint(const QString& text) {
    const QList<uint> codePoints = text.toUcs4();
    if (codePoints.isEmpty()) {
        return std::nullopt;
    }
    return qtKeyOfCodePoint(codePoints.front());
}

std::optional<QString> functionKeyText(int qtKey) {
    if (qtKey < Qt::Key_F1 || qtKey >= Qt::Key_F1 + kFunctionKeyCount) {
        return std::nullopt;
    }
    const char32_t codePoint = kFunctionKeyBase + char32_t(qtKey - Qt::Key_F1);
    return QString::fromUcs4(&codePoint, 1);
}

QString textOfQtKey(int qtKey) {
    // Qt's named keys lie above the Unicode range.
    if (qtKey <= 0 || qtKey > 0x10FFFF || QChar::isSurrogate(char32_t(qtKey))) {
        return QString();
    }
    const char32_t codePoint = char32_t(qtKey);
    // Lower-casing makes Key_A (0x41) give "a", the text of the key pressed without Shift.
    return QString::fromUcs4(&codePoint, 1).toLower();
}

bool hasControlCharacter(const QString& text) {
    for (const uint codePoint : text.toUcs4()) {
        if (isControl(codePoint)) {
            return true;
        }
    }
    return false;
}

}  // namespace keycharacters
