// A name (of a session, a project) as a menu item shows it: on one line, cut in the middle with
// "…" when wider than a menu should grow for it, and with "&" doubled so it marks no mnemonic.
// GUI thread (fonts need the application).
#pragma once

#include <QString>

namespace MenuText {

// The widest a name makes a menu item, in pixels of the menu's font.
constexpr int kMaximumWidth = 360;

QString name(const QString& text);

}  // namespace MenuText
