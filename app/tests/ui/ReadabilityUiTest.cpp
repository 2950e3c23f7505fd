// What the app's windows, sheets and panes look like on a light and on a dark desktop, and after
// the desktop's colour scheme switches while they are open: the real app under a real X server,
// with the appearance left at "System" and a settings portal of the test's own on a private
// session bus (the way the app learns the desktop's preference). Each window is photographed and
// measured: the text of every label and button against its own background (4.5:1, large text
// 3:1), text the widget cuts off, texts that overlap, text that runs out of its window or of a
// container that does not scroll, names shortened to nothing but an ellipsis, and scroll areas
// that scroll sideways; and every sheet can be as small as the main window at its smallest. The
// main and Changes windows are measured large and at their smallest, and so are the sheets and
// windows over the main window (new session, icon picker, task, finish, the server's sheets, the
// wizard, the doctor). One run starts light in English, the other dark in German; the pictures are
// kept in the build folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

#include "Connection/DaemonCalls.hpp"
#include "ContrastTestSupport.hpp"
#include "DesktopBusSupport.hpp"
#include "DiffTestSupport.hpp"
#include "Model/Hosts/HostStore.hpp"
#include "Platform/DefaultsStore.hpp"
#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

struct Run {
    bool startsDark;
    const char* language;  // LANGUAGE of the app
};

std::string runName(const ::testing::TestParamInfo<Run>& info) {
    return std::string(info.param.startsDark ? "Dark" : "Light") + "In" +
           (QString::fromLatin1(info.param.language) == "de" ? "German" : "English");
}

// The run's name, so that the test's name stays the same from build to build (gtest would print
// the run's bytes, a pointer and padding included).
void PrintTo(const Run& run, std::ostream* out) {
    *out << runName({run, 0});
}

using apptest::mostCommon;

// The contrast of a text's ink against the background it is drawn on, in the picture. The
// background is the colour most of the strips just above and below the text's area have (the text
// itself does not reach them); the ink is what the inside of the strokes reaches: antialiased
// edges spread over lighter colours, so the few strongest pixels tell the colour the text is drawn
// in (the strongest two hundredth of those that stand out at all, and never a lone stray pixel).
double measuredContrast(const QImage& image, const QRect& text) {
    const QRect above =
        QRect(text.left(), text.top() - 3, text.width(), 3).intersected(image.rect());
    const QRect below =
        QRect(text.left(), text.bottom() + 1, text.width(), 3).intersected(image.rect());
    QImage strips(text.width(), above.height() + below.height(), QImage::Format_RGB32);
    if (strips.height() == 0)
        return 21;
    for (int x = 0; x < text.width(); ++x) {
        int row = 0;
        for (const QRect& strip : {above, below})
            for (int y = strip.top(); y <= strip.bottom(); ++y)
                strips.setPixel(x, row++, image.pixel(text.left() + x, y));
    }
    const QColor background = mostCommon(strips, strips.rect());
    std::vector<double> standing;
    for (int y = text.top(); y <= text.bottom(); ++y)
        for (int x = text.left(); x <= text.right(); ++x) {
            const double c = apptest::contrast(QColor(image.pixel(x, y)), background);
            if (c >= 1.05)
                standing.push_back(c);
        }
    if (standing.empty())
        return 1;
    std::sort(standing.begin(), standing.end(), std::greater<>());
    const size_t at = std::min(standing.size() - 1, std::max<size_t>(2, standing.size() / 200));
    return standing[at];
}

class ReadabilityUi : public UiTest, public ::testing::WithParamInterface<Run> {
  protected:
    // A session of a shell in a repository with a changed file, a removed function still used
    // elsewhere, and a changed file of a long name (about 100 characters, as real repositories
    // have them).
    QString sessionInRepository() {
        const QString repo = QDir(daemon.root()).filePath(QStringLiteral("shop"));
        EXPECT_TRUE(QDir().mkpath(repo + "/src"));
        EXPECT_TRUE(difftest::writeFile(repo + "/src/prices.py",
                                        "def total(items):\n    return sum(items)\n\n"
                                        "def tax(amount):\n    return amount * 0.2\n"));
        EXPECT_TRUE(difftest::writeFile(repo + "/src/cart.py",
                                        "from prices import tax\n\nprint(tax(10))\n"));
        EXPECT_TRUE(difftest::writeFile(repo + "/notes.txt", "one\ntwo\nthree\n"));
        const QString longName = repo + QStringLiteral(
                                            "/payment_provider_strong_customer_authentication_"
                                            "three_d_secure_challenge_for_the_eu_rules.py");
        EXPECT_TRUE(difftest::writeFile(longName, "def challenge():\n    return None\n"));
        EXPECT_TRUE(difftest::git(repo, {"init", "-q", "-b", "main"}) &&
                    difftest::git(repo, {"add", "."}) &&
                    difftest::git(repo, {"commit", "-q", "-m", "first"}));
        EXPECT_TRUE(difftest::writeFile(repo + "/src/prices.py",
                                        "def total(items):\n    return sum(items) + 1\n"));
        EXPECT_TRUE(difftest::writeFile(repo + "/notes.txt", "one\n2\nthree\nfour\n"));
        EXPECT_TRUE(difftest::writeFile(longName, "def challenge():\n    return True\n"));
        return shellIn(QStringLiteral("checkout-flow"), repo);
    }

    // Switches the desktop's preference and waits until the app follows it.
    void desktop(bool dark) {
        portal->change(dark ? 1 : 2);
        ASSERT_TRUE(waitUntil(
            [&] {
                return app->ask({{"cmd", "windows"}}).value("dark").toBool() == dark;
            },
            30s))
            << "the app follows the desktop's colour scheme";
    }

    // What is wrong with the app's visible windows now (none when all reads well), their
    // pictures kept under `scene`.
    QStringList problems(const QString& scene) {
        QStringList found;
        const QJsonObject answer = app->ask({{"cmd", "windows"}});
        const QJsonObject screen = answer.value("screen").toObject();
        const QRect free(screen.value("x").toInt(), screen.value("y").toInt(),
                         screen.value("width").toInt(), screen.value("height").toInt());
        QSize smallestMain;
        QSize main;
        for (const auto& value : answer.value("windows").toArray()) {
            const QJsonObject window = value.toObject();
            if (window.value("class").toString() == "MainWindow") {
                smallestMain =
                    QSize(window.value("minWidth").toInt(), window.value("minHeight").toInt());
                main = QSize(window.value("width").toInt(), window.value("height").toInt());
            }
        }
        for (const auto& value : answer.value("windows").toArray()) {
            const QJsonObject window = value.toObject();
            const QString id = window.value("window").toString();
            if (sheetsOnly && window.value("class").toString() == "MainWindow")
                continue;
            const QString where = scene + QStringLiteral(" / ") + window.value("class").toString() +
                                  " \"" + window.value("title").toString() + "\"";
            const QRect frame(window.value("x").toInt(), window.value("y").toInt(),
                              window.value("frameWidth").toInt(),
                              window.value("frameHeight").toInt());
            if (!free.contains(frame))
                found << where + QStringLiteral(": the window leaves the screen");
            // A sheet can be as small as the main window at its smallest, and is no larger than
            // the main window as it is (unless the test made it large on purpose).
            const QSize smallest(window.value("minWidth").toInt(),
                                 window.value("minHeight").toInt());
            const QSize size(window.value("width").toInt(), window.value("height").toInt());
            if (window.value("modal").toBool() && smallestMain.isValid() &&
                (smallest.width() > smallestMain.width() ||
                 smallest.height() > smallestMain.height()))
                found << where + QStringLiteral(
                                     ": its smallest, %1×%2, does not fit the main "
                                     "window's minimum")
                                     .arg(smallest.width())
                                     .arg(smallest.height());
            if (window.value("modal").toBool() && main.isValid() && !largeSheets &&
                (size.width() > main.width() || size.height() > main.height()))
                found << where + QStringLiteral(": %1×%2 is larger than the main window")
                                     .arg(size.width())
                                     .arg(size.height());
            const QJsonObject texts = app->ask({{"cmd", "texts"}, {"window", id}});
            const QString path =
                QDir(artifactsFolder())
                    .filePath(QStringLiteral("looks-%1-%2-%3.png")
                                  .arg(QString::fromStdString(runName({GetParam(), 0})), scene,
                                       window.value("class").toString()));
            if (!app->ask({{"cmd", "screenshot"}, {"window", id}, {"path", path}})
                     .value("ok")
                     .toBool()) {
                found << where + QStringLiteral(": no picture");
                continue;
            }
            const QImage image(path);
            found << measure(where, image, texts);
        }
        return found;
    }

    static QStringList measure(const QString& where, const QImage& image,
                               const QJsonObject& window) {
        QStringList found;
        struct Text {
            QString id;
            QStringList ancestors;
            QString text;
            QRect box;
        };
        QList<Text> texts;
        for (const auto& value : window.value("texts").toArray()) {
            const QJsonObject text = value.toObject();
            // Where its text is drawn: its lines, not the rest of a label or a button's frame.
            const QRect box =
                QRect(text.value("textX").toInt(), text.value("textY").toInt(),
                      text.value("textWidth").toInt(), text.value("textHeight").toInt())
                    .intersected(image.rect());
            const QString shown = text.value("text").toString().left(50);
            const QString what = where + QStringLiteral(": \"") + shown + "\" (" +
                                 text.value("class").toString() + ")";
            if (text.value("leaves").toBool())
                found << what + QStringLiteral(" runs out of its window or its container");
            // A name gives way, but keeps enough of itself to be told apart: "…" or "chec…" tell
            // nothing.
            const QString full = text.value("full").toString();
            const QString drawn = text.value("text").toString();
            const qsizetype kept = QString(drawn).remove(QStringLiteral("…")).trimmed().size();
            if (drawn != full && kept < std::min<qsizetype>(full.trimmed().size(), 8))
                found << what +
                             QStringLiteral(" is shortened too far from \"%1\"").arg(full.left(50));
            if (box.isEmpty())
                continue;
            QStringList ancestors;
            for (const auto& ancestor : text.value("ancestors").toArray())
                ancestors << ancestor.toString();
            texts.append({text.value("id").toString(), ancestors, shown, box});
            if (text.value("clips").toBool())
                found << what + QStringLiteral(" is cut off");
            if (!text.value("enabled").toBool())
                continue;  // a control that cannot be used needs no contrast
            if (!text.value("textWhole").toBool())
                continue;  // half scrolled out of view: what shows is no measure of it
            // A lone separator ("·") or ellipsis is no text to read: its few thin pixels never
            // show the colour it is drawn in.
            if (!std::any_of(shown.cbegin(), shown.cend(),
                             [](QChar c) { return c.isLetterOrNumber(); }))
                continue;
            const int pixels = text.value("pixelSize").toInt();
            const bool large = pixels >= 24 || (text.value("bold").toBool() && pixels >= 19);
            const double needed = large ? 3.0 : 4.5;
            const double measured = measuredContrast(image, box);
            // The ink read off antialiased strokes of small text comes out up to a tenth under
            // the colour it is drawn in.
            if (measured < needed * 0.9)
                found << what + QStringLiteral(" reads at %1:1").arg(measured, 0, 'f', 2);
        }
        for (int i = 0; i < texts.size(); ++i)
            for (int j = i + 1; j < texts.size(); ++j) {
                const Text& a = texts[i];
                const Text& b = texts[j];
                if (a.ancestors.contains(b.id) || b.ancestors.contains(a.id))
                    continue;
                const QRect both = a.box.intersected(b.box);
                if (both.width() > 2 && both.height() > 2)
                    found << where +
                                 QStringLiteral(": \"%1\" and \"%2\" overlap").arg(a.text, b.text);
            }
        for (const auto& value : window.value("scrolls").toArray()) {
            const QJsonObject area = value.toObject();
            found << where + QStringLiteral(": %1 scrolls sideways by %2 px")
                                 .arg(area.value("name").toString(area.value("class").toString()))
                                 .arg(area.value("by").toInt());
        }
        return found;
    }

    // Checks the windows now, then with the desktop switched while they are open, then switched
    // back; every problem of the three is reported.
    void checkAcrossASwitch(const QString& scene) {
        const bool dark = GetParam().startsDark;
        const auto settle = [&](const QString& name) {
            QStringList found;
            // The views may make some of their parts anew after a switch: wait for them.
            waitUntil([&] { return (found = problems(name)).isEmpty(); }, 10s);
            EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
        };
        settle(scene + (dark ? "-dark" : "-light"));
        desktop(!dark);
        settle(scene + (dark ? "-switched-light" : "-switched-dark"));
        desktop(dark);
        settle(scene + (dark ? "-switched-back-dark" : "-switched-back-light"));
    }

    // The app's text in the run's language.
    static QString T(const char* source) {
        return translated(QString::fromLatin1(GetParam().language), QString::fromUtf8(source));
    }

    bool keysToWindowOf(const QString& name, const QStringList& keys) {
        const auto widget = app->widget(name);
        return widget &&
               app->xdotool({"windowfocus", "--sync", widget->value("window").toString()}) &&
               app->xdotool(QStringList{"key", "--delay", "100"} + keys);
    }

    // Starts the app on the session `id` in the run's language and the desktop's colours, with
    // `path` first on its PATH when given.
    void startApp(const QString& id, const QString& path = {}) {
        ASSERT_TRUE(bus.isRunning()) << "dbus-run-session did not start";
        portal = std::make_unique<apptest::FakeSettingsPortal>(bus.connect("portal"));
        ASSERT_TRUE(portal->registered);
        portal->scheme = GetParam().startsDark ? 1 : 2;
        app = std::make_unique<App>(daemon, x);
        app->setEnvironment("DBUS_SESSION_BUS_ADDRESS", bus.address());
        app->setEnvironment("LANGUAGE", GetParam().language);
        if (QString::fromLatin1(GetParam().language) == "de") {
            app->setEnvironment("LANG", "de_DE.UTF-8");
            app->setEnvironment("LC_ALL", "de_DE.UTF-8");
        }
        if (!path.isEmpty())
            app->setEnvironment("PATH", path + ":" + app->environment("PATH"));
        ASSERT_TRUE(app->start({QStringLiteral("pivra://open?session=") + id}))
            << app->log().toStdString();
        ASSERT_TRUE(waitUntil([&] { return shown(*app, T("Session Header")); }, 60s))
            << app->log().toStdString();
        ASSERT_TRUE(waitUntil(
            [&] {
                return app->ask({{"cmd", "windows"}}).value("dark").toBool() ==
                       GetParam().startsDark;
            },
            30s))
            << "the app starts in the desktop's colour scheme";
        ASSERT_TRUE(app->focusMainWindow());
    }

    // Clicks the item of the open pop-up menu with this text once it shows.
    bool choose(const QString& text) {
        std::optional<QJsonObject> item;
        waitUntil(
            [&] {
                for (const auto& value : app->ask({{"cmd", "menu"}}).value("items").toArray())
                    if (value.toObject().value("text").toString() == text &&
                        value.toObject().value("enabled").toBool())
                        item = value.toObject();
                return item.has_value();
            },
            30s);
        return item && clickOn(*app, *item);
    }

    // Opens the menu of the visible widget of this class and accessible name and chooses `text`
    // in it.
    bool chooseFromMenuOf(const QString& className, const QString& name, const QString& text) {
        for (const auto& value : app->ask({{"cmd", "widgets"}}).value("widgets").toArray()) {
            const QJsonObject widget = value.toObject();
            if (widget.value("name").toString() == name &&
                widget.value("class").toString() == className && widget.value("visible").toBool())
                return clickOn(*app, widget, "3") && choose(text);
        }
        return false;
    }

    // The id of the window other than the main window that shows a widget with this accessible
    // name (the main window may show one of the same name: a banner's "Retry"), or empty.
    QString sheetWith(const QString& name) {
        const QString main = app->ask({{"cmd", "window"}}).value("window").toString();
        for (const auto& value : app->ask({{"cmd", "widgets"}}).value("widgets").toArray()) {
            const QJsonObject widget = value.toObject();
            if (widget.value("name").toString() == name && widget.value("visible").toBool() &&
                widget.value("window").toString() != main)
                return widget.value("window").toString();
        }
        return QString();
    }

    // Checks the window of the widget with this accessible name at its smallest and large, each
    // across a live switch.
    void checkSizes(const QString& scene, const QString& name) {
        const QString window = sheetWith(name);
        ASSERT_FALSE(window.isEmpty()) << name.toStdString();
        ASSERT_TRUE(app->ask({{"cmd", "window"}, {"window", window}, {"width", 0}, {"height", 0}})
                        .value("ok")
                        .toBool());
        checkAcrossASwitch(scene + "-minimum");
        ASSERT_TRUE(
            app->ask({{"cmd", "window"}, {"window", window}, {"width", 1000}, {"height", 720}})
                .value("ok")
                .toBool());
        largeSheets = true;
        checkAcrossASwitch(scene + "-large");
        largeSheets = false;
    }

    // Closes the sheet that shows the widget with this accessible name with Escape.
    void closeWithEscape(const QString& name) {
        const QString window = sheetWith(name);
        ASSERT_FALSE(window.isEmpty()) << name.toStdString();
        ASSERT_TRUE(app->xdotool({"windowfocus", "--sync", window}) &&
                    app->xdotool({"key", "--delay", "100", "Escape"}));
        ASSERT_TRUE(waitUntil(
            [&] {
                for (const auto& value : app->ask({{"cmd", "windows"}}).value("windows").toArray())
                    if (value.toObject().value("window").toString() == window)
                        return false;
                return true;
            },
            60s))
            << name.toStdString();
    }

    bool largeSheets = false;
    // Measures the sheets and windows over the main window but not the main window itself (the
    // test of every window measures it).
    bool sheetsOnly = false;
    apptest::PrivateBus bus;
    std::unique_ptr<apptest::FakeSettingsPortal> portal;
    std::unique_ptr<App> app;
};

}  // namespace

TEST_P(ReadabilityUi, EveryWindowReadsWellLightAndDarkAndAfterALiveSwitch) {
    const QString id = sessionInRepository();
    ASSERT_FALSE(id.isEmpty());
    ASSERT_NO_FATAL_FAILURE(startApp(id));

    // The main window with the session and its changes panel.
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto button = app->widget(T("Show Changes"));
            return button && button->value("enabled").toBool();
        },
        60s));
    ASSERT_TRUE(clickNamed(*app, T("Show Changes")));
    ASSERT_TRUE(waitUntil([&] { return shown(*app, T("Open in Window")); }, 60s));
    checkAcrossASwitch("main");
    // And at its minimum size.
    ASSERT_TRUE(app->ask({{"cmd", "window"}, {"width", 0}, {"height", 0}}).value("ok").toBool());
    checkAcrossASwitch("main-minimum");
    ASSERT_TRUE(
        app->ask({{"cmd", "window"}, {"width", 1100}, {"height", 700}}).value("ok").toBool());

    // The new-session sheet, at its smallest and large (the main window was measured).
    ASSERT_TRUE(app->focusMainWindow());
    ASSERT_TRUE(app->xdotool({"key", "ctrl+shift+n"}));
    ASSERT_TRUE(waitUntil([&] { return shown(*app, T("Directory")); }, 60s));
    sheetsOnly = true;
    ASSERT_NO_FATAL_FAILURE(checkSizes("new-session", T("Directory")));
    sheetsOnly = false;
    ASSERT_TRUE(keysToWindowOf(T("Directory"), {"Escape"}));
    ASSERT_TRUE(waitUntil([&] { return !shown(*app, T("Directory")); }, 60s));

    // The icon picker, from the session row's menu: "Rename…", then "Choose Icon…".
    ASSERT_TRUE(app->focusMainWindow());
    const auto row = widgetStarting(*app, "checkout-flow, ");
    ASSERT_TRUE(row);
    ASSERT_TRUE(clickOn(*app, *row, "3"));
    ASSERT_TRUE(app->xdotool({"key", "--delay", "100", "Down", "Down", "Return"}));
    ASSERT_TRUE(waitUntil([&] { return shown(*app, T("Search")); }, 60s));
    sheetsOnly = true;
    ASSERT_NO_FATAL_FAILURE(checkSizes("icon-picker", T("Search")));
    sheetsOnly = false;
    ASSERT_TRUE(keysToWindowOf(T("Search"), {"Escape"}));
    ASSERT_TRUE(waitUntil([&] { return !shown(*app, T("Search")); }, 60s));

    // The settings window, tab by tab.
    ASSERT_TRUE(app->focusMainWindow());
    ASSERT_TRUE(app->xdotool({"key", "ctrl+shift+comma"}));
    ASSERT_TRUE(waitUntil([&] { return shown(*app, T("General Settings")); }, 60s));
    checkAcrossASwitch("settings-general");
    const QList<const char*> panes{
        "Terminal Settings", "Keyboard Settings",   "Agents Settings",      "Languages",
        "Servers Settings",  "Background Settings", "Command Line Settings"};
    for (const char* pane : panes) {
        ASSERT_TRUE(keysToWindowOf(T("Settings Tabs"), {"Right"}));
        ASSERT_TRUE(waitUntil([&] { return shown(*app, T(pane)); }, 60s)) << pane;
        checkAcrossASwitch("settings-" + QString::fromLatin1(pane).section(' ', 0, 0).toLower());
    }
    ASSERT_TRUE(keysToWindowOf(T("Settings Tabs"), {"ctrl+w"}));
    ASSERT_TRUE(waitUntil([&] { return !shown(*app, T("Settings Tabs")); }, 60s));

    // The Changes window: its overview, large and at its minimum size.
    ASSERT_TRUE(app->focusMainWindow());
    ASSERT_TRUE(clickNamed(*app, T("Open in Window")));
    ASSERT_TRUE(waitUntil([&] { return shown(*app, T("Overview")); }, 60s))
        << app->log().toStdString();
    ASSERT_TRUE(
        app->ask({{"cmd", "window"}, {"class", "ChangesWindow"}, {"width", 1200}, {"height", 800}})
            .value("ok")
            .toBool());
    checkAcrossASwitch("changes-overview");
    ASSERT_TRUE(
        app->ask({{"cmd", "window"}, {"class", "ChangesWindow"}, {"width", 0}, {"height", 0}})
            .value("ok")
            .toBool());
    checkAcrossASwitch("changes-overview-minimum");

    // A file's page with the uses of its changed definitions listed, at the minimum size: the
    // keys walk the file list until the page of the file with the removed definition shows.
    const QJsonObject sized = app->ask({{"cmd", "window"}, {"class", "ChangesWindow"}});
    const QString window = sized.value("window").toString();
    ASSERT_TRUE(app->xdotool({"windowfocus", "--sync", window}));
    const auto files = widgetIn(*app, window, T("Changed Files"));
    ASSERT_TRUE(files);
    ASSERT_TRUE(
        app->xdotool({"mousemove", "--sync", QString::number(files->value("x").toInt() + 40),
                      QString::number(files->value("y").toInt() + 12)}) &&
        app->xdotool({"click", "1"}));
    // Down until the page shown is the file's own (the page's path says which), then wait for its
    // uses, which are searched first: that takes a while on a busy machine, and a key pressed
    // meanwhile would walk past the file.
    const auto pagePath = [&] {
        const auto path = widgetIn(*app, window, QStringLiteral("Path"));
        return path ? path->value("text").toString() : QString();
    };
    QStringList steps;
    const auto note = [&](const QString& what) {
        const QJsonObject stops = app->ask({{"cmd", "tabStops"}});
        const QJsonObject focus = stops.value("focus").toObject();
        steps << what + QStringLiteral(": window %1, focus %2 \"%3\", page \"%4\"")
                            .arg(stops.value("window").toObject().value("class").toString(),
                                 focus.value("class").toString(), focus.value("name").toString(),
                                 pagePath());
    };
    note("clicked");
    for (int step = 0; step < 6 && !pagePath().endsWith(QStringLiteral("prices.py")); ++step) {
        const QString before = pagePath();
        ASSERT_TRUE(app->xdotool({"key", "Down"}));
        waitUntil([&] { return pagePath() != before; }, 20s);
        note(QStringLiteral("down %1").arg(step));
    }
    if (!pagePath().endsWith(QStringLiteral("prices.py")))
        app->ask({{"cmd", "screenshot"},
                  {"window", window},
                  {"path", QDir(artifactsFolder()).filePath("looks-walk-failed.png")}});
    ASSERT_TRUE(pagePath().endsWith(QStringLiteral("prices.py")))
        << pagePath().toStdString() << "\n"
        << steps.join('\n').toStdString();
    std::optional<QJsonObject> strip;
    ASSERT_TRUE(waitUntil(
        [&] {
            return (strip = widgetIn(*app, window, T("Uses of Changed Definitions"))).has_value();
        },
        120s))
        << "the page of src/prices.py";
    // The header names the changed definitions in the file's order: total, then the removed tax.
    const QString changes = T("Changes %1").arg(QStringLiteral("total"));
    ASSERT_TRUE(waitUntil([&] { return widgetIn(*app, window, changes, true).has_value(); }, 60s));
    const auto header = widgetIn(*app, window, changes, true);
    ASSERT_TRUE(clickOn(*app, *header));
    const QString use = T("Show %1:%2")
                            .arg(QStringLiteral("src/cart.py"), QStringLiteral("%2"))
                            .section("%2", 0, 0);
    ASSERT_TRUE(waitUntil([&] { return widgetIn(*app, window, use, true).has_value(); }, 60s))
        << "the uses are listed";
    checkAcrossASwitch("changes-file-minimum");
}

TEST_P(ReadabilityUi, TaskAndFinishSheetsReadWellLightAndDarkAndAfterALiveSwitch) {
    const QString id = sessionInRepository();
    ASSERT_FALSE(id.isEmpty());
    // A task of the same repository, on a branch with a long name.
    const QString taskName = QStringLiteral("round-the-tax-to-whole-cents-before-the-total");
    CreateSessionParams task;
    task.name = QStringLiteral("tax-rounding");
    task.cwd = QDir(daemon.root()).filePath(QStringLiteral("shop"));
    task.command = QStringLiteral("/bin/sh");
    task.cols = 100;
    task.rows = 30;
    task.worktree = WorktreeRequest{QStringLiteral("tasks/") + taskName, std::nullopt};
    ASSERT_TRUE(request<SessionInfo>(QStringLiteral("session.create"), task).ok());
    sheetsOnly = true;
    ASSERT_NO_FATAL_FAILURE(startApp(id));

    // The task sheet, from the session row's menu (once the sidebar knows the repository's
    // tasks: the task's row offers to finish it).
    const QString finish = T("Finish %1…").arg(taskName);
    ASSERT_TRUE(waitUntil([&] { return shown(*app, finish); }, 60s)) << app->log().toStdString();
    const auto row = widgetStarting(*app, "checkout-flow, ");
    ASSERT_TRUE(row);
    ASSERT_TRUE(chooseFromMenuOf(row->value("class").toString(), row->value("name").toString(),
                                 T("New Task…")));
    ASSERT_TRUE(waitUntil([&] { return shown(*app, T("Task name")); }, 60s));
    ASSERT_NO_FATAL_FAILURE(checkSizes("task", T("Task name")));
    ASSERT_NO_FATAL_FAILURE(closeWithEscape(T("Task name")));

    // The finish sheet, from the task row's button.
    ASSERT_TRUE(clickNamed(*app, finish));
    const QString finishTitle = T("Finish %1").arg(taskName);
    ASSERT_TRUE(waitUntil([&] { return shown(*app, finishTitle); }, 60s));
    ASSERT_NO_FATAL_FAILURE(checkSizes("finish", finishTitle));
    ASSERT_NO_FATAL_FAILURE(closeWithEscape(finishTitle));
}

TEST_P(ReadabilityUi, ServerSheetsAndTheDoctorReadWellLightAndDarkAndAfterALiveSwitch) {
    const QString id = sessionInRepository();
    ASSERT_FALSE(id.isEmpty());
    // A saved server with a destination of 300 characters without a dot or a dash in its host
    // name, and a long name, which the test's own ssh (first on the app's PATH) refuses as a
    // server that is down would, naming the destination: nothing leaves this machine.
    const QString alias = QStringLiteral("deploy@") + QStringLiteral("buildserver").repeated(27);
    const QString serverName = QStringLiteral("Build server in the basement rack of the office");
    {
        DefaultsStore defaults(daemon.root() +
                               QStringLiteral("/config/dev.pivra.Pivra/defaults.json"));
        defaults.setData(QString::fromLatin1(HostStore::kKey),
                         HostStore::encode({Host{QStringLiteral("ssh:") + alias, serverName,
                                                 Host::Kind::Ssh, alias}}));
        // The settings open on the Servers pane.
        defaults.setString(QStringLiteral("settingsTab"), QStringLiteral("servers"));
    }
    const QString bin = QDir(daemon.root()).filePath(QStringLiteral("fake-ssh"));
    ASSERT_TRUE(writeSsh(bin,
                         "#!/bin/sh\nfor a; do case $a in *@*) to=$a;; esac; done\n"
                         "echo \"ssh: connect to host $to port 22: Connection refused\" >&2\n"
                         "exit 255\n"));
    sheetsOnly = true;
    ASSERT_NO_FATAL_FAILURE(startApp(id, bin));

    // The doctor of this computer, from its header's menu, once its checks are done.
    ASSERT_TRUE(chooseFromMenuOf("HostHeader", T("This Computer"), T("Run Doctor")));
    ASSERT_TRUE(waitUntil([&] { return shown(*app, T("Run Again")); }, 120s))
        << app->log().toStdString();
    ASSERT_NO_FATAL_FAILURE(checkSizes("doctor", T("Copy Report")));
    ASSERT_NO_FATAL_FAILURE(closeWithEscape(T("Copy Report")));

    // The saved server's own sheets: its doctor (which cannot reach it), the sheet that renames
    // it and the wizard that repairs it.
    ASSERT_TRUE(app->focusMainWindow());
    ASSERT_TRUE(chooseFromMenuOf("HostHeader", serverName, T("Run Doctor")));
    ASSERT_TRUE(waitUntil([&] { return shown(*app, T("Retry")); }, 120s))
        << app->log().toStdString();
    ASSERT_NO_FATAL_FAILURE(checkSizes("doctor-server", T("Copy Report")));
    ASSERT_NO_FATAL_FAILURE(closeWithEscape(T("Copy Report")));
    ASSERT_TRUE(app->focusMainWindow());
    ASSERT_TRUE(chooseFromMenuOf("HostHeader", serverName, T("Rename…")));
    ASSERT_TRUE(waitUntil([&] { return shown(*app, T("Rename Server")); }, 60s));
    ASSERT_NO_FATAL_FAILURE(checkSizes("rename-server", T("Rename Server")));
    ASSERT_NO_FATAL_FAILURE(closeWithEscape(T("Rename Server")));
    ASSERT_TRUE(app->focusMainWindow());
    ASSERT_TRUE(chooseFromMenuOf("HostHeader", serverName, T("Reconnect/Repair…")));
    ASSERT_TRUE(waitUntil([&] { return shown(*app, T("Cancel")); }, 60s));
    ASSERT_NO_FATAL_FAILURE(checkSizes("repair-server", T("Cancel")));
    ASSERT_NO_FATAL_FAILURE(closeWithEscape(T("Cancel")));

    // The wizard that adds a server: its first page, then its server page with a long
    // destination typed in.
    ASSERT_TRUE(app->focusMainWindow());
    ASSERT_TRUE(clickNamed(*app, T("Add Server…")));
    ASSERT_TRUE(waitUntil([&] { return shown(*app, T("Continue")); }, 60s));
    ASSERT_NO_FATAL_FAILURE(checkSizes("wizard-about", T("Continue")));
    ASSERT_TRUE(keysToWindowOf(T("Continue"), {"Return"}));
    ASSERT_TRUE(waitUntil([&] { return shown(*app, T("Check Connection")); }, 60s));
    ASSERT_TRUE(
        app->xdotool({"type", "--delay", "10",
                      QStringLiteral("ci@") + QStringLiteral("stagingserver").repeated(23)}));
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto button = app->widget(T("Check Connection"));
            return button && button->value("enabled").toBool();
        },
        60s));
    ASSERT_NO_FATAL_FAILURE(checkSizes("wizard-server", T("Check Connection")));
    // Its checks, which end where the server does not answer: the long destination in the title
    // and the check states beside it.
    const QString wizard = sheetWith(T("Check Connection"));
    ASSERT_TRUE(app->xdotool({"windowfocus", "--sync", wizard}) && app->xdotool({"key", "Return"}));
    ASSERT_TRUE(waitUntil([&] { return widgetIn(*app, wizard, T("Retry")).has_value(); }, 120s))
        << app->log().toStdString();
    ASSERT_NO_FATAL_FAILURE(checkSizes("wizard-checks", T("Retry")));
    ASSERT_NO_FATAL_FAILURE(closeWithEscape(T("Retry")));

    // The Servers pane of the settings with the saved server's row and its failure.
    sheetsOnly = false;
    ASSERT_TRUE(app->focusMainWindow());
    ASSERT_TRUE(app->xdotool({"key", "ctrl+shift+comma"}));
    ASSERT_TRUE(waitUntil([&] { return shown(*app, T("Servers Settings")); }, 60s));
    ASSERT_TRUE(waitUntil([&] { return shown(*app, T("Remove %1…").arg(serverName)); }, 60s));
    checkAcrossASwitch("settings-servers-long");
    ASSERT_TRUE(keysToWindowOf(T("Settings Tabs"), {"ctrl+w"}));
    ASSERT_TRUE(waitUntil([&] { return !shown(*app, T("Settings Tabs")); }, 60s));
}

INSTANTIATE_TEST_SUITE_P(Desktops, ReadabilityUi,
                         ::testing::Values(Run{false, "en"}, Run{true, "de"}), runName);
