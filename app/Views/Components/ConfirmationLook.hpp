// How the app's confirmations read where the style says nothing of it: a button that destroys
// something is drawn in red (the platform's message box gives its destructive role no look), and a
// long name in a question wraps instead of being cut (its label wraps only where a line may break,
// and a name without spaces has no such place).
//
// GUI thread.
#pragma once

#include <QString>

class QPushButton;

namespace ConfirmationLook {

// Runs longer than this without a place to break get places to break.
constexpr qsizetype kLongRun = 24;

// Draws `button`'s title in the readable red of its palette.
void markDestructive(QPushButton* button);

// `text` with a zero-width space after every character of each run longer than `kLongRun` that
// holds no place to break, so a label that wraps at words wraps it anywhere; for showing only (an
// accessible name keeps the text as it is).
QString wrappable(const QString& text);

}  // namespace ConfirmationLook
