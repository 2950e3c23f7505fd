/*
 * Turns characters that draw nothing, or that change how the rest is drawn, into visible marks.
 * `nameOf` gives a short name to C0 controls, DEL and the listed separators and direction
 * controls. `isC1` catches U+0080 to U+009F, which are marked by their code point instead. `of`
 * checks `hasMarks` first, so text with no marks comes back as it is.
 */
#include "Views/Components/PrintableName.hpp"

#include <array>

namespace PrintableName {

namespace {

// Indexed by the character's code, so it holds the 32 C0 names in code order.
constexpr std::array<const char*, 32> kControls = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

// The short name of a character that is marked, or null for one that is drawn as it is.
const char* nameOf(char16_t c) {
    // Only codes below 0x20 reach the table, which keeps the index inside its 32 entries.
    if (c < 0x20)
        return kControls[c];
    switch (c) {
        case 0x7f:
            return "DEL";
        case 0x061c:
            return "ALM";
        case 0x200e:
            return "LRM";
        case 0x200f:
            return "RLM";
        case 0x2028:
            return "LS";
        case 0x2029:
            return "PS";
        case 0x202a:
            return "LRE";
        case 0x202b:
            return "RLE";
        case 0x202c:
            return "PDF";
        case 0x202d:
            return "LRO";
        case 0x202e:
            return "RLO";
        case 0x2066:
            return "LRI";
        case 0x2067:
            return "RLI";
        case 0x2068:
            return "FSI";
        case 0x2069:
            return "PDI";
        default:
            return nullptr;
    }
}

constexpr QChar kOpen(0x2039);   // ‹
constexpr QChar kClose(0x203a);  // ›

// C1 controls have no short names here, so `of` marks them by code point.
bool isC1(char16_t c) {
    return c >= 0x80 && c <= 0x9f;
}

}  // namespace

bool hasMarks(const QString& text) {
    for (const QChar c : text) {
        if (nameOf(c.unicode()) || isC1(c.unicode()))
            return true;
    }
    return false;
}

QString of(const QString& text) {
    // The common case of an ordinary name returns here without building a new string.
    if (!hasMarks(text))
        return text;
    QString shown;
    // Each mark grows the text by at least three characters, so the extra 16 covers a few marks
    // before the string has to grow again.
    shown.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (const char* name = nameOf(c.unicode())) {
            shown += kOpen;
            shown += QLatin1String(name);
            shown += kClose;
        } else if (isC1(c.unicode())) {
            shown += kOpen;
            // Pads the hex code to four digits and upper-cases it: 0x9b becomes "‹U+009B›".
            // Surrogate halves match no case, so characters outside the BMP are copied through
            // unchanged.
            shown += QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
            shown += kClose;
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace PrintableName
