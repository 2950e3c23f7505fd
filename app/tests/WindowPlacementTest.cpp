// The main window opens where it was left: its size and position (and a maximised state) come
// back from the defaults file in a new store, as at the next start; nothing usable stored leaves
// the window as built.
#include "App/WindowPlacement.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWidget>

#include "LinkTestSupport.hpp"
#include "Platform/DefaultsStore.hpp"

using linktest::waitUntil;

namespace {
const QString kKey = QStringLiteral("mainWindowGeometry");
}

TEST(WindowPlacement, ANewWindowOpensWithTheSizeAndPlaceOfTheLastOne) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("defaults.json"));
    {
        DefaultsStore store(path);
        QWidget window;
        WindowPlacement placement(window, store, kKey);
        EXPECT_FALSE(placement.restore());
        window.show();
        ASSERT_TRUE(waitUntil([&] { return placement.settled(); }));
        window.setGeometry(120, 90, 830, 610);
        window.close();
    }
    DefaultsStore store(path);
    QWidget window;
    window.resize(1100, 700);
    WindowPlacement placement(window, store, kKey);
    ASSERT_TRUE(placement.restore());
    EXPECT_EQ(window.size(), QSize(830, 610));
    EXPECT_EQ(window.pos(), QPoint(120, 90));
}

TEST(WindowPlacement, AMaximisedWindowOpensMaximised) {
    QTemporaryDir folder;
    DefaultsStore store(folder.filePath(QStringLiteral("defaults.json")));
    {
        QWidget window;
        WindowPlacement placement(window, store, kKey);
        window.resize(700, 500);
        window.show();
        ASSERT_TRUE(waitUntil([&] { return placement.settled(); }));
        window.showMaximized();
        placement.save();
    }
    QWidget window;
    WindowPlacement placement(window, store, kKey);
    ASSERT_TRUE(placement.restore());
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
}

TEST(WindowPlacement, ADamagedOrForeignValueLeavesTheWindowAsBuilt) {
    QTemporaryDir folder;
    DefaultsStore store(folder.filePath(QStringLiteral("defaults.json")));
    for (const auto& set : std::vector<std::function<void()>>{
             [&] { store.setData(kKey, QByteArray("not a geometry")); },
             [&] { store.setData(kKey, QByteArray()); },
             [&] { store.setString(kKey, QStringLiteral("1100x700")); }}) {
        set();
        QWidget window;
        window.resize(1100, 700);
        WindowPlacement placement(window, store, kKey);
        EXPECT_FALSE(placement.restore());
        EXPECT_EQ(window.size(), QSize(1100, 700));
    }
}

TEST(WindowPlacement, AWindowNeverShownKeepsTheStoredPlace) {
    QTemporaryDir folder;
    DefaultsStore store(folder.filePath(QStringLiteral("defaults.json")));
    store.setData(kKey, QByteArray("kept"));
    {
        QWidget window;
        WindowPlacement placement(window, store, kKey);
        placement.save();
    }
    EXPECT_EQ(store.dataValue(kKey), QByteArray("kept"));
}

// The window system places and sizes a window as it is shown: that is no change of the user's, and
// a first launch that nobody touches writes nothing. A later change is written.
TEST(WindowPlacement, TheShowsOwnMovesAreNotWrittenOnlyTheUsersChanges) {
    QTemporaryDir folder;
    DefaultsStore store(folder.filePath(QStringLiteral("defaults.json")));
    QWidget window;
    WindowPlacement placement(window, store, kKey);
    EXPECT_FALSE(placement.restore());
    window.resize(1100, 700);
    window.show();
    window.resize(1000, 650);  // as a window manager fits it to the screen
    window.move(40, 30);
    ASSERT_TRUE(waitUntil([&] { return placement.settled(); }));
    placement.save();
    window.close();
    EXPECT_EQ(store.dataValue(kKey), std::nullopt);

    window.show();
    window.resize(900, 600);
    placement.save();
    ASSERT_TRUE(store.dataValue(kKey));
    QWidget next;
    WindowPlacement restored(next, store, kKey);
    ASSERT_TRUE(restored.restore());
    EXPECT_EQ(next.size(), QSize(900, 600));
}
