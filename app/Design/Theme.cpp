/*
 * Builds the app's looks from hex colour strings: role fonts from the desktop's general and fixed
 * fonts, the window and terminal palettes for light and dark, agent preset identities, session
 * status presentations and syntax token colours. Every colour passes through color, which turns a
 * hex string into an opaque QColor. Most functions take a dark flag and pick between two
 * constants; the palette overloads derive that flag with isDark, from the window colour's
 * lightness. Each terminal palette is built once, on first use, and returned by reference.
 */
#include "Design/Theme.hpp"

#include "Design/AppStyle.hpp"
#include "Model/Settings/AppSettings.hpp"

#include <QApplication>
#include <QFontDatabase>
#include <QStyle>

namespace Theme {
namespace {

// Fills a terminal palette from hex strings; the sixteen ANSI entries go in index order.
TerminalPalette makePalette(const char* background, const char* foreground, const char* selection,
                            const char* cursor, const std::array<const char*, 16>& ansi) {
    TerminalPalette palette;
    palette.background = color(QString::fromLatin1(background));
    palette.foreground = color(QString::fromLatin1(foreground));
    palette.selection = color(QString::fromLatin1(selection));
    palette.cursor = color(QString::fromLatin1(cursor));
    for (size_t i = 0; i < ansi.size(); ++i)
        palette.ansi[i] = color(QString::fromLatin1(ansi[i]));
    return palette;
}

}  // namespace

// Strips any number of hashes at both ends and one leading plus, then reads hex digits into a
// 64-bit value. Any other character, or a running value past 0xffffffff, gives opaque black.
// Otherwise only the low 24 bits are kept and alpha is forced to 255. Example: "#1F2228" gives
// 0x1F2228 and the colour 0xFF1F2228, while "80FF0000" keeps 0xFF0000 and drops its leading 80.
QColor color(const QString& hex) {
    QString text = hex;
    while (text.startsWith(QLatin1Char('#')))
        text.remove(0, 1);
    while (text.endsWith(QLatin1Char('#')))
        text.chop(1);
    if (text.startsWith(QLatin1Char('+')))
        text.remove(0, 1);
    quint64 value = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const int digit = (u >= u'0' && u <= u'9')   ? u - u'0'
                          : (u >= u'a' && u <= u'f') ? u - u'a' + 10
                          : (u >= u'A' && u <= u'F') ? u - u'A' + 10
                                                     : -1;
        if (digit < 0)
            return QColor(0, 0, 0);
        value = value * 16 + static_cast<quint64>(digit);
        if (value > 0xffffffffULL)
            return QColor(0, 0, 0);
    }
    return QColor::fromRgb(static_cast<QRgb>(0xff000000u | (value & 0xffffff)));
}

QFont systemFont(int pixels, QFont::Weight weight) {
    // Starting from the desktop's general font means the family and other traits follow the
    // desktop; only the pixel size and the weight are replaced.
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QFont sheetTitleFont() {
    return systemFont(20, QFont::DemiBold);
}
QFont detailTitleFont() {
    return systemFont(15, QFont::DemiBold);
}
QFont bodyFont() {
    return systemFont(13);
}
QFont sectionFont() {
    return systemFont(12, QFont::DemiBold);
}
QFont metadataFont() {
    return systemFont(11);
}
QFont technicalFont() {
    // The desktop's fixed-width font at 12 pixels, with its own weight left alone.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(12);
    return font;
}

QPalette windowPalette(bool dark) {
    QPalette palette;
    // Each role gets its colour in every colour group, and a second colour then overrides only the
    // Disabled group. Disabled text therefore dims while every other role looks the same when
    // disabled.
    auto set = [&](QPalette::ColorRole role, const char* active, const char* disabled = nullptr) {
        palette.setColor(QPalette::All, role, color(QString::fromLatin1(active)));
        if (disabled)
            palette.setColor(QPalette::Disabled, role, color(QString::fromLatin1(disabled)));
    };
    // Dark and light set the same twenty roles, so switching palettes leaves no role behind from
    // the other.
    if (dark) {
        set(QPalette::Window, "#1F2228");
        set(QPalette::WindowText, "#DCE1E9", "#6B7380");
        set(QPalette::Base, "#191C22");
        set(QPalette::AlternateBase, "#23272E");
        set(QPalette::ToolTipBase, "#2B3038");
        set(QPalette::ToolTipText, "#DCE1E9");
        set(QPalette::PlaceholderText, "#989EA8");
        set(QPalette::Text, "#DCE1E9", "#6B7380");
        set(QPalette::Button, "#2B3038");
        set(QPalette::ButtonText, "#DCE1E9", "#6B7380");
        set(QPalette::BrightText, "#F09AA2");
        set(QPalette::Light, "#3A404A");
        set(QPalette::Midlight, "#323740");
        set(QPalette::Mid, "#262A31");
        set(QPalette::Dark, "#15171C");
        set(QPalette::Shadow, "#0B0C0F");
        set(QPalette::Highlight, "#2F5FA8");
        set(QPalette::HighlightedText, "#FFFFFF");
        set(QPalette::Link, "#88AEEC");
        set(QPalette::LinkVisited, "#C1A0E3");
    } else {
        set(QPalette::Window, "#F3F3F1");
        set(QPalette::WindowText, "#252A33", "#A0A5AD");
        set(QPalette::Base, "#FFFFFF");
        set(QPalette::AlternateBase, "#F6F6F4");
        set(QPalette::ToolTipBase, "#FFFFF4");
        set(QPalette::ToolTipText, "#252A33");
        set(QPalette::PlaceholderText, "#5B616A");
        set(QPalette::Text, "#252A33", "#A0A5AD");
        set(QPalette::Button, "#FAFAF8");
        set(QPalette::ButtonText, "#252A33", "#A0A5AD");
        set(QPalette::BrightText, "#B03542");
        set(QPalette::Light, "#FFFFFF");
        set(QPalette::Midlight, "#ECECEA");
        set(QPalette::Mid, "#C9CBCF");
        set(QPalette::Dark, "#A0A3A8");
        set(QPalette::Shadow, "#5A5E66");
        set(QPalette::Highlight, "#3564B0");
        set(QPalette::HighlightedText, "#FFFFFF");
        set(QPalette::Link, "#3564B0");
        set(QPalette::LinkVisited, "#8550A4");
    }
    return palette;
}

void applyToApplication(bool dark) {
    // The style is installed first; install does nothing when AppStyle is already the style.
    AppStyle::install();
    QApplication::setPalette(windowPalette(dark));
}

QColor controlBorder(bool dark) {
    return color(dark ? QStringLiteral("#7A8391") : QStringLiteral("#80858E"));
}

QColor focusRing(bool dark) {
    return color(dark ? QStringLiteral("#6E9BE0") : QStringLiteral("#3564B0"));
}

bool isDark(const QPalette& palette) {
    // A window colour with lightness under one half counts as dark.
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

const TerminalPalette& lightTerminalPalette() {
    // Built on the first call only; every call returns the same object.
    static const TerminalPalette palette = makePalette(
        "#FAFAF8", "#252A33", "#D4E2F4", "#252A33",
        {"#252A33", "#B03542", "#327247", "#8A650C", "#3564B0", "#8550A4", "#217782", "#D2D6DD",
         "#626975", "#C74451", "#3D8154", "#9A7310", "#4574BF", "#9561B4", "#318792", "#FFFFFF"});
    return palette;
}

const TerminalPalette& darkTerminalPalette() {
    static const TerminalPalette palette = makePalette(
        "#191C22", "#DCE1E9", "#354865", "#DCE1E9",
        {"#252A33", "#E78089", "#95C697", "#DFC180", "#88AEEC", "#C1A0E3", "#7FC8D2", "#DCE1E9",
         "#7D8796", "#F09AA2", "#ADD8AF", "#EDD39C", "#A3C2F3", "#D3B8ED", "#9ADAE2", "#FFFFFF"});
    return palette;
}

const TerminalPalette& terminalPalette(TerminalThemeChoice choice, bool dark) {
    // Dark wins for the Dark choice, or for FollowAppearance when dark is set; any other case
    // gives the light palette.
    const bool useDark = choice == TerminalThemeChoice::Dark ||
                         (choice == TerminalThemeChoice::FollowAppearance && dark);
    return useDark ? darkTerminalPalette() : lightTerminalPalette();
}

QColor AgentIdentity::tint(bool dark) const {
    // Both tints must be set; otherwise the secondary text colour stands in, as it does for the
    // shell preset.
    if (!lightTint || !darkTint)
        return secondaryTextColor(dark);
    return color(dark ? *darkTint : *lightTint);
}

AgentIdentity agentIdentity(const std::optional<QString>& presetId) {
    struct Row {
        const char* id;
        const char* symbol;
        const char* light;
        const char* dark;
    };
    // A row without a light tint gets no tints at all; the dark one is read only when the light
    // one is set.
    static const Row rows[] = {
        {"claude", "sparkle", "#A65B36", "#D99A72"},
        {"codex", "chevron.left.forwardslash.chevron.right", "#357B68", "#7BC4AA"},
        {"opencode", "square.stack.3d.up", "#6655AC", "#AD9CE5"},
        {"gemini", "diamond", "#386DB5", "#87B2EF"},
        {"shell", "terminal", nullptr, nullptr},
    };
    for (const Row& row : rows) {
        // An unset id never matches, so it falls through to the generic command identity, just as
        // an unknown id does.
        if (presetId && *presetId == QLatin1String(row.id)) {
            AgentIdentity identity{QString::fromLatin1(row.symbol), std::nullopt, std::nullopt};
            if (row.light) {
                identity.lightTint = QString::fromLatin1(row.light);
                identity.darkTint = QString::fromLatin1(row.dark);
            }
            return identity;
        }
    }
    return {QStringLiteral("command"), std::nullopt, std::nullopt};
}

QColor secondaryTextColor(bool dark) {
    return dark ? color(QStringLiteral("#989EA8")) : color(QStringLiteral("#5B616A"));
}
QColor tertiaryTextColor(bool dark) {
    return dark ? color(QStringLiteral("#B1B5BC")) : color(QStringLiteral("#484C54"));
}
QColor blue(bool dark) {
    return color(dark ? QStringLiteral("#0A84FF") : QStringLiteral("#007AFF"));
}
QColor orange(bool dark) {
    return color(dark ? QStringLiteral("#FF9F0A") : QStringLiteral("#FF9500"));
}
QColor green(bool dark) {
    return color(dark ? QStringLiteral("#32D74B") : QStringLiteral("#28CD41"));
}
QColor red(bool dark) {
    return color(dark ? QStringLiteral("#FF453A") : QStringLiteral("#FF3B30"));
}
QColor yellow(bool dark) {
    return color(dark ? QStringLiteral("#FFD60A") : QStringLiteral("#FFCC00"));
}
QColor blue(const QPalette& palette) {
    return blue(isDark(palette));
}
QColor orange(const QPalette& palette) {
    return orange(isDark(palette));
}
QColor green(const QPalette& palette) {
    return green(isDark(palette));
}
QColor red(const QPalette& palette) {
    return red(isDark(palette));
}
QColor yellow(const QPalette& palette) {
    return yellow(isDark(palette));
}
QColor orangeText(const QPalette& palette) {
    // In dark the named orange serves as text; in light a darker orange is used instead.
    return isDark(palette) ? orange(true) : color(QStringLiteral("#A04E00"));
}
QColor redText(const QPalette& palette) {
    return color(isDark(palette) ? QStringLiteral("#FF6B61") : QStringLiteral("#B42318"));
}
QColor greenText(const QPalette& palette) {
    return isDark(palette) ? green(true) : color(QStringLiteral("#327247"));
}

StatusPresentation statusPresentation(SessionStatus status, std::optional<qint32> exitCode,
                                      bool dark) {
    // Each live state maps to a fixed title, symbol and colour. Working and Blocked get colours of
    // their own, while Starting and Idle use the secondary text colour.
    switch (status) {
        case SessionStatus::Starting:
            return {QCoreApplication::translate("Theme", "Starting"), QStringLiteral("clock"),
                    secondaryTextColor(dark)};
        case SessionStatus::Working:
            return {QCoreApplication::translate("Theme", "Working"),
                    QStringLiteral("arrow.trianglehead.2.clockwise.rotate.90"), blue(dark)};
        case SessionStatus::Blocked:
            return {QCoreApplication::translate("Theme", "Needs input"),
                    QStringLiteral("exclamationmark.bubble.fill"), orange(dark)};
        case SessionStatus::Idle:
            return {QCoreApplication::translate("Theme", "Idle"), QStringLiteral("pause.circle"),
                    secondaryTextColor(dark)};
        case SessionStatus::Exited:
            // Exited breaks out here so that its title can depend on the exit code below.
            break;
    }
    // Only a set, non-zero exit code is shown: code 3 gives "Exited · code 3", while 0 or no code
    // gives plain "Exited".
    const QString title =
        exitCode && *exitCode != 0
            ? QCoreApplication::translate("Theme", "Exited · code %1").arg(*exitCode)
            : QCoreApplication::translate("Theme", "Exited");
    return {title, QStringLiteral("stop.circle"), secondaryTextColor(dark)};
}

StatusPresentation donePresentation(bool dark) {
    // The translated title is looked up on the first call and kept for every later call.
    static const QString title = QCoreApplication::translate("Theme", "Done");
    return {title, QStringLiteral("checkmark.circle.fill"), green(dark)};
}

QColor syntaxColor(SyntaxKind kind, bool dark) {
    // Every token reads at well over 4.5:1 on the plain background, on an added or removed
    // line's tint and on the fills of picked lines over them (the design's grey comments, light
    // constants, strings and types did not on a changed line; thin code text loses some more as
    // drawn).
    static const char* const darkColumn[] = {"#C7A9E6", "#DFC180", "#B1B5BC", "#D3B8ED",
                                             "#7FC8D2", "#94B6EE", "#C7A9E6"};
    static const char* const lightColumn[] = {"#623B79", "#624709", "#484C54", "#633579",
                                              "#17535B", "#284B84", "#623B79"};
    // The enumerator's value indexes both columns, so their seven entries follow SyntaxKind's
    // order; Heading reuses Keyword's colour.
    const auto i = static_cast<size_t>(kind);
    return color(QString::fromLatin1(dark ? darkColumn[i] : lightColumn[i]));
}

}  // namespace Theme
