// What a session's status label shows: the elapsed time of a working session, and the form of
// each status in the compact and full styles.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimer>

#include "Design/Theme.hpp"
#include "Views/Components/StatusLabel.hpp"

namespace {

// A fixed instant keeps every elapsed time independent of the real clock.
const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1'800'000'000);

// The start lies `seconds` before `kNow`, so a negative count puts the start after now.
QString elapsedAfter(qint64 seconds) {
    return StatusLabel::elapsed(static_cast<quint64>(kNow.toSecsSinceEpoch() - seconds), kNow);
}

}  // namespace

// Traced through the table: 119 s is 1 minute 59 s and shows "1m", since seconds are dropped once
// minutes show. 3661 s shows "1h 1m". 90000 s is 25 hours exactly and shows "25h 0m", because
// hours never roll into days.
TEST(StatusLabelTest, ElapsedTimeCountsSecondsThenMinutesThenHoursWithoutDays) {
    const struct {
        qint64 seconds;
        const char* expected;
    } cases[] = {
        {0, "0s"},       {7, "7s"},         {59, "59s"},     {60, "1m"},
        {119, "1m"},     {3599, "59m"},     {3600, "1h 0m"}, {3661, "1h 1m"},
        {7500, "2h 5m"}, {90000, "25h 0m"}, {-30, "0s"},  // a start in the future counts as now
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(elapsedAfter(c.seconds).toStdString(), c.expected);
    }
}

TEST(StatusLabelTest, EachStatusHasItsFormInEachStyle) {
    using Style = StatusLabel::Style;
    // 125 s before now is 2 minutes 5 s, which the compact working case shows as "2m".
    const quint64 since = static_cast<quint64>(kNow.toSecsSinceEpoch() - 125);
    // Each case gives the status inputs (exit code, done flag, optional start), the style, and the
    // expected title, symbol, counter, background opacity and whether the symbol turns.
    const struct {
        const char* name;
        SessionStatus status;
        std::optional<qint32> exitCode;
        bool done;
        std::optional<quint64> since;
        Style style;
        const char* title;
        const char* symbol;
        const char* elapsed;
        qreal background;
        bool turns;
    } cases[] = {
        {"compact blocked: title in a capsule",
         SessionStatus::Blocked,
         {},
         false,
         {},
         Style::Compact,
         "Needs input",
         "exclamationmark.bubble.fill",
         "",
         0.16,
         false},
        {"compact working: counter and turning symbol, no title",
         SessionStatus::Working,
         {},
         false,
         since,
         Style::Compact,
         "",
         "arrow.trianglehead.2.clockwise.rotate.90",
         "2m",
         0,
         true},
        {"compact working without a start: the turning symbol alone",
         SessionStatus::Working,
         {},
         false,
         {},
         Style::Compact,
         "",
         "arrow.trianglehead.2.clockwise.rotate.90",
         "",
         0,
         true},
        {"compact done wins over any status",
         SessionStatus::Working,
         {},
         true,
         since,
         Style::Compact,
         "Done",
         "checkmark.circle.fill",
         "",
         0.16,
         false},
        {"compact idle: symbol alone",
         SessionStatus::Idle,
         {},
         false,
         {},
         Style::Compact,
         "",
         "pause.circle",
         "",
         0,
         false},
        {"compact exited: symbol alone",
         SessionStatus::Exited,
         1,
         false,
         {},
         Style::Compact,
         "",
         "stop.circle",
         "",
         0,
         false},
        {"full blocked: the stronger tint",
         SessionStatus::Blocked,
         {},
         false,
         {},
         Style::Full,
         "Needs input",
         "exclamationmark.bubble.fill",
         "",
         0.25,
         false},
        {"full working: title, no counter",
         SessionStatus::Working,
         {},
         false,
         since,
         Style::Full,
         "Working",
         "arrow.trianglehead.2.clockwise.rotate.90",
         "",
         0.12,
         false},
        {"full exited with a code",
         SessionStatus::Exited,
         2,
         false,
         {},
         Style::Full,
         "Exited · code 2",
         "stop.circle",
         "",
         0.12,
         false},
        {"full exited with code 0",
         SessionStatus::Exited,
         0,
         false,
         {},
         Style::Full,
         "Exited",
         "stop.circle",
         "",
         0.12,
         false},
        {"full done",
         SessionStatus::Idle,
         {},
         true,
         {},
         Style::Full,
         "Done",
         "checkmark.circle.fill",
         "",
         0.12,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs in both light and dark. The texts, opacity and turning must not change
        // with the mode; only the color follows the theme for that mode.
        for (const bool dark : {false, true}) {
            const StatusLabel::Look look =
                StatusLabel::look(c.status, c.exitCode, c.done, c.since, c.style, kNow, dark);
            EXPECT_EQ(look.title.toStdString(), c.title);
            EXPECT_EQ(look.symbol.toStdString(), c.symbol);
            EXPECT_EQ(look.elapsed.toStdString(), c.elapsed);
            EXPECT_DOUBLE_EQ(look.backgroundOpacity, c.background);
            EXPECT_EQ(look.turns, c.turns);
            // A done session takes the done colors whatever its status, mirroring the "done wins"
            // case in the table.
            const auto presentation = c.done
                                          ? Theme::donePresentation(dark)
                                          : Theme::statusPresentation(c.status, c.exitCode, dark);
            EXPECT_EQ(look.color, presentation.color);
            EXPECT_FALSE(look.description.isEmpty()) << "screen readers always hear the status";
        }
    }
}

// The label counts as turning when any child QTimer is active. It starts with none active, and
// each `setStatus` or show/hide must start or stop the timer to match.
TEST(StatusLabelTest, TheLabelTurnsOnlyWhileShownCompactAndWorking) {
    StatusLabel label(SessionStatus::Working, std::nullopt, false, std::nullopt,
                      StatusLabel::Style::Compact);
    const auto running = [&] {
        for (const QTimer* timer : label.findChildren<QTimer*>())
            if (timer->isActive())
                return true;
        return false;
    };
    EXPECT_FALSE(running()) << "not shown yet";
    label.show();
    EXPECT_TRUE(running());
    label.setStatus(SessionStatus::Idle, std::nullopt, false, std::nullopt);
    EXPECT_FALSE(running());
    label.setStatus(SessionStatus::Working, std::nullopt, false, std::nullopt);
    EXPECT_TRUE(running());
    label.hide();
    EXPECT_FALSE(running());
}

// Away from its daemon a session may be doing anything: whatever it last reported, the label says
// that its status is unknown, and neither turns nor counts the time.
TEST(StatusLabelTest, AnUnknownStatusNeitherTurnsNorCounts) {
    using Style = StatusLabel::Style;
    // A known working session would show "36s" here, so an empty counter below proves the count is
    // suppressed.
    const quint64 since = static_cast<quint64>(kNow.toSecsSinceEpoch() - 36);
    const struct {
        const char* name;
        SessionStatus status;
        bool done;
        Style style;
        const char* title;
        qreal background;
    } cases[] = {
        {"compact working", SessionStatus::Working, false, Style::Compact, "", 0},
        {"compact needing input", SessionStatus::Blocked, false, Style::Compact, "", 0},
        {"compact done", SessionStatus::Idle, true, Style::Compact, "", 0},
        {"full working", SessionStatus::Working, false, Style::Full, "Status unknown", 0.12},
        {"full needing input", SessionStatus::Blocked, false, Style::Full, "Status unknown", 0.12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool dark : {false, true}) {
            // The trailing `false` asks for the look of a status that is not known. In that state
            // the symbol, color and description are the same for every status, done flag and
            // style; only the title and tint differ between compact and full.
            const StatusLabel::Look look = StatusLabel::look(c.status, std::nullopt, c.done, since,
                                                             c.style, kNow, dark, false);
            EXPECT_EQ(look.title.toStdString(), c.title);
            EXPECT_EQ(look.symbol.toStdString(), "questionmark.circle");
            EXPECT_EQ(look.elapsed.toStdString(), "");
            EXPECT_FALSE(look.turns);
            EXPECT_DOUBLE_EQ(look.backgroundOpacity, c.background);
            // The unknown look uses the theme's secondary text color instead of any status color.
            EXPECT_EQ(look.color, Theme::secondaryTextColor(dark));
            EXPECT_EQ(look.description.toStdString(), "Status unknown");
        }
    }

    // The same rule holds for a live widget. `setKnown(false)` must stop a running timer and set
    // the accessible name, and `setKnown(true)` must restart it.
    StatusLabel label(SessionStatus::Working, std::nullopt, false, since, Style::Compact);
    label.show();
    const auto running = [&] {
        for (const QTimer* timer : label.findChildren<QTimer*>())
            if (timer->isActive())
                return true;
        return false;
    };
    EXPECT_TRUE(running());
    label.setKnown(false);
    EXPECT_FALSE(running());
    EXPECT_EQ(label.accessibleName(), "Status unknown");
    label.setKnown(true);
    EXPECT_TRUE(running()) << "known again, it turns again";
}
