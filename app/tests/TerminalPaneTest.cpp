// A terminal pane over a real session that follows the app's settings: a change of the terminal
// settings reaches the live view, and a custom shortcut added while the pane is open types its
// text into the session.
#include "Views/Terminal/TerminalPane.hpp"

#include <gtest/gtest.h>

#include <QTest>

#include "AppModelTestSupport.hpp"
#include "Model/Shortcuts/ShortcutSettings.hpp"
#include "Model/Terminal/TerminalSelection.hpp"
#include "Views/Terminal/PivraTerminalView.hpp"

using namespace apptest;

namespace {

// Each line from the oldest scrollback line to the last screen row is the text between the start
// of its line id and the start of the next line id. A 10-line scrollback under 6 rows gives 16
// entries.
QStringList screenLines(const TerminalView& view) {
    QStringList out;
    const TerminalScreen& screen = view.screen();
    for (int i = -screen.scrollbackSize(); i < screen.rows(); ++i)
        out << TerminalText::between(screen, {screen.lineId(i), 0}, {screen.lineId(i + 1), 0});
    return out;
}

}  // namespace

TEST(TerminalPane, FollowsTheTerminalSettingsAndTypesTheirShortcuts) {
    ModelHarness h;
    // On failure the daemon's log is printed, since a session cannot start without it.
    ASSERT_TRUE(h.startDaemon()) << h.daemon.log().toStdString();
    AppModel& model = h.build();
    ASSERT_TRUE(h.connectLocal());
    const auto session = h.create("pane", h.daemon.root());
    ASSERT_TRUE(session);

    AppSettings& settings = model.settings();
    // The theme is set before the pane exists, so the first check shows that the pane takes the
    // current value when it starts following.
    settings.setTerminalTheme(TerminalThemeChoice::Light);
    TerminalPane pane(*h.local(), session->id, true);
    pane.followSettings(settings, &model.keyboard());
    pane.resize(800, 400);
    pane.show();
    // The palettes are compared by address: the pane's config must hold the shared palette object
    // that Theme hands out.
    EXPECT_EQ(&pane.config().palette(), &Theme::lightTerminalPalette());

    // These changes come after followSettings with no further call on the pane; each must reach
    // the live view on its own.
    settings.setTerminalTheme(TerminalThemeChoice::Dark);
    settings.setTerminalFontSize(21);
    settings.setTerminalOptionKey(TerminalOptionKey::Right);
    EXPECT_EQ(&pane.config().palette(), &Theme::darkTerminalPalette());
    EXPECT_EQ(pane.view()->terminalFont().pixelSize(), 21);
    EXPECT_EQ(pane.view()->optionKey(), TerminalOptionKey::Right);

    ShortcutSettings shortcuts = settings.shortcuts();
    shortcuts.custom = {CustomShortcut{
        QUuid::createUuid(), "Answer",
        KeyCombo::character("j", KeyCombo::command | KeyCombo::shift), "echo joined-$((6*7))\\r"}};
    settings.setShortcuts(shortcuts);
    EXPECT_EQ(pane.view()->keymap(), shortcuts.terminalKeymap());

    // The test expects the combo's command and shift to match a Ctrl+Shift+J click as Qt delivers
    // it.
    QTest::keyClick(pane.view(), Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
    // The session's output arrives asynchronously, so the screen is polled. On failure every line
    // it showed is printed.
    EXPECT_TRUE(waitUntil([&] { return screenLines(*pane.view()).contains("joined-42"); }))
        << lines(screenLines(*pane.view()));
}
