#include "shared/terminal_width.hpp"

namespace pivra::terminal_width {
namespace {

// In order; the gaps between them hold combining marks, zero-width characters, the emoji that
// libvterm 0.1.4 draws two columns wide among narrow symbols, and scripts left to the general path.
constexpr Range kRanges[] = {
    {0x0020, 0x007e, 1},  // ASCII
    {0x00a0, 0x02ff, 1},  // Latin-1, Latin Extended, IPA, spacing modifiers
    {0x0370, 0x0482, 1},  // Greek, Cyrillic
    {0x048a, 0x0590, 1},  // Cyrillic, Armenian
    {0x1100, 0x115f, 2},  // Hangul Jamo leads
    {0x2010, 0x2029, 1},  // dashes, quotes, bullets
    {0x202f, 0x205f, 1},  // more punctuation
    {0x2070, 0x20cf, 1},  // super- and subscripts, currency
    {0x2100, 0x2319, 1},  // letterlike, number forms, arrows, mathematical operators
    {0x2500, 0x25fc, 1},  // box drawing, blocks, geometric shapes
    {0x2600, 0x2613, 1},  // miscellaneous symbols, between the wide emoji
    {0x2616, 0x2647, 1}, {0x2654, 0x267e, 1},
    {0x2680, 0x2692, 1}, {0x2694, 0x26a0, 1},  // ... up to the warning sign
    {0x2700, 0x2704, 1},                       // dingbats
    {0x2706, 0x2709, 1}, {0x270c, 0x2727, 1},  // ... the check marks
    {0x2729, 0x274b, 1}, {0x2e80, 0x3029, 2},  // CJK radicals, ideographic punctuation
    {0x3030, 0x303e, 2}, {0x3040, 0x3098, 2},  // Hiragana
    {0x309b, 0xa4cf, 2},                       // Katakana, CJK, Yi
    {0xac00, 0xd7a3, 2},                       // Hangul syllables
    {0xf900, 0xfaff, 2},                       // CJK compatibility ideographs
    {0xfe30, 0xfe6f, 2},                       // CJK compatibility and small forms
    {0xff00, 0xff60, 2},                       // full-width forms
    {0xffe0, 0xffe6, 2},
};

// The widths of the Basic Multilingual Plane (where every range lies) at two bits a character,
// 16 KiB: one look-up instead of a search per character.
struct PlaneTable {
    uint8_t bits[0x10000 / 4] = {};

    constexpr PlaneTable() {
        for (const Range& range : kRanges) {
            for (char32_t cp = range.first; cp <= range.last; ++cp)
                bits[cp / 4] = static_cast<uint8_t>(bits[cp / 4] | (range.width << (cp % 4 * 2)));
        }
    }
};

constexpr PlaneTable kPlane;

}  // namespace

int common(char32_t codepoint) {
    if (codepoint > 0xffff)
        return 0;
    return (kPlane.bits[codepoint / 4] >> (codepoint % 4 * 2)) & 3;
}

std::span<const Range> ranges() {
    return kRanges;
}

}  // namespace pivra::terminal_width
