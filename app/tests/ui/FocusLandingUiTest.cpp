// The real app on a private X server with a real daemon, driven by X keys: where the keyboard
// lands after commands that open a window or take away the control it was on, and what a screen
// reader hears there. The diagnostics open on a real control and their outcome is heard; turning
// a shortcut off or back to its default leaves the keys on that command, so the next Space records
// for it; the host-key sheet's keyboard is on the button drawn as the default, the one Return
// presses; Quit's keys work from the settings window as from the main window. Every Tab stop of
// the diagnostics is named and shows the keys; removing the session typed in gives the keys to the
// sidebar's row next to it, or, when it was the last, to the welcome's New Session….
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>

#include "Connection/DaemonCalls.hpp"
#include "ContrastTestSupport.hpp"
#include "Platform/DefaultsFile.hpp"
#include "SshServer.hpp"
#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

struct Focus {
    QString name;
    QString className;
    QString window;       // its title
    QString windowClass;  // its class
};

class FocusLandingUi : public UiTest {
  protected:
    // The keyboard focus of the active window, or none.
    static std::optional<Focus> focus(App& app) {
        const QJsonObject answer = app.ask({{"cmd", "tabStops"}});
        if (!answer.value("ok").toBool() || !answer.contains("focus"))
            return std::nullopt;
        const QJsonObject focus = answer.value("focus").toObject();
        const QJsonObject window = answer.value("window").toObject();
        return Focus{focus.value("name").toString(), focus.value("class").toString(),
                     window.value("title").toString(), window.value("class").toString()};
    }
    static QString describe(const std::optional<Focus>& focus) {
        return focus ? focus->name + " (" + focus->className + ") in " + focus->window + " (" +
                           focus->windowClass + ")"
                     : QStringLiteral("nothing");
    }
    static bool focusOn(App& app, const QString& name) {
        const auto now = focus(app);
        return now && now->name == name;
    }
    static bool shown(App& app, const QString& name) {
        const auto widget = app.widget(name);
        return widget && widget->value("visible").toBool();
    }
    static bool key(App& app, const QString& keys) {
        return app.xdotool(QStringList{"key", "--delay", "80"} + keys.split(QLatin1Char(' ')));
    }
    // Presses `step` until the control with this accessible name has the focus.
    static bool stepTo(App& app, const QString& name, const QString& step = QStringLiteral("Tab")) {
        for (int presses = 0; presses < 60; ++presses) {
            const auto before = focus(app);
            if (before && before->name == name)
                return true;
            if (!app.xdotool({"key", step}))
                return false;
            waitUntil(
                [&] {
                    const auto after = focus(app);
                    return after && (!before || after->name != before->name);
                },
                5s);
        }
        ADD_FAILURE() << step.toStdString() << " never reaches " << name.toStdString()
                      << "; the focus is on " << describe(focus(app)).toStdString();
        return false;
    }
    QStringList focusInside(App& app) {
        QStringList names;
        for (const auto& name : app.ask({{"cmd", "focus"}}).value("inside").toArray())
            names << name.toString();
        return names;
    }
    std::optional<SessionStatus> statusOf(const QString& id) {
        auto reply = request<QList<SessionInfo>>(QStringLiteral("session.list"), Empty{});
        if (reply)
            for (const SessionInfo& session : reply.value())
                if (session.id == id)
                    return session.status;
        return std::nullopt;
    }

    // How the session whose terminal has the keys is removed with Close Session: its program
    // ended, so it goes at once; or it still runs, so a confirmation asks first.
    enum class Removal { AtOnce, Confirmed };
    struct Way {
        const char* name;
        Removal removal;
    };
    static constexpr Way kWays[] = {
        {"its program ended: removed at once", Removal::AtOnce},
        {"it runs: removed through the confirmation", Removal::Confirmed},
    };

    // Starts `app` on the shell session `id` named `name` with the keys in its terminal; for a
    // removal at once its program ends first, the window staying active throughout.
    void openTypedIn(App& app, const QString& id, const QString& name, Removal removal) {
        ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + id}))
            << app.log().toStdString();
        ASSERT_TRUE(app.focusMainWindow());
        ASSERT_TRUE(waitUntil(
            [&] {
                return screen(id).contains(name + QLatin1Char('$')) &&
                       focusInside(app).contains(QStringLiteral("Agent Terminal"));
            },
            60s))
            << focusInside(app).join(", ").toStdString() << app.log().toStdString();
        if (removal == Removal::AtOnce) {
            ASSERT_TRUE(app.xdotool({"type", "--delay", "40", "exit\n"}));
            ASSERT_TRUE(waitUntil([&] { return statusOf(id) == SessionStatus::Exited; }, 60s));
        }
    }

    // Removes the session `id` with Close Session (and "Remove Session" in the confirmation), then
    // gives the main window back its activation, as a window manager does once a dialog closed.
    void removeTypedIn(App& app, const QString& id, Removal removal) {
        ASSERT_TRUE(key(app, "ctrl+shift+w"));
        if (removal == Removal::Confirmed) {
            ASSERT_TRUE(waitUntil([&] { return shown(app, QStringLiteral("Remove Session")); }))
                << describe(focus(app)).toStdString();
            ASSERT_TRUE(stepTo(app, QStringLiteral("Remove Session")));
            ASSERT_TRUE(key(app, "space"));
        }
        ASSERT_TRUE(waitUntil([&] { return !statusOf(id).has_value(); }, 60s));
        ASSERT_TRUE(app.focusMainWindow());
    }

    // The last thing a reader heard take the focus since event `from`.
    static QJsonObject lastFocusHeard(ScreenReader& reader, qsizetype from) {
        QJsonObject last;
        const QList<QJsonObject> all = reader.events();
        for (qsizetype i = from; i < all.size(); ++i) {
            const QString type = all[i].value("type").toString();
            if (type == "focus:" ||
                (type == "object:state-changed:focused" && all[i].value("detail1").toInt() == 1))
                last = all[i];
        }
        return last;
    }
    // The names of the showing list items a reader is told have the keyboard.
    static QStringList keyboardRows(const QJsonObject& tree) {
        QStringList names;
        for (const QJsonObject& node : accessibleNodes(tree)) {
            const QJsonArray states = node.value("states").toArray();
            if (node.value("role").toString() == "list item" && states.contains("focused") &&
                states.contains("showing"))
                names << node.value("name").toString();
        }
        return names;
    }
    // How the ring along the edges of `widget` stands out from its inside in the window's picture
    // now: the weakest of its four sides, 1 for none.
    static double ringContrast(App& app, const QJsonObject& widget, const QString& name) {
        const QString path = QDir(artifactsFolder()).filePath(name + QStringLiteral(".png"));
        const QJsonObject shot = app.ask(
            {{"cmd", "screenshot"}, {"window", widget.value("window").toString()}, {"path", path}});
        const QImage image(path);
        if (!shot.value("ok").toBool() || image.isNull())
            return 1;
        const QRect area(widget.value("x").toInt() - shot.value("x").toInt(),
                         widget.value("y").toInt() - shot.value("y").toInt(),
                         widget.value("width").toInt(), widget.value("height").toInt());
        if (area.width() < 12 || area.height() < 12)
            return 1;
        const QColor inside = apptest::mostCommon(image, area.adjusted(4, 4, -4, -4));
        const QRect sides[] = {
            {area.left(), area.top() + 5, 2, area.height() - 10},
            {area.right() - 1, area.top() + 5, 2, area.height() - 10},
            {area.left() + 5, area.top(), area.width() - 10, 2},
            {area.left() + 5, area.bottom() - 1, area.width() - 10, 2},
        };
        double weakest = 21;
        for (const QRect& side : sides)
            weakest =
                std::min(weakest, apptest::contrast(apptest::mostCommon(image, side), inside));
        return weakest;
    }
    // Chooses the item of the open pop-up menu whose text starts with `text`.
    static bool choose(App& app, const QString& text) {
        std::optional<QJsonObject> item;
        const bool found = waitUntil(
            [&] {
                for (const auto& value : app.ask({{"cmd", "menu"}}).value("items").toArray())
                    if (value.toObject().value("text").toString().startsWith(text))
                        item = value.toObject();
                return item.has_value();
            },
            30s);
        return found && clickOn(app, *item);
    }
};

}  // namespace

TEST_F(FocusLandingUi, TheDoctorOpensOnDoneAndItsOutcomeIsHeard) {
    if (const auto missing = ScreenReader::missingTools())
        GTEST_SKIP() << missing->toStdString();
    ScreenReader reader;
    ASSERT_TRUE(reader.start());
    App app(daemon, x);
    reader.prepare(app);
    ASSERT_TRUE(app.start()) << app.log().toStdString();
    std::optional<QJsonObject> header;
    ASSERT_TRUE(waitUntil(
        [&] {
            const QList<QJsonObject> headers = shownOfClass(app, QStringLiteral("HostHeader"));
            if (!headers.isEmpty())
                header = headers.last();
            return header.has_value();
        },
        60s))
        << app.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !reader.tree(app).isEmpty(); }, 60s));
    ASSERT_TRUE(reader.listen(app));
    ASSERT_TRUE(app.focusMainWindow());

    ASSERT_TRUE(clickOn(app, *header, "3"));
    ASSERT_TRUE(choose(app, QStringLiteral("Run Doctor")));
    ASSERT_TRUE(
        waitUntil([&] { return focus(app) && focus(app)->window.startsWith("Doctor"); }, 60s))
        << describe(focus(app)).toStdString();
    // The keyboard is on a real control as the sheet opens, and stays there when the checks are
    // in.
    EXPECT_TRUE(waitUntil([&] { return focusOn(app, QStringLiteral("Done")); }, 30s))
        << describe(focus(app)).toStdString();
    // A reader hears the outcome, which nothing else would tell it.
    static const QRegularExpression outcome(
        QStringLiteral("^(All checks passed|1 issue needs attention|\\d+ issues need attention)$"));
    EXPECT_TRUE(waitUntil(
        [&] {
            for (const QJsonObject& event : reader.events())
                if (event.value("type").toString() == "object:state-changed:showing" &&
                    event.value("detail1").toInt() == 1 &&
                    event.value("role").toString() == "notification" &&
                    outcome.match(event.value("name").toString()).hasMatch())
                    return true;
            return false;
        },
        60s));
    EXPECT_TRUE(focusOn(app, QStringLiteral("Done"))) << describe(focus(app)).toStdString();
    // Return presses it.
    ASSERT_TRUE(key(app, "Return"));
    EXPECT_TRUE(waitUntil([&] { return !shown(app, QStringLiteral("Copy Report")); }, 30s));
}

// Turn Off and Use Default go away once pressed: the keyboard stays on the same command, where
// the next Space and keys record for it, and the next command keeps its keys.
TEST_F(FocusLandingUi, APressedTurnOffOrUseDefaultLeavesTheKeysOnItsCommand) {
    App app(daemon, x);
    ASSERT_TRUE(app.start()) << app.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(waitUntil([&] { return shown(app, QString::fromUtf8("New Session…")); }, 60s))
        << app.log().toStdString();
    ASSERT_TRUE(key(app, "ctrl+shift+comma"));
    ASSERT_TRUE(waitUntil([&] { return shown(app, QStringLiteral("General Settings")); }, 60s));
    ASSERT_TRUE(waitUntil([&] { return focusOn(app, QStringLiteral("Settings Tabs")); }, 30s))
        << describe(focus(app)).toStdString();
    ASSERT_TRUE(key(app, "Right Right"));
    ASSERT_TRUE(waitUntil([&] { return shown(app, QStringLiteral("Keyboard Settings")); }, 60s));
    const auto next = widgetStarting(app, QStringLiteral("Delete Previous Word: "));
    ASSERT_TRUE(next.has_value());
    const QString nextKeys = next->value("name").toString();

    struct Row {
        const char* button;
        const char* recorded;  // xdotool's name of the keys recorded next
    };
    const Row rows[] = {
        {"Turn off the shortcut for New Line", "ctrl+alt+y"},
        {"Use the default keys for New Line", "ctrl+alt+u"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        ASSERT_TRUE(stepTo(app, QString::fromUtf8(row.button)));
        ASSERT_TRUE(key(app, "space"));
        ASSERT_TRUE(waitUntil([&] { return !focusOn(app, QString::fromUtf8(row.button)); }, 30s));
        EXPECT_TRUE(waitUntil(
            [&] {
                const auto now = focus(app);
                return now && now->name.startsWith(QStringLiteral("New Line: "));
            },
            30s))
            << describe(focus(app)).toStdString();
        // The next Space records for the same command.
        ASSERT_TRUE(key(app, "space"));
        ASSERT_TRUE(waitUntil([&] {
            const auto now = focus(app);
            return now && now->name.contains(QString::fromUtf8("Press keys…"));
        }));
        ASSERT_TRUE(key(app, QString::fromLatin1(row.recorded)));
        const QString letter = QString::fromLatin1(row.recorded).right(1).toUpper();
        EXPECT_TRUE(waitUntil(
            [&] {
                const auto now = focus(app);
                return now && now->name.startsWith(QStringLiteral("New Line: ")) &&
                       now->name.endsWith(letter);
            },
            30s))
            << describe(focus(app)).toStdString();
        EXPECT_TRUE(shown(app, nextKeys)) << "the next command keeps " << nextKeys.toStdString();
    }
}

// The sheet that asks to trust a server's key: once the key is shown, the keyboard is on the
// button drawn as the default, and Return trusts the key and connects.
TEST_F(FocusLandingUi, TheHostKeySheetsKeyboardIsOnTheButtonReturnPresses) {
    linktest::TestDaemon remote;
    ASSERT_TRUE(remote.start()) << remote.log().toStdString();
    linktest::SshServer server;
    QMap<QString, QString> remoteEnvironment;
    remoteEnvironment.insert("PIVRA_SOCKET", remote.socketPath());
    remoteEnvironment.insert("XDG_RUNTIME_DIR", remote.environment().value("XDG_RUNTIME_DIR"));
    START_SSH_SERVER_OR_SKIP(server, remoteEnvironment);

    // A server the app knows from before, whose key this computer has never trusted.
    const QString config = daemon.environment().value(QStringLiteral("XDG_CONFIG_HOME")) +
                           QStringLiteral("/dev.pivra.Pivra");
    ASSERT_TRUE(QDir().mkpath(config));
    QFile defaults(config + QStringLiteral("/defaults.json"));
    ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
    const QByteArray hosts =
        R"([{"id":"ssh:box","name":"Build box","kind":{"ssh":{"alias":"box"}}}])";
    ASSERT_TRUE(defaults.write(DefaultsFile::encode({{QStringLiteral("remoteHosts"), hosts}})) > 0);
    defaults.close();

    App app(daemon, x);
    app.setEnvironment("PATH", server.folder() + ":" + app.environment("PATH"));
    ASSERT_TRUE(app.start()) << app.log().toStdString();
    const QString trustServer = QString::fromUtf8("Trust Server…");
    ASSERT_TRUE(waitUntil([&] { return shown(app, trustServer); }, 60s))
        << app.log().toStdString() << server.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(clickNamed(app, trustServer));
    const QString trust = QStringLiteral("Trust and Connect");
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto button = app.widget(trust);
            return button && button->value("enabled").toBool();
        },
        60s))
        << app.log().toStdString();
    EXPECT_TRUE(waitUntil([&] { return focusOn(app, trust); }, 30s))
        << describe(focus(app)).toStdString();
    ASSERT_TRUE(key(app, "Return"));
    // Trusted and connected: the sheet is gone, and so is the header's trust button.
    EXPECT_TRUE(waitUntil([&] { return !shown(app, trust) && !shown(app, trustServer); }, 60s))
        << describe(focus(app)).toStdString() << app.log().toStdString();
}

// Quit's keys, from each window the app has without a sheet over it.
TEST_F(FocusLandingUi, QuitsKeysWorkFromEveryWindow) {
    struct Row {
        const char* window;   // its class
        const char* opening;  // the keys that bring it to the front, if any
    };
    const Row rows[] = {
        {"MainWindow", nullptr},
        {"SettingsWindow", "ctrl+shift+comma"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.window);
        App app(daemon, x);
        ASSERT_TRUE(app.start()) << app.log().toStdString();
        ASSERT_TRUE(app.focusMainWindow());
        ASSERT_TRUE(waitUntil([&] { return shown(app, QString::fromUtf8("New Session…")); }, 60s))
            << app.log().toStdString();
        if (row.opening) {
            ASSERT_TRUE(key(app, QString::fromLatin1(row.opening)));
        }
        ASSERT_TRUE(waitUntil(
            [&] {
                const auto now = focus(app);
                return now && now->windowClass == QString::fromLatin1(row.window);
            },
            60s))
            << describe(focus(app)).toStdString();
        ASSERT_TRUE(key(app, "ctrl+shift+q"));
        EXPECT_TRUE(waitUntil([&] { return app.processId() == 0; }, 60s))
            << "still running with " << describe(focus(app)).toStdString();
    }
}

// Every Tab stop of the diagnostics has a name and shows that it has the keys: no two stops of
// the round look the same.
TEST_F(FocusLandingUi, EveryTabStopOfTheDoctorIsNamedAndShowsTheKeys) {
    App app(daemon, x);
    ASSERT_TRUE(app.start()) << app.log().toStdString();
    std::optional<QJsonObject> header;
    ASSERT_TRUE(waitUntil(
        [&] {
            const QList<QJsonObject> headers = shownOfClass(app, QStringLiteral("HostHeader"));
            if (!headers.isEmpty())
                header = headers.last();
            return header.has_value();
        },
        60s))
        << app.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(clickOn(app, *header, "3"));
    ASSERT_TRUE(choose(app, QStringLiteral("Run Doctor")));
    // The checks are in: Copy Report takes a press, and nothing moves any more.
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto copy = app.widget(QStringLiteral("Copy Report"));
            return copy && copy->value("enabled").toBool() &&
                   !shown(app, QString::fromUtf8("Running checks…"));
        },
        60s));
    ASSERT_TRUE(waitUntil([&] { return focusOn(app, QStringLiteral("Done")); }, 30s))
        << describe(focus(app)).toStdString();

    struct Seen {
        Focus stop;
        QImage picture;
    };
    QList<Seen> round;
    for (int presses = 0; presses < 20; ++presses) {
        const auto now = focus(app);
        ASSERT_TRUE(now.has_value());
        if (!round.isEmpty() && now->name == round.first().stop.name &&
            now->className == round.first().stop.className)
            break;
        const QString path = app.screenshot(QStringLiteral("doctor-stop-%1").arg(presses));
        ASSERT_FALSE(path.isEmpty());
        round.append({*now, QImage(path)});
        ASSERT_TRUE(key(app, "Tab"));
        ASSERT_TRUE(waitUntil([&] {
            const auto after = focus(app);
            return after && (after->name != now->name || after->className != now->className);
        })) << "Tab stays on "
            << describe(now).toStdString();
    }
    ASSERT_GE(round.size(), 2);
    for (qsizetype i = 0; i < round.size(); ++i) {
        const Focus& stop = round[i].stop;
        EXPECT_FALSE(stop.name.isEmpty())
            << "a stop without a name: " << describe(stop).toStdString();
        for (qsizetype k = 0; k < i; ++k)
            EXPECT_NE(round[i].picture, round[k].picture)
                << describe(stop).toStdString() << " looks as "
                << describe(round[k].stop).toStdString();
    }
}

// Removing the session whose terminal has the keys while another stays: the keys go to what the
// window shows then, the sidebar's list, on the row next to the one that went, drawn with its
// ring at once; a reader hears that row, and the next arrow moves on from there.
TEST_F(FocusLandingUi, RemovingTheSessionTypedInGivesTheKeysToTheSidebar) {
    if (const auto missing = ScreenReader::missingTools())
        GTEST_SKIP() << missing->toStdString();
    int round = 0;
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        // Names of their own in each round: the sessions of a round before stay listed.
        const QString keepName = QStringLiteral("keep%1").arg(round);
        const QString goneName = QStringLiteral("gone%1").arg(round++);
        ASSERT_FALSE(createShell(keepName).isEmpty());
        const QString gone = createShell(goneName);
        ASSERT_FALSE(gone.isEmpty());
        ScreenReader reader;
        ASSERT_TRUE(reader.start());
        App app(daemon, x);
        reader.prepare(app);
        ASSERT_NO_FATAL_FAILURE(openTypedIn(app, gone, goneName, way.removal));
        ASSERT_TRUE(waitUntil([&] { return !reader.tree(app).isEmpty(); }, 60s));
        ASSERT_TRUE(reader.listen(app));
        const qsizetype before = reader.events().size();
        ASSERT_NO_FATAL_FAILURE(removeTypedIn(app, gone, way.removal));
        EXPECT_TRUE(waitUntil([&] { return focusInside(app).contains("Sidebar"); }, 30s))
            << focusInside(app).join(", ").toStdString();

        // Before any key: one row of the list is the keyboard's, a row still listed, and it is
        // ringed. A session row is named "<name>, <subtitle>, <status>, on <host>", and its
        // status may change meanwhile: the row is known by its first part.
        const auto firstPart = [](const QString& name) { return name.section(", ", 0, 0); };
        QString current;
        double contrast = 1;
        EXPECT_TRUE(waitUntil(
            [&] {
                const QStringList rows = keyboardRows(reader.tree(app));
                current = rows.size() == 1 ? rows.first() : QString();
                if (current.isEmpty() || firstPart(current) == goneName)
                    return false;
                const auto row = app.widget(current);
                contrast = row ? ringContrast(app, *row, QStringLiteral("removed-keys-row")) : 1;
                return contrast >= 3;
            },
            30s))
            << keyboardRows(reader.tree(app)).join(" | ").toStdString() << ": " << contrast;
        ASSERT_FALSE(current.isEmpty());
        // What a reader hears last as the focus is that row, not the terminal or the row that
        // went.
        EXPECT_TRUE(waitUntil(
            [&] {
                const QJsonObject heard = lastFocusHeard(reader, before);
                return heard.value("role").toString() == "list item" &&
                       firstPart(heard.value("name").toString()) == firstPart(current);
            },
            30s))
            << QJsonDocument(lastFocusHeard(reader, before)).toJson().toStdString();
        // The next arrow moves on from that row: a reader hears the row it moves to.
        const qsizetype arrived = reader.events().size();
        ASSERT_TRUE(key(app, "Down"));
        EXPECT_TRUE(waitUntil(
            [&] {
                const QList<QJsonObject> all = reader.events();
                for (qsizetype i = arrived; i < all.size(); ++i)
                    if (all[i].value("type").toString() == "focus:" &&
                        all[i].value("role").toString() == "list item")
                        return true;
                return false;
            },
            30s))
            << focusInside(app).join(", ").toStdString();
    }
}

// Removing the last session, whose terminal has the keys: the welcome shows, and its default
// button "New Session…" has the keys, which a reader hears; Return presses it.
TEST_F(FocusLandingUi, RemovingTheLastSessionGivesTheKeysToTheWelcomesNewSession) {
    if (const auto missing = ScreenReader::missingTools())
        GTEST_SKIP() << missing->toStdString();
    const QString newSession = QString::fromUtf8("New Session…");
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        const QString last = createShell(QStringLiteral("last"));
        ASSERT_FALSE(last.isEmpty());
        ScreenReader reader;
        ASSERT_TRUE(reader.start());
        App app(daemon, x);
        reader.prepare(app);
        ASSERT_NO_FATAL_FAILURE(openTypedIn(app, last, QStringLiteral("last"), way.removal));
        ASSERT_TRUE(waitUntil([&] { return !reader.tree(app).isEmpty(); }, 60s));
        ASSERT_TRUE(reader.listen(app));
        const qsizetype before = reader.events().size();
        ASSERT_NO_FATAL_FAILURE(removeTypedIn(app, last, way.removal));

        EXPECT_TRUE(waitUntil(
            [&] {
                const auto now = focus(app);
                return now && now->name == newSession && now->className == "QPushButton" &&
                       focusInside(app).contains(QStringLiteral("Welcome"));
            },
            30s))
            << describe(focus(app)).toStdString() << " in "
            << focusInside(app).join(", ").toStdString();
        EXPECT_TRUE(waitUntil(
            [&] {
                const QJsonObject heard = lastFocusHeard(reader, before);
                return heard.value("name").toString() == newSession &&
                       heard.value("role").toString() == "push button";
            },
            30s))
            << QJsonDocument(lastFocusHeard(reader, before)).toJson().toStdString();
        ASSERT_TRUE(key(app, "Return"));
        EXPECT_TRUE(waitUntil([&] { return shown(app, QStringLiteral("Directory")); }, 30s))
            << "Return opens the new-session sheet";
    }
}
// Quit's keys recorded for a shortcut that types a text: the settings ask whether Quit keeps them;
// taken, the notice shows, and pressed in a terminal they type the text and the app runs on.
TEST_F(FocusLandingUi, QuitsKeysTakenForAShortcutTypeItsText) {
    const QString id = createShell(QStringLiteral("shell"));
    ASSERT_FALSE(id.isEmpty());
    App app(daemon, x);
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + id}))
        << app.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(waitUntil([&] { return screen(id).contains("shell$"); }, 60s))
        << app.log().toStdString();
    ASSERT_TRUE(key(app, "ctrl+shift+comma"));
    ASSERT_TRUE(waitUntil([&] { return focusOn(app, QStringLiteral("Settings Tabs")); }, 60s))
        << describe(focus(app)).toStdString();
    ASSERT_TRUE(key(app, "Right Right"));
    ASSERT_TRUE(waitUntil([&] { return shown(app, QStringLiteral("Keyboard Settings")); }, 60s));
    // Backwards from the tabs: it is near the end.
    ASSERT_TRUE(stepTo(app, QStringLiteral("Add Shortcut"), QStringLiteral("shift+Tab")));
    ASSERT_TRUE(key(app, "space"));
    const QString keys = QStringLiteral("Custom shortcut: None");
    ASSERT_TRUE(waitUntil([&] { return shown(app, keys); }, 30s));
    ASSERT_TRUE(stepTo(app, QStringLiteral("Text to send"), QStringLiteral("shift+Tab")));
    ASSERT_TRUE(app.xdotool({"type", "--delay", "40", "echo took\\r"}));
    ASSERT_TRUE(stepTo(app, keys));
    ASSERT_TRUE(key(app, "space"));
    ASSERT_TRUE(waitUntil([&] {
        const auto now = focus(app);
        return now && now->name.contains(QString::fromUtf8("Press keys…"));
    }));
    ASSERT_TRUE(key(app, "ctrl+shift+q"));
    // Asked, not quit; Quit keeps them unless told otherwise.
    const QString take = QStringLiteral("Take the Keys");
    ASSERT_TRUE(waitUntil([&] { return shown(app, take); }, 30s)) << app.log().toStdString();
    EXPECT_TRUE(shown(app, QStringLiteral("Keep for Quit")));
    ASSERT_TRUE(stepTo(app, take));
    ASSERT_TRUE(key(app, "space"));
    EXPECT_TRUE(waitUntil([&] { return shown(app, QStringLiteral("Shortcut notice")); }, 30s));
    EXPECT_FALSE(app.screenshot(QStringLiteral("quit-keys-taken")).isEmpty());

    // Back in the main window (the settings stay open behind it).
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(waitUntil([&] { return focus(app) && focus(app)->windowClass == "MainWindow"; }));
    ASSERT_TRUE(key(app, "ctrl+shift+q"));
    EXPECT_TRUE(waitUntil([&] { return screen(id).contains("\ntook"); }, 30s))
        << screen(id).toStdString();
    EXPECT_NE(app.processId(), 0) << "the app quit";
}
