// File names as they are drawn: an agent names files as it likes, and a name may hold characters
// that draw nothing or change how the rest is drawn. A line feed breaks the line; a right-to-left
// override makes "rtl<RLO>txt.exe<RLM>.md" read as a program's name. Every such character is
// shown as a mark of its own, its short name between single angle quotes ("‹LF›", "‹RLO›"),
// which every font draws: C0 and C1 controls, DEL, the line and paragraph separators and the
// bidirectional controls (U+202A to U+202E, U+2066 to U+2069, U+200E, U+200F, U+061C). Other
// text, right-to-left letters among it, stays as it is.
//
// Pure functions; any thread.
#pragma once

#include <QString>

namespace PrintableName {

// `text` with every such character replaced by its mark.
QString of(const QString& text);

// Whether `text` holds any character `of` replaces.
bool hasMarks(const QString& text);

}  // namespace PrintableName
