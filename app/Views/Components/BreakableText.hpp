// Long words that may wrap. A label wraps only between words, so one word wider than its room (a
// user@host, a path, a hash, a URL in a model's answer) keeps the label, and all that holds it, at
// that word's width. These helpers give such words chances to break: an invisible zero-width
// space after their '@', '.', '/', '-' and '_', and after every 24 characters of a stretch without
// one; shorter words, and so sentences, numbers and versions, keep their exact text.
//
// A selectable label shows the broken text, but what is copied out of it is the text itself:
// `keepCopiesWhole` puts the selection's own characters on the clipboard instead of the marks.
// Pure functions, and one label helper for the GUI thread.
#pragma once

#include <QString>

class QLabel;

// `text` with the chances to break.
QString breakableText(const QString& text);

// Shows `text` in `label` (as plain text) with the chances to break; a copy of a selection of it
// yields the text's own characters.
void setBreakableText(QLabel* label, const QString& text);
// The text `label` was given through `setBreakableText`, without the chances; else its text.
QString unbrokenText(const QLabel* label);
