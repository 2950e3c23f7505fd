// The shared looks: hex colours, the terminal palette a choice gives, agent identities, the
// titles of session states, and text tones that read on every surface.
#include <gtest/gtest.h>

#include "Design/Theme.hpp"
#include "Model/Settings/AppSettings.hpp"
#include "Views/Components/Tint.hpp"
#include "Views/Diff/DiffTheme.hpp"

// Leading and trailing '#' and a leading '+' are ignored. Of eight digits, only the last six
// count, and the colour is opaque. Empty text, a non-hex digit, nine digits, an 0x prefix or a
// leading space each give opaque black.
TEST(Theme, ReadsHexColoursLikeTheDesignsTables) {
    struct Case {
        const char* text;
        QRgb expected;
    };
    const Case cases[] = {
        {"#FAFAF8", 0xfffafaf8},  {"FAFAF8", 0xfffafaf8},    {"##fafaf8#", 0xfffafaf8},
        {"+191C22", 0xff191c22},  {"", 0xff000000},          {"#GG0000", 0xff000000},
        {"12345678", 0xff345678}, {"123456789", 0xff000000}, {"0x12", 0xff000000},
        {" 12", 0xff000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Theme::color(QString::fromLatin1(c.text)).rgba(), c.expected);
    }
}

TEST(Theme, PicksTheTerminalPaletteFromTheChoiceAndTheAppearance) {
    using T = TerminalThemeChoice;
    // Addresses are compared, so each call must return the same palette object, not an equal copy.
    // FollowAppearance goes by the dark flag, while an explicit choice ignores it.
    EXPECT_EQ(&Theme::terminalPalette(T::FollowAppearance, true), &Theme::darkTerminalPalette());
    EXPECT_EQ(&Theme::terminalPalette(T::FollowAppearance, false), &Theme::lightTerminalPalette());
    EXPECT_EQ(&Theme::terminalPalette(T::Light, true), &Theme::lightTerminalPalette());
    EXPECT_EQ(&Theme::terminalPalette(T::Dark, false), &Theme::darkTerminalPalette());
    // Both palettes share their first ANSI colour.
    EXPECT_EQ(Theme::lightTerminalPalette().ansi[0], Theme::darkTerminalPalette().ansi[0]);
    EXPECT_EQ(Theme::darkTerminalPalette().background, Theme::color(QStringLiteral("#191C22")));
    EXPECT_EQ(Theme::lightTerminalPalette().ansi[12], Theme::color(QStringLiteral("#4574BF")));
    EXPECT_TRUE(Theme::isDark(Theme::windowPalette(true)));
    EXPECT_FALSE(Theme::isDark(Theme::windowPalette(false)));
}

TEST(Theme, GivesEachPresetItsSymbolAndTint) {
    const auto claude = Theme::agentIdentity(QStringLiteral("claude"));
    EXPECT_EQ(claude.symbol, QStringLiteral("sparkle"));
    // The preset has one tint per appearance, picked by the argument.
    EXPECT_EQ(claude.tint(false), Theme::color(QStringLiteral("#A65B36")));
    EXPECT_EQ(claude.tint(true), Theme::color(QStringLiteral("#D99A72")));
    // The lookup is case-sensitive: "Claude" misses the preset and gets the fallback, whose tint
    // in the dark is the secondary text colour.
    const auto capital = Theme::agentIdentity(QStringLiteral("Claude"));
    EXPECT_EQ(capital.symbol, QStringLiteral("command"));
    EXPECT_FALSE(capital.lightTint);
    EXPECT_EQ(capital.tint(true), Theme::secondaryTextColor(true));
    EXPECT_EQ(Theme::agentIdentity(QStringLiteral("shell")).symbol, QStringLiteral("terminal"));
    // No agent at all gets the same fallback symbol.
    EXPECT_EQ(Theme::agentIdentity(std::nullopt).symbol, QStringLiteral("command"));
}

TEST(Theme, TitlesSessionStatesWithTheExitCodeWhenItFailed) {
    using S = SessionStatus;
    // An exit code of 0, or none, gives the bare title; only a nonzero code is added to it.
    EXPECT_EQ(Theme::statusPresentation(S::Exited, 0, false).title, QStringLiteral("Exited"));
    EXPECT_EQ(Theme::statusPresentation(S::Exited, std::nullopt, false).title,
              QStringLiteral("Exited"));
    EXPECT_EQ(Theme::statusPresentation(S::Exited, 2, false).title,
              QStringLiteral("Exited · code 2"));
    EXPECT_EQ(Theme::statusPresentation(S::Blocked, std::nullopt, false).title,
              QStringLiteral("Needs input"));
    EXPECT_EQ(Theme::statusPresentation(S::Working, std::nullopt, true).color, Theme::blue(true));
    EXPECT_EQ(Theme::donePresentation(false).symbol, QStringLiteral("checkmark.circle.fill"));
    EXPECT_EQ(Theme::syntaxColor(Theme::SyntaxKind::Comment, false),
              Theme::color(QStringLiteral("#484C54")));
}

// The quieter text tones read at 4.5:1 wherever the windows draw text: on the window, a field, a
// button, a list's alternate rows, and the cards and bands a little darker (lighter in the dark
// appearance) than the window.
TEST(Theme, SecondaryAndTertiaryTextReadOnEverySurfaceOfTheirAppearance) {
    // Each appearance is checked against its own palette only.
    for (const bool dark : {false, true}) {
        const QPalette palette = Theme::windowPalette(dark);
        const QColor window = palette.color(QPalette::Window);
        const QColor text = palette.color(QPalette::WindowText);
        // A card: the window moved 6% toward the text (the overview's assessment, a signal's
        // card), and the group boxes' frame colour.
        const QColor card = DiffTheme::over(DiffTheme::withAlpha(text, 0.06), window);
        const struct {
            const char* name;
            QColor background;
        } surfaces[] = {{"window", window},
                        {"field", palette.color(QPalette::Base)},
                        {"button", palette.color(QPalette::Button)},
                        {"alternate row", palette.color(QPalette::AlternateBase)},
                        {"card", card}};
        const struct {
            const char* name;
            QColor colour;
        } tones[] = {{"secondary", Theme::secondaryTextColor(dark)},
                     {"tertiary", Theme::tertiaryTextColor(dark)},
                     {"placeholder", palette.color(QPalette::PlaceholderText)},
                     {"faded window text", Tint::secondary(palette)},
                     {"red", Theme::redText(palette)},
                     {"orange", Theme::orangeText(palette)},
                     {"green", Theme::greenText(palette)}};
        // Every tone is checked on every surface. Compositing the tone over the surface first
        // means a translucent tone is judged by the colour it actually shows there, against a
        // 4.5:1 ratio.
        for (const auto& surface : surfaces)
            for (const auto& tone : tones)
                EXPECT_GE(DiffTheme::contrast(DiffTheme::over(tone.colour, surface.background),
                                              surface.background),
                          4.5)
                    << tone.name << " on " << surface.name << (dark ? " (dark)" : " (light)");
    }
}
