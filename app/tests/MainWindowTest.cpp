#include "Views/MainWindow.hpp"

#include <gtest/gtest.h>

#include <QListWidget>

TEST(MainWindow, ShowsAnEmptySessionListOnStart) {
    MainWindow window;
    window.show();
    ASSERT_NE(window.sessionList(), nullptr);
    EXPECT_EQ(window.sessionList()->count(), 0);
    EXPECT_TRUE(window.isVisible());
}
