#include "Model/PrintableName.hpp"

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <array>

namespace PrintableName {

namespace {

constexpr std::array<const char*, 32> kControls = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

// The short name of a marked character; null for one named otherwise (a tag by the letter it
// spells, a variation selector by its number, others, the C1 controls among them, by their code).
const char* nameOf(char32_t c) {
    if (c < 0x20)
        return kControls[c];
    switch (c) {
        case 0x7f:
            return "DEL";
        case 0x00ad:
            return "SHY";
        case 0x034f:
            return "CGJ";
        case 0x061c:
            return "ALM";
        case 0x115f:
            return "HCF";
        case 0x1160:
            return "HJF";
        case 0x180b:
            return "FVS1";
        case 0x180c:
            return "FVS2";
        case 0x180d:
            return "FVS3";
        case 0x180e:
            return "MVS";
        case 0x180f:
            return "FVS4";
        case 0x200b:
            return "ZWSP";
        case 0x200c:
            return "ZWNJ";
        case 0x200d:
            return "ZWJ";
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
        case 0x3164:
            return "HF";
        case 0xfeff:
            return "BOM";
        case 0xffa0:
            return "HWHF";
        case 0xfff9:
            return "IAA";
        case 0xfffa:
            return "IAS";
        case 0xfffb:
            return "IAT";
        case 0xe0020:
            return "TAG SP";
        case 0xe007f:
            return "TAG END";
        default:
            return nullptr;
    }
}

constexpr QChar kOpen(0x2039);   // ‹
constexpr QChar kClose(0x203a);  // ›

constexpr char32_t kZwnj = 0x200c;
constexpr char32_t kZwj = 0x200d;
constexpr char32_t kBlackFlag = 0x1f3f4;
constexpr char32_t kCancelTag = 0xe007f;
// A subdivision flag's tags: a region's code and a subdivision's ("gb" "sct").
constexpr int kFewestFlagTags = 3;
constexpr int kMostFlagTags = 7;
// How many combining marks a joiner looks past for the letter they sit on.
constexpr int kMarksPassed = 4;

struct CodePoint {
    char32_t value = 0;
    qsizetype length = 0;  // in UTF-16 units; 0 for none
};

CodePoint at(QStringView text, qsizetype i) {
    if (i < 0 || i >= text.size())
        return {};
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text[i + 1]), 2};
    return {c.unicode(), 1};
}

CodePoint before(QStringView text, qsizetype i) {
    if (i <= 0)
        return {};
    const QChar c = text[i - 1];
    if (c.isLowSurrogate() && i >= 2 && text[i - 2].isHighSurrogate())
        return {QChar::surrogateToUcs4(text[i - 2], c), 2};
    return {c.unicode(), 1};
}

bool has(char32_t c, UProperty property) {
    return u_hasBinaryProperty(UChar32(c), property);
}

bool isVariationSelector(char32_t c) {
    return (c >= 0xfe00 && c <= 0xfe0f) || (c >= 0xe0100 && c <= 0xe01ef);
}

bool isMongolianSelector(char32_t c) {
    return (c >= 0x180b && c <= 0x180d) || c == 0x180f;
}

bool isTag(char32_t c) {
    return c >= 0xe0020 && c <= kCancelTag;
}

// The tags a flag spells: lower-case letters and digits.
bool isFlagTag(char32_t c) {
    return (c >= 0xe0061 && c <= 0xe007a) || (c >= 0xe0030 && c <= 0xe0039);
}

bool isLetter(char32_t c) {
    return (U_GET_GC_MASK(UChar32(c)) & U_GC_L_MASK) != 0;
}

UScriptCode scriptOf(char32_t c) {
    return UScriptCode(u_getIntPropertyValue(UChar32(c), UCHAR_SCRIPT));
}

// Whether the shape of `c` depends on joiners beside it: the letters of a joining script (Arabic,
// Syriac, Mongolian, N'Ko…) and the consonants, viramas and vowels of an Indic one.
bool shapedByJoiners(char32_t c) {
    switch (u_getIntPropertyValue(UChar32(c), UCHAR_JOINING_TYPE)) {
        case U_JT_DUAL_JOINING:
        case U_JT_LEFT_JOINING:
        case U_JT_RIGHT_JOINING:
            return true;
        default:
            break;
    }
    const UScriptCode script = scriptOf(c);
    return script != USCRIPT_COMMON && script != USCRIPT_INHERITED &&
           u_getIntPropertyValue(UChar32(c), UCHAR_INDIC_SYLLABIC_CATEGORY) != U_INSC_OTHER;
}

// Whether the letter before offset `i`, past the combining marks on it, is shaped by joiners.
bool joiningBefore(QStringView text, qsizetype i) {
    for (int step = 0; step <= kMarksPassed; ++step) {
        const CodePoint p = before(text, i);
        if (!p.length)
            return false;
        if (shapedByJoiners(p.value))
            return true;
        if ((U_GET_GC_MASK(UChar32(p.value)) & U_GC_M_MASK) == 0)
            return false;
        i -= p.length;
    }
    return false;
}

// Whether a pictograph ends before offset `i`, past the skin tone and presentation selector it
// may carry.
bool pictographBefore(QStringView text, qsizetype i) {
    for (int step = 0; step < 3; ++step) {
        const CodePoint p = before(text, i);
        if (!p.length)
            return false;
        if (p.value != 0xfe0f && !has(p.value, UCHAR_EMOJI_MODIFIER))
            return has(p.value, UCHAR_EXTENDED_PICTOGRAPHIC);
        i -= p.length;
    }
    return false;
}

// A joiner at `i` that joins: inside an emoji sequence (a zero-width joiner between two
// pictographs), or beside a letter a script shapes with it (the non-joiner of Persian words, the
// joiner of an Indic half form).
bool joinerKept(QStringView text, qsizetype i, char32_t c) {
    const CodePoint next = at(text, i + 1);
    if (c == kZwj && next.length && has(next.value, UCHAR_EXTENDED_PICTOGRAPHIC) &&
        pictographBefore(text, i))
        return true;
    return joiningBefore(text, i) || (next.length && shapedByJoiners(next.value));
}

// The symbols, punctuation and digits that have standardised variants, with the selectors that
// pick them: a zero with a short stroke, mathematical operators drawn with serifs, a slanted or
// stroked leg, and the corner or centred forms of East Asian full stops and commas. Any other
// selector after such a character picks nothing. A pair missing here is shown as a mark, which
// hides nothing.
struct Variant {
    char32_t base;
    char32_t lastSelector;  // FE00 up to this one
};
constexpr std::array<Variant, 33> kSymbolVariants = {{
    {0x0030, 0xfe00}, {0x2205, 0xfe00}, {0x2229, 0xfe00}, {0x222a, 0xfe00}, {0x2268, 0xfe00},
    {0x2269, 0xfe00}, {0x2272, 0xfe00}, {0x2273, 0xfe00}, {0x228a, 0xfe00}, {0x228b, 0xfe00},
    {0x2293, 0xfe00}, {0x2294, 0xfe00}, {0x2295, 0xfe00}, {0x2297, 0xfe00}, {0x229c, 0xfe00},
    {0x22da, 0xfe00}, {0x22db, 0xfe00}, {0x2a3c, 0xfe00}, {0x2a3d, 0xfe00}, {0x2a9d, 0xfe00},
    {0x2a9e, 0xfe00}, {0x2aac, 0xfe00}, {0x2aad, 0xfe00}, {0x2acb, 0xfe00}, {0x2acc, 0xfe00},
    {0x3001, 0xfe01}, {0x3002, 0xfe01}, {0xff01, 0xfe01}, {0xff0c, 0xfe01}, {0xff0e, 0xfe01},
    {0xff1a, 0xfe01}, {0xff1b, 0xfe01}, {0xff1f, 0xfe01},
}};

bool hasSymbolVariant(char32_t base, char32_t selector) {
    const auto picks = [&](const Variant& v) {
        return v.base == base && selector >= 0xfe00 && selector <= v.lastSelector;
    };
    return std::any_of(kSymbolVariants.begin(), kSymbolVariants.end(), picks);
}

// An emoji's text or emoji style: FE0E or FE0F after a character that has an emoji form. A keycap's
// digit, "#" or "*" has one only with the keycap that follows; bare, the selector picks nothing.
bool emojiStyleKept(QStringView text, qsizetype i, char32_t base, char32_t c) {
    if ((c != 0xfe0e && c != 0xfe0f) || !has(base, UCHAR_EMOJI))
        return false;
    if (!has(base, UCHAR_EMOJI_COMPONENT))
        return true;
    return base < 0x80 && at(text, i + at(text, i).length).value == 0x20e3;
}

// A variation selector at `i` that picks a glyph: one selector right after a character that has
// variants of it (an emoji's text or emoji style, an ideograph's variant, the standardised
// variants of some symbols and of the letters of a few scripts). After any other character (an
// operator, a digit, a Latin letter), after another selector or at the start it picks nothing and
// may carry a hidden message.
bool variationKept(QStringView text, qsizetype i, char32_t c) {
    const CodePoint p = before(text, i);
    if (!p.length || isVariationSelector(p.value))
        return false;
    if (has(p.value, UCHAR_IDEOGRAPHIC))
        return true;
    if (c >= 0xe0100)
        return false;
    if (emojiStyleKept(text, i, p.value, c) || hasSymbolVariant(p.value, c))
        return true;
    const uint32_t category = U_GET_GC_MASK(UChar32(p.value));
    if ((category & U_GC_L_MASK) == 0)
        return false;
    switch (scriptOf(p.value)) {
        case USCRIPT_MYANMAR:
        case USCRIPT_PHAGS_PA:
        case USCRIPT_MANICHAEAN:
        case USCRIPT_EGYPTIAN_HIEROGLYPHS:
            return true;
        default:
            return false;
    }
}

// A tag at `i` inside a subdivision flag: a black flag, its tags, and the cancel tag that ends it.
bool flagTagKept(QStringView text, qsizetype i, char32_t c) {
    if (c != kCancelTag && !isFlagTag(c))
        return false;
    // The run of a flag's tags around `i`, counted no further than a flag holds.
    int count = 0;
    qsizetype start = i;
    for (CodePoint p = before(text, start); count <= kMostFlagTags && isFlagTag(p.value);
         p = before(text, start)) {
        start -= p.length;
        ++count;
    }
    qsizetype end = i;
    for (CodePoint n = at(text, end); count <= kMostFlagTags && isFlagTag(n.value);
         n = at(text, end)) {
        end += n.length;
        ++count;
    }
    return count >= kFewestFlagTags && count <= kMostFlagTags &&
           before(text, start).value == kBlackFlag && at(text, end).value == kCancelTag;
}

// Whether `c` draws nothing or changes how the text around it is drawn, wherever it stands.
bool mayHide(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029 ||
           (c >= 0xfff9 && c <= 0xfffb) || has(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

// Whether the character `c` at `i` is one that may hide but takes part in what is drawn here.
bool keptHere(QStringView text, qsizetype i, char32_t c, Kind kind) {
    if (kind == Kind::FileLine && (c == u'\t' || (c == u'\r' && i + 1 == text.size())))
        return true;
    if (c == kZwj || c == kZwnj)
        return joinerKept(text, i, c);
    if (isVariationSelector(c))
        return variationKept(text, i, c);
    if (isMongolianSelector(c)) {
        const CodePoint p = before(text, i);
        return p.length && isLetter(p.value) && scriptOf(p.value) == USCRIPT_MONGOLIAN;
    }
    if (isTag(c))
        return flagTagKept(text, i, c);
    return false;
}

// The UTF-16 units of the marked character at `i`; 0 when the text there is shown as it is.
qsizetype markedLength(QStringView text, qsizetype i, Kind kind) {
    if (const char16_t u = text[i].unicode(); u >= 0x20 && u < 0x7f)
        return 0;
    const CodePoint c = at(text, i);
    if (!mayHide(c.value) || keptHere(text, i, c.value, kind))
        return 0;
    return c.length;
}

void appendMark(QString& shown, char32_t c) {
    shown += kOpen;
    if (const char* name = nameOf(c))
        shown += QLatin1String(name);
    else if (c >= 0xe0021 && c < kCancelTag)
        shown += QStringLiteral("TAG ") + QChar(char16_t(c - 0xe0000));
    else if (c >= 0xfe00 && c <= 0xfe0f)
        shown += QStringLiteral("VS%1").arg(c - 0xfe00 + 1);
    else if (c >= 0xe0100 && c <= 0xe01ef)
        shown += QStringLiteral("VS%1").arg(c - 0xe0100 + 17);
    else
        shown += QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    shown += kClose;
}

}  // namespace

bool hasMarks(QStringView text, Kind kind) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (markedLength(text, i, kind))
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
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = markedLength(text, i, kind);
        if (!length) {
            ++i;
            continue;
        }
        if (result.text.isEmpty())
            result.text.reserve(text.size() + 16);
        result.text += text.mid(copied, i - copied);
        const qsizetype start = result.text.size();
        appendMark(result.text, at(text, i).value);
        result.marks.append({i, start, result.text.size() - start, length});
        i += length;
        copied = i;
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
        added += mark.shownLength - mark.length;
    }
    return at + added;
}

qsizetype Shown::textOffset(qsizetype shown, Round round) const {
    qsizetype added = 0;
    for (const Mark& mark : marks) {
        if (shown <= mark.shownStart)
            break;
        if (shown < mark.shownStart + mark.shownLength)
            return round == Round::Down ? mark.at : mark.at + mark.length;
        added += mark.shownLength - mark.length;
    }
    return shown - added;
}

QString isolated(const QString& text) {
    return QChar(0x2068) + of(text) + QChar(0x2069);
}

}  // namespace PrintableName
