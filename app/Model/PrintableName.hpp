// Names and lines as they are drawn: an agent names files as it likes and writes what it likes
// into them, a model answers what it likes, and a web site names its product as it likes; such a
// text may hold characters that draw nothing or change how the rest is drawn. A line feed breaks
// the line; a right-to-left override makes "rtl<RLO>txt.exe<RLM>.md" read as a program's name, and
// "evil" inside a changed line read "live"; a zero-width space hides between two letters, and tag
// characters carry a whole message no font draws. Every such character is shown as a mark of its
// own, its short name between single angle quotes ("‹LF›", "‹RLO›", "‹ZWSP›", "‹TAG a›", "‹VS16›"),
// which every font draws: C0 and C1 controls, DEL, the line and paragraph separators, the
// interlinear annotation controls and every default-ignorable code point (the bidirectional
// controls, the soft hyphen, the zero-width characters, the invisible operators, the combining
// grapheme joiner, the Hangul fillers, variation selectors, tag characters…).
//
// Other text stays as it is: letters of every script, and the ignorable characters that take part
// in what is drawn: a zero-width joiner or non-joiner beside a letter its script shapes with it
// (Arabic, Indic and other joining scripts) and a zero-width joiner between two pictographs of an
// emoji; one variation selector after a character that has that variant (an emoji's text or emoji
// style, an ideograph's variant, a symbol's); a Mongolian variation selector after a Mongolian
// letter; the tags of a subdivision flag (a black flag, three to seven letters or digits and the
// cancel tag). Between Latin letters, after another selector or on their own they are marked.
//
// Pure functions; any thread.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace PrintableName {

// What is marked: every such character in a name; in a line of a file, tabs (which indent it) and
// a carriage return that ends it (a file with CRLF line ends) stay.
enum class Kind { Name, FileLine };

// `text` with every such character replaced by its mark.
QString of(const QString& text);

// `text` marked as above and set apart as one unit inside a sentence of the app's, between a
// first-strong isolate and its pop: words of the other direction (Hebrew typed into an English or
// German sentence) then neither carry the sentence's quotation marks and full stop away nor turn
// the words around them.
QString isolated(const QString& text);

// Whether `text` holds any character `of` (or `shown` for `kind`) replaces.
bool hasMarks(QStringView text, Kind kind = Kind::Name);

// One marked character: where it is in the text, and where its mark is in the shown text.
struct Mark {
    qsizetype at = 0;
    qsizetype shownStart = 0;
    qsizetype shownLength = 0;
    qsizetype length = 1;  // the character's UTF-16 units: 2 beyond the basic plane
    friend bool operator==(const Mark&, const Mark&) = default;
};

// A text as it is shown, with its marks in order, for views that map points of the shown text
// back to the text (a selection copies what the file holds, not the marks).
struct Shown {
    QString text;
    QList<Mark> marks;

    // The offset in the shown text of offset `at` of the text.
    qsizetype shownOffset(qsizetype at) const;
    // The offset in the text of offset `shown` of the shown text; a point inside a mark counts as
    // before its character (`Round::Down`) or after it (`Round::Up`), so a selection that touches
    // a mark takes the character. Past the shown text: past the text.
    enum class Round { Down, Up };
    qsizetype textOffset(qsizetype shown, Round round) const;
};

Shown shown(QStringView text, Kind kind);

}  // namespace PrintableName
