// The plain main window over a live model: one row per host with its state, the host's sessions
// below it, and a chosen row selecting its session.
#include "Views/MainWindow.hpp"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTreeWidget>

#include "AppModelTestSupport.hpp"
#include "Views/Sheets/NewSessionSheet.hpp"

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

    window.newSessionSheet()->reject();
    EXPECT_FALSE(model.newSessionRequest().has_value());
    EXPECT_FALSE(window.newSessionSheet());
}
