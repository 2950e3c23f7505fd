#include "Views/Terminal/TerminalConfig.hpp"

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
