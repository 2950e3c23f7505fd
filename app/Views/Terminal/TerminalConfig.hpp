// The user's terminal settings as one value that a terminal pane applies to its view: font,
// theme, cursor, which Alt keys are the program's, scrollback and key map. Built from the app
// settings (`fromSettings`) whenever one of them changes; compared as a whole, so an unchanged
// value costs one comparison and touches nothing.
// Plain value; any thread.
#pragma once

#include <QFont>
#include <QString>

#include "Design/Theme.hpp"
#include "Model/Settings/AppSettings.hpp"
#include "Model/Shortcuts/TerminalKeymap.hpp"

struct TerminalConfig {
    // "SF Mono" names the system's monospaced font, whatever is installed under that name.
    QString fontFamily = QStringLiteral("SF Mono");
    double fontSize = 13;
    TerminalThemeChoice theme = TerminalThemeChoice::FollowAppearance;
    bool isDark = false;
    TerminalCursorStyle cursorStyle = TerminalCursorStyle::Block;
    bool cursorBlink = false;
    TerminalOptionKey optionKey = TerminalOptionKey::Both;
    int scrollback = 10000;
    TerminalKeymap keymap = ShortcutSettings().terminalKeymap();

    // The settings' terminal font, theme, cursor, Option key, scrollback and key map, for a pane
    // whose colour scheme is dark or not.
    static TerminalConfig fromSettings(const AppSettings& settings, bool isDark);

    // The terminal palette this configuration paints with.
    const TerminalPalette& palette() const { return Theme::terminalPalette(theme, isDark); }
    // The font of `family` at `size` (pixels, as the design's points): "SF Mono" and a family the
    // font database does not know give the system's monospaced font.
    static QFont font(const QString& family, double size);
    QFont font() const { return font(fontFamily, fontSize); }
    TerminalCursorShape cursorShape() const;

    bool operator==(const TerminalConfig&) const = default;
};
