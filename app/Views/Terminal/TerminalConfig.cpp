/*
 * Builds a terminal configuration from the app settings, and turns its font and cursor choices
 * into the objects the view uses.
 */
#include "Views/Terminal/TerminalConfig.hpp"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>

TerminalConfig TerminalConfig::fromSettings(const AppSettings& settings, bool isDark) {
    TerminalConfig config;
    config.fontFamily = settings.terminalFontFamily();
    config.fontSize = settings.terminalFontSize();
    config.theme = settings.terminalTheme();
    config.isDark = isDark;
    config.cursorStyle = settings.terminalCursorStyle();
    config.cursorBlink = settings.terminalCursorBlink();
    config.optionKey = settings.terminalOptionKey();
    config.scrollback = static_cast<int>(settings.terminalScrollbackLines());
    config.keymap = settings.shortcuts().terminalKeymap();
    return config;
}

QFont TerminalConfig::font(const QString& family, double size) {
    QFont font;
    // "SF Mono" names the system's monospaced font, whatever is installed under that name.
    if (family == QLatin1String("SF Mono") || !QFontDatabase::families().contains(family)) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    } else {
        font = QFont(family);
    }
    // Weight and italic are reset so the font comes out upright and regular whatever the system
    // font's style.
    font.setStyleHint(QFont::Monospace);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    // Sizes are the design's points, which are pixels on its screens.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    return font;
}

TerminalCursorShape TerminalConfig::cursorShape() const {
    switch (cursorStyle) {
        case TerminalCursorStyle::Block:
            return TerminalCursorShape::Block;
        case TerminalCursorStyle::Underline:
            return TerminalCursorShape::Underline;
        case TerminalCursorStyle::Bar:
            return TerminalCursorShape::Bar;
    }
    // Reached only for a value outside the three cases; it falls back to a block.
    return TerminalCursorShape::Block;
}
