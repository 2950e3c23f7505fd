// Tooltips that show their text as it stands. Qt reads a tooltip as markup whenever it looks like
// markup, so a folder named "<img src=…>" would draw a picture in place of its name and "<h1>…"
// would swallow what follows. Views that show a tooltip themselves pass it through `shown`; the
// app's `PlainTexts` filter does the same for every widget's own tooltip. GUI thread.
#pragma once

#include <QString>

namespace PlainToolTip {

// `text` as a tooltip shows it unchanged: as it is when Qt would not take it for markup, else
// escaped, its line breaks kept.
QString shown(const QString& text);

}  // namespace PlainToolTip
