// A name (of a session, a project) as a menu item shows it: on one line, cut in the middle with
// "…" when wider than a menu should grow for it, and with "&" doubled so it marks no mnemonic;
// and the mnemonics of a menu's items.
// GUI thread (fonts need the application).
#pragma once

#include <QString>

class QMenu;

namespace MenuText {

// The widest a name makes a menu item, in pixels of the menu's font.
constexpr int kMaximumWidth = 360;

QString name(const QString& text);

// Gives each item of `menu` (and of its submenus) without a mnemonic one that no other item of
// its menu uses: the first letter of a word where one is free, else any free letter of its text.
// The texts stay translated as they are, so every language gets keys of its own words. Call after
// the items are added, before the menu shows.
void markMnemonics(QMenu* menu);

}  // namespace MenuText
