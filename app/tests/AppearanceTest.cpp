// The windows' appearance: the light and dark palettes, and "system" following the desktop's
// colour-scheme preference from a settings portal of our own on a private bus (at once, and when it
// changes), or the platform's palette without one.
#include "Design/Appearance.hpp"
#include "Design/Theme.hpp"

#include <gtest/gtest.h>

#include <QApplication>

#include "DesktopBusSupport.hpp"
#include "LinkTestSupport.hpp"

using namespace apptest;
using namespace linktest;

namespace {

bool windowIsDark() {
    return QApplication::palette().color(QPalette::Window).lightness() < 128;
}

}  // namespace

TEST(Appearance, LightAndDarkSetTheirPalettesAndSystemFollowsTheDesktop) {
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    const QPalette original = QApplication::palette();
    {
        FakeSettingsPortal portal(bus.connect("portal"));
        ASSERT_TRUE(portal.registered);
        Appearance appearance(bus.connect("app"));
        const QPalette platform = QApplication::palette();
        appearance.apply(AppAppearance::Dark);
        EXPECT_TRUE(windowIsDark());
        EXPECT_TRUE(appearance.isDark());
        appearance.apply(AppAppearance::Light);
        EXPECT_FALSE(windowIsDark());
        appearance.apply(AppAppearance::Dark);
        appearance.apply(AppAppearance::System);  // the desktop states no preference
        // The theme's palette, as light or dark as the platform's; links in the theme's accent.
        const QPalette expected = Theme::windowPalette(Theme::isDark(platform));
        EXPECT_TRUE(waitUntil([&] {
            return QApplication::palette().color(QPalette::Window) ==
                   expected.color(QPalette::Window);
        }));
        EXPECT_EQ(QApplication::palette().color(QPalette::Link), expected.color(QPalette::Link));

        portal.scheme = 1;
        appearance.apply(AppAppearance::Dark);
        appearance.apply(AppAppearance::System);
        EXPECT_TRUE(waitUntil([] { return windowIsDark(); }));
        portal.change(2);
        EXPECT_TRUE(waitUntil([] { return !windowIsDark(); }));
        appearance.apply(AppAppearance::Dark);
        portal.change(2);
        waitUntil([] { return false; }, std::chrono::milliseconds(300));
        EXPECT_TRUE(windowIsDark()) << "a chosen appearance ignores the desktop";
    }
    QApplication::setPalette(original);
}
