// Which characters that draw nothing become marks, and which ones stay because a script or an
// emoji is drawn with them.
#include <gtest/gtest.h>

#include "Model/PrintableName.hpp"

namespace {

// One row of a table: the label SCOPED_TRACE prints on failure, the input text, and the exact text
// PrintableName::shown must give for it. shown equals text for a row whose input must stay as it
// is.
struct Case {
    const char* name;
    QString text;
    QString shown;
};

void expectShown(const Case& c, PrintableName::Kind kind) {
    // All rows run in one loop inside one test, so this label is what tells which row failed.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PrintableName::shown(c.text, kind).text, c.shown);
    EXPECT_EQ(PrintableName::hasMarks(c.text, kind), c.text != c.shown);
}

}  // namespace

// Each row's output differs from its input. A mark is a short name in guillemets where there is
// one, TAG with the character a tag stands for, or ‹U+…› with the code point. Selectors are
// numbered from 1: U+FE00 is ‹VS1› and U+FE0F is ‹VS16›. The supplementary ones go on from 17, so
// U+E0100 is ‹VS17› and U+E01EF is 17 + 0xEF = ‹VS256›.
TEST(PrintableName, CharactersThatDrawNothingBecomeMarks) {
    const Case cases[] = {
        {"tag characters spell a hidden message",
         QString::fromUcs4(U"A4 tags\U000E0020\U000E0068\U000E0069\U000E0021\U000E007F smuggled"),
         "A4 tags‹TAG SP›‹TAG h›‹TAG i›‹TAG !›‹TAG END› smuggled"},
        {"a zero-width joiner between Latin letters", "pay\u200Dpal", "pay‹ZWJ›pal"},
        {"a zero-width non-joiner between Latin letters", "admin\u200C.txt", "admin‹ZWNJ›.txt"},
        {"a joiner after an accented Latin letter", "e\u0301\u200Dx", "e\u0301‹ZWJ›x"},
        {"a joiner on its own", "\u200D", "‹ZWJ›"},
        {"a joiner between an emoji and a letter", QString::fromUcs4(U"\U0001F600\u200Da"),
         QString::fromUcs4(U"\U0001F600‹ZWJ›a")},
        {"the combining grapheme joiner", "a\u034Fb", "a‹CGJ›b"},
        {"variation selectors after a Latin letter", "a\uFE0Fb\uFE00", "a‹VS16›b‹VS1›"},
        {"a supplementary variation selector after a letter", QString::fromUcs4(U"x\U000E0100"),
         "x‹VS17›"},
        {"selectors that hide bytes behind an emoji",
         QString::fromUcs4(U"\U0001F600\U000E0101\U000E01EF"),
         QString::fromUcs4(U"\U0001F600‹VS18›‹VS256›")},
        {"a second selector after an emoji", "\u2764\uFE0F\uFE0F", "\u2764\uFE0F‹VS16›"},
        {"a selector at the start", "\uFE0Fa", "‹VS16›a"},
        {"selectors after operators that have no such variant", "sum =\uFE0F a +\uFE01 b;",
         "sum =‹VS16› a +‹VS2› b;"},
        {"selectors after punctuation and digits", ";\uFE0F 1\uFE0E 2\uFE0F 0\uFE01 #\uFE0F",
         ";‹VS16› 1‹VS15› 2‹VS16› 0‹VS2› #‹VS16›"},
        {"a selector after a symbol that has another one", "\u2229\uFE01", "\u2229‹VS2›"},
        {"Hangul fillers", "a\u3164b\uFFA0c\u115Fd\u1160", "a‹HF›b‹HWHF›c‹HCF›d‹HJF›"},
        {"a Mongolian selector after a Latin letter", "a\u180Bb", "a‹FVS1›b"},
        {"other default-ignorable characters by their code",
         QString::fromUcs4(U"a\u17B4b\U0001D173c\U000E0001d\U0001BCA0"),
         "a‹U+17B4›b‹U+1D173›c‹U+E0001›d‹U+1BCA0›"},
        {"interlinear annotation", "a\uFFF9b\uFFFAc\uFFFB", "a‹IAA›b‹IAS›c‹IAT›"},
        {"a NUL and C1 controls", QString("a") + QChar(0) + "b\u0085", "a‹NUL›b‹U+0085›"},
        {"tags after a flag without the cancel tag",
         QString::fromUcs4(U"\U0001F3F4\U000E0067\U000E0062\U000E0073"),
         QString::fromUcs4(U"\U0001F3F4‹TAG g›‹TAG b›‹TAG s›")},
        {"capital tags in a flag",
         QString::fromUcs4(U"\U0001F3F4\U000E0047\U000E0042\U000E0053\U000E007F"),
         QString::fromUcs4(U"\U0001F3F4‹TAG G›‹TAG B›‹TAG S›‹TAG END›")},
        {"a flag carrying a long message",
         QString::fromUcs4(
             U"\U0001F3F4\U000E0069\U000E0067\U000E006E\U000E006F\U000E0072\U000E0065\U000E0061"
             U"\U000E006C\U000E007F"),
         QString::fromUcs4(U"\U0001F3F4‹TAG i›‹TAG g›‹TAG n›‹TAG o›‹TAG r›‹TAG e›‹TAG a›‹TAG l›"
                           U"‹TAG END›")},
        {"tags of a flag without its flag",
         QString::fromUcs4(U"a\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F"),
         "a‹TAG g›‹TAG b›‹TAG s›‹TAG c›‹TAG t›‹TAG END›"},
    };
    for (const Case& c : cases)
        expectShown(c, PrintableName::Kind::Name);
}

// Every row's expected text equals its input, so each also demands hasMarks false. Set beside the
// previous test, the rows show that context decides. The same joiner is marked after a Latin
// letter but kept inside a Devanagari conjunct. U+FE00 after U+2229 stays, while U+FE01 after it
// becomes ‹VS2›. A tag run that follows the flag and ends in the cancel tag stays, while the same
// tags after a letter are marked.
TEST(PrintableName, JoinersAndSelectorsThatShapeAScriptOrAnEmojiStay) {
    const Case cases[] = {
        {"a Persian word with a zero-width non-joiner",
         "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645",
         "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645"},
        {"a non-joiner after a vowel mark on an Arabic letter", "\u0628\u064E\u200C\u0628",
         "\u0628\u064E\u200C\u0628"},
        {"a Devanagari conjunct with a zero-width joiner", "\u0915\u094D\u200D\u0937",
         "\u0915\u094D\u200D\u0937"},
        {"a Malayalam chillu at the end of a word", "\u0D28\u0D4D\u200D ", "\u0D28\u0D4D\u200D "},
        {"the family emoji", QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467"),
         QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467")},
        {"a joined emoji with a skin tone",
         QString::fromUcs4(U"\U0001F469\U0001F3FD\u200D\U0001F4BB"),
         QString::fromUcs4(U"\U0001F469\U0001F3FD\u200D\U0001F4BB")},
        {"the rainbow flag", QString::fromUcs4(U"\U0001F3F3\uFE0F\u200D\U0001F308"),
         QString::fromUcs4(U"\U0001F3F3\uFE0F\u200D\U0001F308")},
        {"the flag of Scotland",
         QString::fromUcs4(
             U"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F.svg"),
         QString::fromUcs4(
             U"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F.svg")},
        {"a heart in emoji style", "\u2764\uFE0F", "\u2764\uFE0F"},
        {"keycaps and a copyright sign in text style", "2\uFE0F\u20E3 #\uFE0F\u20E3 \u00A9\uFE0E",
         "2\uFE0F\u20E3 #\uFE0F\u20E3 \u00A9\uFE0E"},
        {"a zero with a short stroke and an East Asian full stop centred", "0\uFE00 \u3002\uFE01",
         "0\uFE00 \u3002\uFE01"},
        {"an ideographic variation sequence", QString::fromUcs4(U"\u845B\U000E0100"),
         QString::fromUcs4(U"\u845B\U000E0100")},
        {"a symbol's standardised variant", "\u2229\uFE00", "\u2229\uFE00"},
        {"a Mongolian letter with its variation selector", "\u1820\u180B", "\u1820\u180B"},
    };
    for (const Case& c : cases)
        expectShown(c, PrintableName::Kind::Name);
}

// A character beyond the basic plane is two units of the text and one mark: offsets of the shown
// text map back around the whole of it.
TEST(PrintableName, AMarkOfATwoUnitCharacterMapsBackToBothUnits) {
    // A tag character lies beyond the basic plane, so QString holds it as a surrogate pair: the
    // text is 4 units long, with 'b' at offset 3.
    const QString text = QString::fromUcs4(U"a\U000E0068b");
    const PrintableName::Shown shown = PrintableName::shown(text, PrintableName::Kind::FileLine);
    // The shown text is 9 units: 'a', the 7 units of ‹TAG h›, and 'b'.
    ASSERT_EQ(shown.text, "a‹TAG h›b");
    ASSERT_EQ(shown.marks.size(), 1);
    // The mark begins at offset 1 in both texts, fills 7 units of the shown text and stands for
    // the 2 units of the pair, hence the values 1, 1, 7 and 2.
    EXPECT_EQ(shown.marks[0], (PrintableName::Mark{1, 1, 7, 2}));
    using Round = PrintableName::Shown::Round;
    // Shown offset 3 lies inside the mark, which covers shown units 1 to 7, so it has no exact
    // counterpart. Down gives the text offset where the pair begins (1), Up the one just after it
    // (3), never the middle of the pair.
    EXPECT_EQ(shown.textOffset(3, Round::Down), 1);
    EXPECT_EQ(shown.textOffset(3, Round::Up), 3);
    // Past the mark the shift is fixed: shown 8 (the 'b', at 1 + 7) maps to text 3, and shown 9,
    // the end, maps to text 4.
    EXPECT_EQ(shown.textOffset(8, Round::Down), 3);
    EXPECT_EQ(shown.textOffset(9, Round::Down), 4);
    // The reverse map adds 7 − 2 = 5 units to offsets after the mark: 3 becomes 8 and 4 becomes 9.
    EXPECT_EQ(shown.shownOffset(3), 8);
    EXPECT_EQ(shown.shownOffset(4), 9);
}
