// The app's shared looks: the text fonts of every window, the light and dark palettes of the
// windows (Fusion style) and of the session terminal, the symbol and tint of each agent preset,
// the title, symbol and colour of each session state, and the colours of syntax tokens. Every
// hex colour of the app goes through `Theme::color`.
//
// Sizes are given in pixels as the design gives them in points, so windows look alike across
// screens. Colours that differ by appearance are functions of `isDark`; `isDark(palette)` tells
// which a palette is. Pure functions and constants; the GUI thread (fonts need the application).
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

#include <optional>

#include "Connection/SessionRecords.hpp"
#include "Model/Terminal/TerminalPalette.hpp"

enum class TerminalThemeChoice;  // AppSettings.hpp: the user's terminal theme choice

namespace Theme {

// "#RRGGBB" (hashes at either end, upper or lower case, an optional "+"): the colour; anything
// unreadable is black, and of a longer value only the low six digits count.
QColor color(const QString& hex);

// The desktop's text font at `pixels` and `weight`; the named fonts below are its sizes by role.
QFont systemFont(int pixels, QFont::Weight weight = QFont::Normal);
QFont sheetTitleFont();
QFont detailTitleFont();
QFont bodyFont();
QFont sectionFont();
QFont metadataFont();
QFont technicalFont();

// The Fusion palettes of the app's windows.
QPalette windowPalette(bool dark);
bool isDark(const QPalette& palette);
// The border of fields, checkboxes and radio buttons: at least 3:1 against the window and a
// field's inside.
QColor controlBorder(bool isDark);
// The ring a control we draw ourselves shows while it has the keyboard focus: at least 3:1 against
// the window (the selection colour is too dark for that on a dark window).
QColor focusRing(bool isDark);
// Gives the application the app's style (`AppStyle`) with the light or dark palette.
void applyToApplication(bool dark);

// The session terminal's palette: dark for the dark choice, or when following the appearance
// and the appearance is dark; light otherwise.
const TerminalPalette& terminalPalette(TerminalThemeChoice choice, bool isDark);
const TerminalPalette& lightTerminalPalette();
const TerminalPalette& darkTerminalPalette();

struct AgentIdentity {
    QString symbol;  // the name of a symbol of the app's icon set
    std::optional<QString> lightTint;
    std::optional<QString> darkTint;

    // The tint for the appearance; the secondary text colour when the preset has none.
    QColor tint(bool isDark) const;
};
AgentIdentity agentIdentity(const std::optional<QString>& presetId);

struct StatusPresentation {
    QString title;
    QString symbol;
    QColor color;
};
StatusPresentation statusPresentation(SessionStatus status, std::optional<qint32> exitCode,
                                      bool isDark);
StatusPresentation donePresentation(bool isDark);

// The text tones below the primary one: both read at 4.5:1 on the windows, fields, cards and
// bands of the appearance, and the tertiary one (line numbers, quiet notes) also on an added or
// removed line's tint.
QColor secondaryTextColor(bool isDark);
QColor tertiaryTextColor(bool isDark);
// The standard named colours of the appearance, or of the appearance `palette` is.
QColor blue(bool isDark);
QColor orange(bool isDark);
QColor green(bool isDark);
QColor red(bool isDark);
QColor yellow(bool isDark);
QColor blue(const QPalette& palette);
QColor orange(const QPalette& palette);
QColor green(const QPalette& palette);
QColor red(const QPalette& palette);
QColor yellow(const QPalette& palette);
// The same colours for text: orange, red and green that read at 4.5:1 on the window, a field and
// a button in both appearances (the named light ones are too faint for text: orange reads at 2:1).
QColor orangeText(const QPalette& palette);
QColor redText(const QPalette& palette);
QColor greenText(const QPalette& palette);

// The colour of a syntax token, by its kind in the order keyword, string, comment, constant,
// type, function, heading.
enum class SyntaxKind { Keyword, String, Comment, Constant, Type, Function, Heading };
QColor syntaxColor(SyntaxKind kind, bool isDark);

}  // namespace Theme
