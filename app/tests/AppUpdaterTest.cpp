// The update checker on Linux: the gate stays closed, and the version text.
#include "Platform/AppUpdater.hpp"

#include <gtest/gtest.h>

#include "Platform/AppFolder.hpp"

// Here there is no update controller, so no check can run and there is no feed host. The automatic
// flag starts false and is only stored when set.
TEST(AppUpdater, HasNoControllerAndCannotCheck) {
    AppUpdater updater;
    EXPECT_FALSE(updater.hasController());
    EXPECT_FALSE(updater.canCheckForUpdates());
    EXPECT_FALSE(updater.feedHost());
    EXPECT_FALSE(updater.automaticallyChecks());
    updater.setAutomaticallyChecks(true);
    EXPECT_TRUE(updater.automaticallyChecks());
}

// The text is the version followed by the build in parentheses, with "?" when the build is empty.
TEST(AppUpdater, TheVersionTextNamesVersionAndBuild) {
    EXPECT_EQ(AppUpdater::versionDescription({"id", "Pivra", "1.4.1", "14"}).toStdString(),
              "1.4.1 (14)");
    EXPECT_EQ(AppUpdater::versionDescription({"id", "Pivra", "1.4.1", ""}).toStdString(),
              "1.4.1 (?)");
}
