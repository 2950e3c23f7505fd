// A button that disables itself while its work runs keeps the keyboard focus: a key pressed
// meanwhile reaches no other control, Space presses it once it is enabled again, and Tab or hiding
// it still moves the focus on.
#include "Views/Components/BusyToolButton.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QTest>

#include <functional>

#include "LinkTestSupport.hpp"

using linktest::waitUntil;
using namespace std::chrono_literals;

namespace {

// A window like the Changes window's toolbar: Refresh in a row, a checkbox after it.
struct Toolbar {
    Toolbar() {
        auto* row = new QHBoxLayout(&window);
        auto* items = new QWidget(&window);
        auto* itemsRow = new QHBoxLayout(items);
        refresh = new BusyToolButton(items);
        refresh->setText(QStringLiteral("Refresh"));
        refresh->setFocusPolicy(Qt::StrongFocus);
        itemsRow->addWidget(refresh);
        row->addWidget(items);
        next = new QCheckBox(QStringLiteral("Viewed"), &window);
        row->addWidget(next);
        QObject::connect(refresh, &QToolButton::clicked, [this] { ++clicks; });
        window.show();
        window.activateWindow();
    }
    // A key as the window system delivers it: to whatever has the focus now.
    void press(Qt::Key key) { QTest::keyClick(window.windowHandle(), key); }
    bool focusRefresh() {
        refresh->setFocus(Qt::TabFocusReason);
        return waitUntil([&] { return refresh->hasFocus(); }, 10s);
    }

    QWidget window;
    BusyToolButton* refresh;
    QCheckBox* next;
    int clicks = 0;
};

}  // namespace

TEST(BusyToolButtonTest, ABusyButtonKeepsTheFocusAndNoOtherControlTakesAKey) {
    Toolbar bar;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar.window));
    ASSERT_TRUE(bar.focusRefresh());
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        bar.refresh->setEnabled(false);
        EXPECT_TRUE(bar.refresh->hasFocus());
        bar.press(Qt::Key_Space);
        EXPECT_FALSE(bar.next->isChecked()) << "a Space meant for Refresh toggled the checkbox";
        EXPECT_EQ(bar.clicks, 0);
        bar.refresh->setEnabled(true);
        EXPECT_TRUE(bar.refresh->hasFocus());
    }
    bar.press(Qt::Key_Space);
    EXPECT_EQ(bar.clicks, 1);
    EXPECT_TRUE(bar.refresh->hasFocus());
    EXPECT_FALSE(bar.next->isChecked());
}

TEST(BusyToolButtonTest, TabAndHidingStillMoveTheFocusOn) {
    const struct {
        const char* name;
        bool enabled;  // whether Refresh is enabled as the focus moves
        std::function<void(Toolbar&)> move;
    } rows[] = {
        {"Tab from a busy button", false, [](Toolbar& bar) { bar.press(Qt::Key_Tab); }},
        {"Tab from an idle button", true, [](Toolbar& bar) { bar.press(Qt::Key_Tab); }},
        {"a busy button hidden", false, [](Toolbar& bar) { bar.refresh->hide(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Toolbar bar;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&bar.window));
        ASSERT_TRUE(bar.focusRefresh());
        bar.refresh->setEnabled(row.enabled);
        row.move(bar);
        EXPECT_TRUE(bar.next->hasFocus());
        // Enabled again, it leaves the focus where it went.
        bar.refresh->setEnabled(true);
        EXPECT_TRUE(bar.next->hasFocus());
    }
}
