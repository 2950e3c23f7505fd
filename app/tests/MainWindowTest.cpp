// The plain main window over a live model: the sidebar lists every host with its sessions, a
// chosen row selects its session, and the menu bar carries the session commands the app installs.
#include "Views/Window/MainWindow.hpp"

#include <gtest/gtest.h>

#include <QMenuBar>
#include <QPointer>

#include "App/SessionCommands.hpp"
#include "AppModelTestSupport.hpp"
#include "Views/Components/FirstWindowSize.hpp"
#include "Views/Sessions/NewSessionSheet.hpp"
#include "Views/Sidebar/SidebarList.hpp"
#include "Views/Sidebar/SidebarView.hpp"

using namespace apptest;

// The daemon is started before the model is built so the local host can connect.
// SessionCommands::install runs before show, and the menu check at the end counts on the Session
// menu it adds. Before connecting, only the local host row exists, at index 0.
TEST(MainWindow, ListsEveryHostWithItsSessionsAndSelectsTheChosenOne) {
    ModelHarness h;
    ASSERT_TRUE(h.startDaemon()) << h.daemon.log().toStdString();
    AppModel& model = h.build();
    MainWindow window(model);
    SessionCommands::install(window, model, *window.focusedActions());
    window.show();
    SidebarView* sidebar = window.sidebar();
    EXPECT_EQ(sidebar->indexOf("host:local"), 0);

    ASSERT_TRUE(h.connectLocal());
    const auto session = h.create("first", h.daemon.root());
    ASSERT_TRUE(session);
    model.addRemote("build", "Build");
    // Session rows are keyed as "session:local/" plus the daemon's id. Once listed, the local host
    // stays at 0, its session follows at 1, and the remote added as "build" comes after it at 2,
    // keyed "host:ssh:build".
    const QString key = "session:local/" + session->id;
    ASSERT_TRUE(waitUntil(
        [&] { return sidebar->indexOf(key) == 1 && sidebar->indexOf("host:ssh:build") == 2; }));

    // Choosing the session row is enough to change the model's selection; the test sends nothing
    // else.
    sidebar->list()->setCurrentRow(1);
    EXPECT_EQ(model.selection(), (SessionSelection{"local", session->id}));
    QStringList menus;
    for (QAction* action : window.menuBar()->actions())
        menus << action->text();
    EXPECT_EQ(menus, QStringList({"&File", "&View", "&Session", "&Help"}));
}

// In the third row the expected width, 820, is wider than the 800 available, so the minimum size
// wins over the free area.
TEST(FirstWindowSize, AWindowWithoutAStoredPlaceFitsTheScreensFreeArea) {
    const struct {
        QSize available;
        QSize first;
    } cases[] = {
        {{2560, 1400}, {1100, 700}},
        {{1000, 740}, {900, 666}},
        {{800, 520}, {820, 480}},  // never below the minimum
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstWindowSize::fitted(MainWindow::kDefaultSize, MainWindow::kMinimumSize,
                                          c.available),
                  c.first)
            << c.available.width();
}

// The sheet is held in a QPointer, which reads null once its widget is destroyed. That keeps the
// comparisons below defined whether the window kept the sheet or replaced it.
TEST(MainWindow, PresentsOneNewSessionSheetPerRequestAndClearsItWhenTheSheetCloses) {
    ModelHarness h;
    AppModel& model = h.build();
    MainWindow window(model);
    window.show();
    EXPECT_FALSE(window.newSessionSheet());

    NewSessionRequest first;
    model.setNewSessionRequest(first);
    QPointer<NewSessionSheet> sheet = window.newSessionSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->form().request().id, first.id);
    // The same request again keeps the sheet; a new one replaces it.
    model.setNewSessionRequest(first);
    EXPECT_EQ(window.newSessionSheet(), sheet);
    NewSessionRequest second;
    second.asTask = true;
    model.setNewSessionRequest(second);
    ASSERT_TRUE(window.newSessionSheet());
    EXPECT_EQ(window.newSessionSheet()->form().request().id, second.id);

    // Rejecting the sheet clears both the model's request and the window's sheet at once, so the
    // two checks below run without waiting.
    window.newSessionSheet()->reject();
    EXPECT_FALSE(model.newSessionRequest().has_value());
    EXPECT_FALSE(window.newSessionSheet());
}
