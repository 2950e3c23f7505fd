// Names the user does not control shown as the text they are: a session in a folder whose name
// looks like markup ("<img src=…>" would draw a picture, "<h1>" would turn what follows into a
// heading and "&lt;" into a "<"), in the real app under a real X server. The pointer rests on each
// place that shows the folder's path in a tooltip (the sidebar's row, the session header's place
// line, the icon picker's shortened subtitle) and the tooltip on screen must read the name as it
// is; the labels of the windows show it as plain text too.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

#include <functional>
#include <ostream>

#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

struct HostileName {
    const char* rule;
    const char* folder;
};

std::string hostileName(const ::testing::TestParamInfo<HostileName>& info) {
    return info.param.rule;
}

// The rule's name, so that the test's name stays the same from build to build.
void PrintTo(const HostileName& name, std::ostream* out) {
    *out << name.rule;
}

// A tail that makes the subtitle of the icon picker too long for the sheet, so that it is
// shortened and shows the whole of itself in its tooltip.
const char* const kTail = " and a tail long enough to be shortened in the sheet";

class PlainNamesUi : public UiTest, public ::testing::WithParamInterface<HostileName> {
  protected:
    // The tooltip shown once the pointer rests on the widget `find` gives, read as the screen
    // shows it (empty when none shows). The pointer first leaves for a corner until no tooltip
    // shows, so that the one read is the widget's own. Qt wakes a tooltip only on a motion over
    // the widget and only in the active window, so while none shows the pointer moves again by a
    // pixel, over the widget where it is now, and its window takes the input focus back if it
    // lost it: a layout that moved, a motion event that went astray or an X server that moved
    // the focus does not end the wait.
    QString toolTipOf(App& app, const std::function<std::optional<QJsonObject>()>& find) {
        app.xdotool({"mousemove", "--sync", "1", "1"});
        waitUntil([&] { return !app.ask({{"cmd", "toolTip"}}).value("shown").toBool(); }, 30s);
        QJsonObject tip;
        int motion = 0;
        const bool shown = waitUntil(
            [&] {
                const auto widget = find();
                if (!widget)
                    return false;
                if (motion > 0 && !tip.contains("active"))
                    app.xdotool({"windowfocus", "--sync", widget->value("window").toString()});
                const int cx = widget->value("x").toInt() + widget->value("width").toInt() / 2;
                const int cy = widget->value("y").toInt() + widget->value("height").toInt() / 2;
                app.xdotool({"mousemove", "--sync", QString::number(cx + motion++ % 2),
                             QString::number(cy)});
                return waitUntil(
                    [&] {
                        tip = app.ask({{"cmd", "toolTip"}});
                        return tip.value("shown").toBool();
                    },
                    5s);
            },
            60s);
        EXPECT_TRUE(shown) << "no tooltip showed: "
                           << QJsonDocument(tip).toJson(QJsonDocument::Compact).toStdString();
        // A line break in rich text reads as a line separator.
        return tip.value("reading").toString().replace(QChar::LineSeparator, QLatin1Char('\n'));
    }

    // Every label of the visible windows that Qt takes for markup.
    QStringList richLabels(App& app) {
        QStringList rich;
        for (const auto& value : app.ask({{"cmd", "windows"}}).value("windows").toArray()) {
            const QString window = value.toObject().value("window").toString();
            for (const auto& text :
                 app.ask({{"cmd", "texts"}, {"window", window}}).value("texts").toArray())
                if (text.toObject().value("rich").toBool())
                    rich << text.toObject().value("full").toString();
        }
        return rich;
    }
};

TEST_P(PlainNamesUi, AFolderNameThatLooksLikeMarkupReadsAsItIsInEveryTooltip) {
    const QString name = QString::fromUtf8(GetParam().folder) + QString::fromLatin1(kTail);
    const QString folder = QDir(daemon.root()).filePath(name);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString id = shellIn(QStringLiteral("hostile"), folder);
    ASSERT_FALSE(id.isEmpty());
    App app(daemon, x);
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + id}))
        << app.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());
    std::optional<QJsonObject> row;
    ASSERT_TRUE(
        waitUntil([&] { return (row = widgetStarting(app, "hostile, ")).has_value(); }, 60s))
        << app.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return app.widget(QStringLiteral("Location")).has_value(); }, 60s));

    struct Place {
        const char* what;
        std::function<std::optional<QJsonObject>()> find;
    };
    const std::vector<Place> places{
        {"the sidebar's row", [&] { return widgetStarting(app, "hostile, "); }},
        {"the session header's place line", [&] { return app.widget(QStringLiteral("Location")); }},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        const QString reading = toolTipOf(app, place.find);
        EXPECT_TRUE(reading.contains(name)) << reading.toStdString();
    }
    EXPECT_EQ(richLabels(app), QStringList());

    // The icon picker, from the row's menu: "Rename…", then "Choose Icon…".
    ASSERT_TRUE(clickOn(app, *row, "3"));
    ASSERT_TRUE(app.xdotool({"key", "--delay", "100", "Down", "Down", "Return"}));
    ASSERT_TRUE(
        waitUntil([&] { return widgetStarting(app, "For all sessions in ").has_value(); }, 60s));
    {
        SCOPED_TRACE("the icon picker's subtitle");
        const QString reading =
            toolTipOf(app, [&] { return widgetStarting(app, "For all sessions in "); });
        EXPECT_TRUE(reading.contains(name)) << reading.toStdString();
    }
    EXPECT_EQ(richLabels(app), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Names, PlainNamesUi,
                         ::testing::Values(HostileName{"APicture", "<img src=picture.png>"},
                                           HostileName{"AHeading", "<h1>Heading"},
                                           HostileName{"AnEscapedCharacter",
                                                       "fish &lt;and&gt; chips"}),
                         hostileName);

}  // namespace
