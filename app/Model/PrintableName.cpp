#include "Model/PrintableName.hpp"

#include <array>

namespace PrintableName {

namespace {

constexpr std::array<const char*, 32> kControls = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

// The short name of a character that is marked, or null for one that is drawn as it is (C1
// controls aside, which are named by their code).
const char* nameOf(char16_t c) {
    if (c < 0x20)
        return kControls[c];
    switch (c) {
        case 0x7f:
            return "DEL";
        case 0x00ad:
            return "SHY";
        case 0x061c:
            return "ALM";
        case 0x180e:
            return "MVS";
        case 0x200b:
            return "ZWSP";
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
        case 0x2060:
            return "WJ";
        case 0x2061:
            return "FA";
        case 0x2062:
            return "IT";
        case 0x2063:
            return "IS";
        case 0x2064:
            return "IP";
        case 0x2066:
            return "LRI";
        case 0x2067:
            return "RLI";
        case 0x2068:
            return "FSI";
        case 0x2069:
            return "PDI";
        case 0x206a:
            return "ISS";
        case 0x206b:
            return "ASS";
        case 0x206c:
            return "IAFS";
        case 0x206d:
            return "AAFS";
        case 0x206e:
            return "NADS";
        case 0x206f:
            return "NODS";
        case 0xfeff:
            return "BOM";
        default:
            return nullptr;
    }
}

constexpr QChar kOpen(0x2039);   // ‹
constexpr QChar kClose(0x203a);  // ›

bool isC1(char16_t c) {
    return c >= 0x80 && c <= 0x9f;
}

bool isMarked(char16_t c) {
    return nameOf(c) || isC1(c);
}

// Whether the character at `i` of a line of a file stays as it is although it is marked in names.
bool keptInLine(QStringView text, qsizetype i) {
    const char16_t c = text[i].unicode();
    return c == u'\t' || (c == u'\r' && i + 1 == text.size());
}

void appendMark(QString& shown, char16_t c) {
    shown += kOpen;
    if (const char* name = nameOf(c))
        shown += QLatin1String(name);
    else
        shown += QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    shown += kClose;
}

}  // namespace

bool hasMarks(QStringView text, Kind kind) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isMarked(text[i].unicode()) && !(kind == Kind::FileLine && keptInLine(text, i)))
            return true;
    return false;
}

QString of(const QString& text) {
    if (!hasMarks(text))
        return text;
    return shown(text, Kind::Name).text;
}

Shown shown(QStringView text, Kind kind) {
    Shown result;
    qsizetype copied = 0;  // the text before this offset is in the shown text
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!isMarked(c) || (kind == Kind::FileLine && keptInLine(text, i)))
            continue;
        if (result.text.isEmpty())
            result.text.reserve(text.size() + 16);
        result.text += text.mid(copied, i - copied);
        const qsizetype start = result.text.size();
        appendMark(result.text, c);
        result.marks.append({i, start, result.text.size() - start});
        copied = i + 1;
    }
    if (result.marks.isEmpty())
        result.text = text.toString();
    else
        result.text += text.mid(copied);
    return result;
}

qsizetype Shown::shownOffset(qsizetype at) const {
    qsizetype added = 0;
    for (const Mark& mark : marks) {
        if (mark.at >= at)
            break;
        added += mark.shownLength - 1;
    }
    return at + added;
}

qsizetype Shown::textOffset(qsizetype shown, Round round) const {
    qsizetype added = 0;
    for (const Mark& mark : marks) {
        if (shown <= mark.shownStart)
            break;
        if (shown < mark.shownStart + mark.shownLength)
            return round == Round::Down ? mark.at : mark.at + 1;
        added += mark.shownLength - 1;
    }
    return shown - added;
}

}  // namespace PrintableName
