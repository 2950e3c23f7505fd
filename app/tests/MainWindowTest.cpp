// The plain main window over a live model: one row per host with its state, the host's sessions
// below it, and a chosen row selecting its session.
#include "Views/MainWindow.hpp"

#include <gtest/gtest.h>

#include <QTreeWidget>

#include "AppModelTestSupport.hpp"

using namespace apptest;

TEST(MainWindow, ListsEveryHostWithItsSessionsAndSelectsTheChosenOne) {
    ModelHarness h;
    ASSERT_TRUE(h.startDaemon()) << h.daemon.log().toStdString();
    AppModel& model = h.build();
    MainWindow window(model);
    window.show();
    QTreeWidget* list = window.sessionList();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(1), "Disconnected");

    ASSERT_TRUE(h.connectLocal());
    const auto session = h.create("first", h.daemon.root());
    ASSERT_TRUE(session);
    model.addRemote("build", "Build");
    ASSERT_TRUE(waitUntil([&] {
        return list->topLevelItemCount() == 2 && list->topLevelItem(0)->childCount() == 1;
    }));
    QTreeWidgetItem* row = list->topLevelItem(0)->child(0);
    EXPECT_EQ(row->text(0), "first");
    EXPECT_EQ(row->text(2), h.daemon.root());
    EXPECT_EQ(list->topLevelItem(0)->text(1), "Connected");
    EXPECT_EQ(list->topLevelItem(1)->text(0), "Build");

    list->setCurrentItem(row);
    EXPECT_EQ(model.selection(), (SessionSelection{"local", session->id}));
}
