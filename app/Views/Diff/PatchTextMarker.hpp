// The attributed text of one diff line's code cell: the line's text (one space for an empty line,
// so it keeps its height; a very long line only up to `kShownLength`, and the canvas says how much
// is left out), syntax colours from the patch's highlight, and backgrounds under the
// words that changed (green on an added line, red on a removed one, none on others). Colours and
// backgrounds are independent, so a changed word keeps its syntax colour; a later span wins where
// spans overlap. Ranges outside the text are clipped, never trusted.
//
// A control character, a bidirectional control or an invisible one in the line is shown as its
// mark (`PrintableName`, tabs and a final carriage return aside), drawn in orange: an override
// would otherwise turn the rest of the line around ("evil" read "live") and an escape would be an
// empty box, which defeats a review of hostile content. The mark takes the colour and the change
// background of its character; points of the shown text map back to the line's own text, so what
// is copied is what the file holds.
//
// GUI thread (palettes).
#pragma once

#include <QList>
#include <QPalette>
#include <QTextLayout>

#include "Model/Diff/PatchLine.hpp"
#include "Model/Diff/PatchSyntax.hpp"
#include "Model/PrintableName.hpp"

namespace PatchTextMarker {

// The UTF-16 units of a line that are shown at most: a line of a minified file or of data may be
// megabytes long, and laying it out whole would stall the view for seconds.
constexpr qsizetype kShownLength = 2000;

// The text shown for `line`: at most `kShownLength` units of it, cut between two characters, with
// its marks; and where they lie.
PrintableName::Shown shown(const PatchLine& line);
QString shownText(const PatchLine& line);
// The characters (code points) of `line` after its shown text: 0 for a line shown whole.
qsizetype leftOut(const PatchLine& line);

// Non-overlapping format ranges, in UTF-16 offsets of `shownText(line)`. `spans` may be null.
QList<QTextLayout::FormatRange> formats(const PatchLine& line, const QList<PatchSyntaxSpan>* spans,
                                        const QPalette& palette);

}  // namespace PatchTextMarker
