// The attributed text of one diff line's code cell: the line's text (one space for an empty line,
// so it keeps its height; a very long line only up to `kShownLength`, and the canvas says how much
// is left out), syntax colours from the patch's highlight, and backgrounds under the
// words that changed (green on an added line, red on a removed one, none on others). Colours and
// backgrounds are independent, so a changed word keeps its syntax colour; a later span wins where
// spans overlap. Ranges outside the text are clipped, never trusted.
//
// GUI thread (palettes).
#pragma once

#include <QList>
#include <QPalette>
#include <QTextLayout>

#include "Model/Diff/PatchLine.hpp"
#include "Model/Diff/PatchSyntax.hpp"

namespace PatchTextMarker {

// The UTF-16 units of a line that are shown at most: a line of a minified file or of data may be
// megabytes long, and laying it out whole would stall the view for seconds.
constexpr qsizetype kShownLength = 2000;

// The text shown for `line`: at most `kShownLength` units, cut between two characters.
QString shownText(const PatchLine& line);
// The characters (code points) of `line` after its shown text: 0 for a line shown whole.
qsizetype leftOut(const PatchLine& line);

// Non-overlapping format ranges, in UTF-16 offsets of `shownText(line)`. `spans` may be null.
QList<QTextLayout::FormatRange> formats(const PatchLine& line, const QList<PatchSyntaxSpan>* spans,
                                        const QPalette& palette);

}  // namespace PatchTextMarker
