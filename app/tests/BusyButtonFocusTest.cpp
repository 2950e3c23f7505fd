// A button that disables itself while its work runs keeps the keyboard focus: a key pressed
// meanwhile reaches no other control, the focus comes back as the button is enabled, and a focus
// the user moved meanwhile stays where the user put it.
#include "Views/Components/BusyButtonFocus.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QTest>
#include <QToolButton>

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
        refresh = new QToolButton(items);
        refresh->setText(QStringLiteral("Refresh"));
        refresh->setFocusPolicy(Qt::StrongFocus);
        itemsRow->addWidget(refresh);
        row->addWidget(items);
        next = new QCheckBox(QStringLiteral("Viewed"), &window);
        row->addWidget(next);
        keeper = new BusyButtonFocus(refresh);
        QObject::connect(refresh, &QToolButton::clicked, [this] { ++clicks; });
        window.show();
        window.activateWindow();
    }
    // A key as the window system delivers it: to whatever has the focus now.
    void press(Qt::Key key) { QTest::keyClick(window.windowHandle(), key); }

    QWidget window;
    QToolButton* refresh;
    QCheckBox* next;
    BusyButtonFocus* keeper;
    int clicks = 0;
};

}  // namespace

TEST(BusyButtonFocusTest, AButtonBusyForAMomentKeepsTheFocusAndNoOtherControlTakesAKey) {
    Toolbar bar;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar.window));
    bar.refresh->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return bar.refresh->hasFocus(); }, 10s));
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        bar.keeper->setEnabled(false);
        EXPECT_FALSE(bar.refresh->isEnabled());
        EXPECT_FALSE(bar.next->hasFocus());
        bar.press(Qt::Key_Space);
        EXPECT_FALSE(bar.next->isChecked()) << "a Space meant for Refresh toggled the checkbox";
        bar.keeper->setEnabled(true);
        EXPECT_TRUE(bar.refresh->hasFocus());
    }
    bar.press(Qt::Key_Space);
    EXPECT_EQ(bar.clicks, 1);
    EXPECT_TRUE(bar.refresh->hasFocus());
    EXPECT_FALSE(bar.next->isChecked());
}

TEST(BusyButtonFocusTest, TheFocusStaysWhereTheUserPutItMeanwhile) {
    const struct {
        const char* name;
        bool focusedWhenDisabled;  // Refresh had the focus as it was disabled
        bool movedMeanwhile;       // the user put the focus on the checkbox during the load
    } rows[] = {
        {"Refresh without the focus takes none", false, false},
        {"a focus the user moved during the load stays", true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Toolbar bar;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&bar.window));
        QWidget* start = row.focusedWhenDisabled ? static_cast<QWidget*>(bar.refresh) : bar.next;
        start->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return start->hasFocus(); }, 10s));
        bar.keeper->setEnabled(false);
        if (row.movedMeanwhile)
            bar.next->setFocus(Qt::TabFocusReason);
        bar.keeper->setEnabled(true);
        EXPECT_TRUE(bar.next->hasFocus());
        EXPECT_TRUE(bar.refresh->isEnabled());
    }
}
