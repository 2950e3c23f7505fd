// Every window of the real app walked with Tab and Shift+Tab through X keys, as a keyboard user
// goes through it: the walk comes round to where it started without getting stuck, reaches every
// control that takes the keyboard, lands only on controls on screen, goes down each column as it
// is drawn (never back up within one, but once round from the last control to the first), and
// Shift+Tab walks the same round backwards. A window with a terminal is walked up to it from both
// sides, since the terminal keeps Tab for its program.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRect>

#include <functional>

#include "Connection/DaemonCalls.hpp"
#include "DiffTestSupport.hpp"
#include "Platform/DefaultsFile.hpp"
#include "SshServer.hpp"
#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

constexpr int kRowGap = 8;

struct Stop {
    QString id;
    QString name;
    QString className;
    QRect rect;
    bool shown = false;

    static Stop of(const QJsonObject& json) {
        return {json.value("id").toString(), json.value("name").toString(),
                json.value("class").toString(),
                QRect(json.value("x").toInt(), json.value("y").toInt(), json.value("width").toInt(),
                      json.value("height").toInt()),
                json.value("shown").toBool()};
    }
    std::string label() const { return (name.isEmpty() ? className : name).toStdString(); }
};

// The controls in the order met, as one line of a failure message.
std::string sequence(const QList<Stop>& stops) {
    std::string out;
    for (const Stop& stop : stops)
        out += (out.empty() ? "" : " → ") + stop.label();
    return out;
}

class TabOrderUi : public UiTest {
  protected:
    struct Window {
        QString title;
        QList<Stop> stops;  // by id
        std::optional<Stop> focus;
    };

    // The active window's focus and the controls Tab should reach in it, as laid out now.
    std::optional<Window> read(App& app) {
        const QJsonObject answer = app.ask({{"cmd", "tabStops"}});
        if (!answer.value("ok").toBool())
            return std::nullopt;
        Window window;
        window.title = answer.value("window").toObject().value("title").toString();
        for (const auto& stop : answer.value("stops").toArray())
            window.stops << Stop::of(stop.toObject());
        if (answer.contains("focus"))
            window.focus = Stop::of(answer.value("focus").toObject());
        return window;
    }

    // Presses `key` until a control comes round again; the round, from the first control met
    // twice. Adds a failure where the focus stays put or lands on a control not on screen.
    QList<Stop> walk(App& app, const char* key, int limit) {
        QList<Stop> met;
        std::optional<Window> now = read(app);
        QString previous = now && now->focus ? now->focus->id : QString();
        for (int i = 0; i < limit; ++i) {
            if (!app.xdotool({"key", key})) {
                ADD_FAILURE() << "xdotool failed";
                return {};
            }
            const bool moved = waitUntil(
                [&] {
                    now = read(app);
                    return now && now->focus && now->focus->id != previous;
                },
                10s);
            if (!moved) {
                ADD_FAILURE() << key << " stays on "
                              << (now && now->focus ? now->focus->label() : "nothing") << " after "
                              << sequence(met);
                return {};
            }
            const Stop& stop = *now->focus;
            EXPECT_TRUE(stop.shown)
                << key << " lands on " << stop.label() << ", which is not on screen";
            for (qsizetype k = 0; k < met.size(); ++k)
                if (met[k].id == stop.id)
                    return met.mid(k);
            met << stop;
            previous = stop.id;
        }
        ADD_FAILURE() << key << " never comes round in " << limit << " presses: " << sequence(met);
        return {};
    }

    // How often a window is walked before a control there before and after counts as one Tab
    // never reaches.
    static constexpr int kWalks = 3;

    // The labels of the controls laid out both `before` and `after` a walk that never got
    // `reached`.
    static QStringList unreached(const QList<Stop>& before, const QList<Stop>& after,
                                 const QSet<QString>& reached) {
        QSet<QString> stillThere;
        for (const Stop& stop : after)
            stillThere.insert(stop.id);
        QStringList missing;
        for (const Stop& stop : before)
            if (stillThere.contains(stop.id) && !reached.contains(stop.id))
                missing << QString::fromStdString(stop.label());
        return missing;
    }

    // The steps of `round` (read as a cycle) that go back up within one column of the layout.
    static int upwardSteps(const QHash<QString, Stop>& laidOut, const QList<Stop>& round,
                           QStringList& jumps) {
        int backwards = 0;
        for (qsizetype i = 0; i < round.size(); ++i) {
            const Stop& from = round[i];
            const Stop& to = round[(i + 1) % round.size()];
            if (!laidOut.contains(from.id) || !laidOut.contains(to.id))
                continue;
            const QRect a = laidOut[from.id].rect;
            const QRect b = laidOut[to.id].rect;
            // In one column: overlapping across, or side by side in one row (a gap of a few
            // pixels); a sidebar and the content beside it are further apart.
            const bool sameColumn =
                a.left() < b.right() + kRowGap && b.left() < a.right() + kRowGap;
            if (sameColumn && b.bottom() <= a.top()) {
                ++backwards;
                jumps << QString::fromStdString(from.label() + " → " + to.label());
            }
        }
        return backwards;
    }

    // Walks the active window both ways and checks the rounds against the controls laid out. A
    // control may be disabled for a moment while the window works (Refresh while it checks for
    // changes): what counts is every control there before and after, reached one way or the
    // other on one of a few walks, and the two ways agreeing on the controls both met.
    void checkWindow(App& app, const QString& what) {
        SCOPED_TRACE(what.toStdString());
        std::optional<Window> before;
        ASSERT_TRUE(waitUntil([&] { return (before = read(app)).has_value(); }))
            << "no active window";
        if (before->stops.size() < 2)
            return;  // one control: Tab has nowhere else to go
        const int limit = int(before->stops.size()) * 2 + 4;
        // A control disabled just while the walk passed it is reached on a later walk; one that
        // Tab cannot reach is missed on every walk.
        QList<Stop> round, back;
        QSet<QString> reached;
        QStringList missing;
        for (int attempt = 0; attempt < kWalks; ++attempt) {
            round = walk(app, "Tab", limit);
            ASSERT_FALSE(round.isEmpty());
            back = walk(app, "shift+Tab", limit);
            ASSERT_FALSE(back.isEmpty());
            const std::optional<Window> after = read(app);
            ASSERT_TRUE(after.has_value());
            for (const Stop& stop : round + back)
                reached.insert(stop.id);
            missing = unreached(before->stops, after->stops, reached);
            if (missing.isEmpty())
                break;
        }

        // The layout before the walk scrolled anything: where each control is drawn.
        QHash<QString, Stop> laidOut;
        for (const Stop& stop : before->stops)
            laidOut.insert(stop.id, stop);
        EXPECT_TRUE(missing.isEmpty()) << "Tab never reaches " << missing.join(", ").toStdString()
                                       << "; the round: " << sequence(round);
        QStringList jumps;
        const int backwards = upwardSteps(laidOut, round, jumps);
        EXPECT_LE(backwards, 1) << "Tab goes back up: " << jumps.join("; ").toStdString()
                                << "; the round: " << sequence(round);

        // Shift+Tab: the same round, backwards, on the controls both ways met.
        QSet<QString> forwardIds, backwardIds;
        for (const Stop& stop : round)
            forwardIds.insert(stop.id);
        for (const Stop& stop : back)
            backwardIds.insert(stop.id);
        QStringList forward, backward;
        for (const Stop& stop : round)
            if (backwardIds.contains(stop.id))
                forward << stop.id;
        for (const Stop& stop : back)
            if (forwardIds.contains(stop.id))
                backward.prepend(stop.id);
        // The same cycle read from another start is the same round.
        bool same = forward.size() == backward.size() && !forward.isEmpty();
        if (same) {
            const qsizetype shift = backward.indexOf(forward.first());
            for (qsizetype i = 0; same && i < forward.size(); ++i)
                same = shift >= 0 && backward[(i + shift) % backward.size()] == forward[i];
        }
        EXPECT_TRUE(same) << "Tab: " << sequence(round) << "\nShift+Tab: " << sequence(back);
    }

    // Presses `key` from where the focus is until a terminal has it (a terminal keeps Tab for its
    // program); the controls met on the way, the terminal last.
    QList<Stop> walkToTerminal(App& app, const char* key, int limit) {
        QList<Stop> met;
        std::optional<Window> now = read(app);
        QString previous = now && now->focus ? now->focus->id : QString();
        for (int i = 0; i < limit; ++i) {
            if (!app.xdotool({"key", key})) {
                ADD_FAILURE() << "xdotool failed";
                return {};
            }
            if (!waitUntil(
                    [&] {
                        now = read(app);
                        return now && now->focus && now->focus->id != previous;
                    },
                    10s)) {
                ADD_FAILURE() << key << " stays on "
                              << (now && now->focus ? now->focus->label() : "nothing") << " after "
                              << sequence(met);
                return {};
            }
            const Stop& stop = *now->focus;
            EXPECT_TRUE(stop.shown)
                << key << " lands on " << stop.label() << ", which is not on screen";
            met << stop;
            if (stop.className == QStringLiteral("PivraTerminalView"))
                return met;
            previous = stop.id;
        }
        ADD_FAILURE() << key << " never reaches the terminal in " << limit
                      << " presses: " << sequence(met);
        return {};
    }

    QString activeTitle(App& app) {
        const auto window = read(app);
        return window ? window->title : QString();
    }
    static bool shown(App& app, const QString& name) {
        const auto widget = app.widget(name);
        return widget && widget->value("visible").toBool();
    }
};

}  // namespace

TEST_F(TabOrderUi, TabWalksEveryWindowInTheOrderItIsDrawn) {
    App app(daemon, x);
    ASSERT_TRUE(app.start()) << app.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return shown(app, QString::fromUtf8("Add Server…")); }, 60s))
        << app.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());
    checkWindow(app, "the main window at first launch");

    // The settings window, each of its panes.
    ASSERT_TRUE(app.xdotool({"key", "ctrl+shift+comma"}));
    ASSERT_TRUE(waitUntil([&] { return shown(app, QStringLiteral("General Settings")); }, 60s));
    const QStringList panes{
        "General Settings", "Terminal Settings", "Keyboard Settings",   "Agents Settings",
        "Languages",        "Servers Settings",  "Background Settings", "Command Line Settings"};
    for (const QString& pane : panes) {
        ASSERT_TRUE(waitUntil([&] { return shown(app, pane); }, 30s)) << pane.toStdString();
        checkWindow(app, pane);
        ASSERT_TRUE(app.xdotool({"key", "ctrl+Tab"}));
        ASSERT_TRUE(waitUntil([&] { return !shown(app, pane); }, 30s)) << pane.toStdString();
    }
    ASSERT_TRUE(app.xdotool({"key", "ctrl+w"}));
    ASSERT_TRUE(waitUntil([&] { return !shown(app, QStringLiteral("General Settings")); }, 30s));

    // The sheet that starts a session.
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(app.xdotool({"key", "ctrl+shift+n"}));
    ASSERT_TRUE(waitUntil([&] { return activeTitle(app) == "New Session"; }, 30s));
    checkWindow(app, "the new session sheet");
    ASSERT_TRUE(app.xdotool({"key", "Escape"}));
    ASSERT_TRUE(waitUntil([&] { return activeTitle(app) != "New Session"; }, 30s));

    // The server wizard, its first two pages.
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(clickNamed(app, QString::fromUtf8("Add Server…")));
    ASSERT_TRUE(waitUntil([&] { return activeTitle(app) == "Add Server"; }, 30s));
    ASSERT_TRUE(waitUntil([&] { return shown(app, QStringLiteral("Continue")); }, 30s));
    checkWindow(app, "the server wizard's first page");
    ASSERT_TRUE(clickNamed(app, QStringLiteral("Continue")));
    ASSERT_TRUE(waitUntil([&] { return shown(app, QStringLiteral("Check Connection")); }, 30s));
    checkWindow(app, "the server wizard's server page");
}

TEST_F(TabOrderUi, TabWalksTheChangesWindowInTheOrderItIsDrawn) {
    // A session in a repository with a changed file.
    const QString id = shellIn(
        QStringLiteral("review"),
        changedRepository("one\ntwo\nthree\nfour\nfive\n", "one\ntwo\n3\nfour\nfive\nsix\n"));
    ASSERT_FALSE(id.isEmpty());

    App app(daemon, x);
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + id}))
        << app.log().toStdString();
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto button = app.widget(QStringLiteral("Show Changes"));
            return button && button->value("enabled").toBool();
        },
        60s))
        << app.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(app.xdotool({"key", "ctrl+alt+shift+d"}));
    ASSERT_TRUE(waitUntil([&] { return shown(app, "Overview"); }, 60s)) << app.log().toStdString();
    ASSERT_TRUE(waitUntil([&] {
        const auto window = read(app);
        return window && window->focus && window->stops.size() > 1;
    }));
    checkWindow(app, "the Changes window's overview");

    // The file's page: the list down to the changed file.
    std::optional<Window> now;
    for (int tabs = 0; tabs < 20; ++tabs) {
        now = read(app);
        if (now && now->focus && now->focus->name == "Changed Files")
            break;
        ASSERT_TRUE(app.xdotool({"key", "Tab"}));
        const QString before = now && now->focus ? now->focus->id : QString();
        waitUntil(
            [&] {
                const auto after = read(app);
                return after && after->focus && after->focus->id != before;
            },
            5s);
    }
    ASSERT_TRUE(now && now->focus && now->focus->name == "Changed Files");
    ASSERT_TRUE(app.xdotool({"key", "Down"}));
    ASSERT_TRUE(waitUntil([&] { return shown(app, "File Page"); }, 60s));
    ASSERT_TRUE(waitUntil([&] { return shown(app, "Changes of notes.txt"); }, 60s));
    checkWindow(app, "the Changes window's file page");
}

TEST_F(TabOrderUi, TabWalksTheTaskAndFinishSheetsInTheOrderTheyAreDrawn) {
    // A session in a repository, from which a task starts.
    const QString repo = QDir(daemon.root()).filePath(QStringLiteral("shop"));
    ASSERT_TRUE(QDir().mkpath(repo));
    ASSERT_TRUE(difftest::writeFile(repo + "/notes.txt", "one\ntwo\n"));
    ASSERT_TRUE(difftest::git(repo, {"init", "-q", "-b", "main"}) &&
                difftest::git(repo, {"add", "."}) &&
                difftest::git(repo, {"commit", "-q", "-m", "first"}));
    CreateSessionParams params;
    params.name = QStringLiteral("shop");
    params.cwd = repo;
    params.command = QStringLiteral("/bin/sh");
    params.cols = 100;
    params.rows = 30;
    auto created = request<SessionInfo>(QStringLiteral("session.create"), params);
    ASSERT_TRUE(created);

    App app(daemon, x);
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + created.value().id}))
        << app.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return shown(app, QStringLiteral("Session Header")); }, 60s))
        << app.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());

    // The task sheet: the new session sheet in the repository, with its task box ticked.
    ASSERT_TRUE(app.xdotool({"key", "ctrl+shift+n"}));
    ASSERT_TRUE(waitUntil([&] { return activeTitle(app) == "New Session"; }, 30s));
    ASSERT_TRUE(app.xdotool({"key", "ctrl+a"}));
    ASSERT_TRUE(app.xdotool({"type", "--delay", "20", repo}));
    ASSERT_TRUE(waitUntil([&] {
        const auto field = app.widget(QStringLiteral("Directory"));
        return field && field->value("text").toString() == repo;
    }));
    ASSERT_TRUE(waitUntil([&] { return shown(app, QStringLiteral("Start a task")); }, 30s));
    ASSERT_TRUE(clickNamed(app, QStringLiteral("Start a task")));
    ASSERT_TRUE(waitUntil([&] { return activeTitle(app) == "New Task"; }, 30s));
    ASSERT_TRUE(waitUntil([&] { return shown(app, QStringLiteral("Start Task")); }, 30s));
    checkWindow(app, "the task sheet");

    ASSERT_TRUE(app.xdotool({"key", "Escape"}));
    ASSERT_TRUE(waitUntil([&] { return activeTitle(app) != "New Task"; }, 30s));

    // A task of the repository; the finish sheet opens from its row in the sidebar.
    params.name = QStringLiteral("polish");
    params.worktree = WorktreeRequest{QStringLiteral("polish"), std::nullopt};
    ASSERT_TRUE(request<SessionInfo>(QStringLiteral("session.create"), params));
    std::optional<QJsonObject> finish;
    ASSERT_TRUE(waitUntil(
        [&] {
            finish = widgetStarting(app, QStringLiteral("Finish "));
            return finish.has_value();
        },
        60s))
        << app.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(clickOn(app, *finish));
    ASSERT_TRUE(waitUntil([&] { return activeTitle(app).startsWith("Finish "); }, 30s))
        << activeTitle(app).toStdString();
    checkWindow(app, "the finish sheet");
}

TEST_F(TabOrderUi, TabWalksTheServerWizardsLaterPagesInTheOrderTheyAreDrawn) {
    linktest::TestDaemon remote;
    ASSERT_TRUE(remote.start()) << remote.log().toStdString();
    linktest::SshServer server;
    QMap<QString, QString> remoteEnvironment;
    remoteEnvironment.insert("PIVRA_SOCKET", remote.socketPath());
    remoteEnvironment.insert("XDG_RUNTIME_DIR", remote.environment().value("XDG_RUNTIME_DIR"));
    START_SSH_SERVER_OR_SKIP(server, remoteEnvironment);

    App app(daemon, x);
    app.setEnvironment("PATH", server.folder() + ":" + app.environment("PATH"));
    ASSERT_TRUE(app.start()) << app.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return shown(app, QString::fromUtf8("Add Server…")); }, 60s))
        << app.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(clickNamed(app, QString::fromUtf8("Add Server…")));
    ASSERT_TRUE(waitUntil([&] { return activeTitle(app) == "Add Server"; }, 30s));
    ASSERT_TRUE(waitUntil([&] { return shown(app, QStringLiteral("Continue")); }, 30s));
    ASSERT_TRUE(app.xdotool({"key", "Return"}));
    ASSERT_TRUE(waitUntil([&] { return shown(app, QStringLiteral("Check Connection")); }, 30s));
    ASSERT_TRUE(app.xdotool({"type", "--delay", "20", linktest::SshServer::alias()}));
    const auto enabled = [&](const QString& name) {
        const auto widget = app.widget(name);
        return widget && widget->value("enabled").toBool();
    };
    ASSERT_TRUE(waitUntil([&] { return enabled(QStringLiteral("Check Connection")); }));
    ASSERT_TRUE(app.xdotool({"key", "Return"}));

    // The server's unknown key, the missing daemon, and the ready server: each page walked.
    ASSERT_TRUE(waitUntil([&] { return enabled(QStringLiteral("Trust and Continue")); }, 60s))
        << app.log().toStdString() << server.log().toStdString();
    checkWindow(app, "the server wizard's host key page");
    ASSERT_TRUE(clickNamed(app, QStringLiteral("Trust and Continue")));
    ASSERT_TRUE(waitUntil([&] { return enabled(QStringLiteral("Install and Continue")); }, 60s))
        << app.log().toStdString();
    checkWindow(app, "the server wizard's install page");
    ASSERT_TRUE(clickNamed(app, QStringLiteral("Install and Continue")));
    ASSERT_TRUE(waitUntil([&] { return enabled(QString::fromUtf8("Start a Session…")); }, 120s))
        << app.log().toStdString() << server.log().toStdString();
    checkWindow(app, "the server wizard's ready page");
}

// The wizard's page where its check stops, for each way a check can fail short of the server's
// key or its background service: a server that refuses the connection, one that refuses this
// computer's login, and one whose connection ends for a reason of its own; each with its technical
// details closed and open. The test's own ssh, first on the app's PATH, answers by destination.
TEST_F(TabOrderUi, TabWalksTheServerWizardsPagesOfAFailedCheckInTheOrderTheyAreDrawn) {
    const QString bin = QDir(daemon.root()).filePath(QStringLiteral("fake-ssh"));
    ASSERT_TRUE(writeSsh(bin,
                         "#!/bin/sh\n"
                         "case \"$*\" in\n"
                         "*refused.example*) echo 'ssh: connect to host refused.example port 22: "
                         "Connection refused' >&2 ;;\n"
                         "*locked.example*) echo 'dev@locked.example: Permission denied "
                         "(publickey).' >&2 ;;\n"
                         "*) echo 'kex_exchange_identification: Connection closed by remote "
                         "host' >&2 ;;\n"
                         "esac\n"
                         "exit 255\n"));
    App app(daemon, x);
    app.setEnvironment("PATH", bin + ":" + app.environment("PATH"));
    ASSERT_TRUE(app.start()) << app.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return shown(app, QString::fromUtf8("Add Server…")); }, 60s))
        << app.log().toStdString();

    // Whether the active window offers a control of this name to Tab (the main window may show
    // one of the same name in a banner).
    const auto offers = [&](const QString& name) {
        const auto window = read(app);
        if (!window)
            return false;
        for (const Stop& stop : window->stops)
            if (stop.name == name)
                return true;
        return false;
    };
    struct Case {
        const char* destination;
        const char* what;
        const char* fix;  // a control only the page of this failure shows
    };
    const Case cases[] = {
        {"dev@refused.example", "a server that refuses the connection", "Retry"},
        {"dev@locked.example", "a server that refuses the login", "Copy Command"},
        {"dev@odd.example", "a connection that ends otherwise", "Retry"},
    };
    for (const Case& failure : cases) {
        SCOPED_TRACE(failure.what);
        ASSERT_TRUE(app.focusMainWindow());
        ASSERT_TRUE(clickNamed(app, QString::fromUtf8("Add Server…")));
        ASSERT_TRUE(waitUntil([&] { return activeTitle(app) == "Add Server"; }, 30s));
        ASSERT_TRUE(waitUntil([&] { return offers(QStringLiteral("Continue")); }, 30s));
        ASSERT_TRUE(app.xdotool({"key", "Return"}));
        ASSERT_TRUE(waitUntil([&] { return shown(app, QStringLiteral("Check Connection")); }, 30s));
        ASSERT_TRUE(app.xdotool({"type", "--delay", "20", failure.destination}));
        ASSERT_TRUE(waitUntil([&] { return offers(QStringLiteral("Check Connection")); }));
        ASSERT_TRUE(app.xdotool({"key", "Return"}));
        ASSERT_TRUE(waitUntil(
            [&] {
                return offers(QStringLiteral("Retry")) &&
                       offers(QStringLiteral("Technical Details")) &&
                       offers(QString::fromUtf8(failure.fix));
            },
            120s))
            << app.log().toStdString();
        checkWindow(app, QStringLiteral("the server wizard's page of ") + failure.what);
        ASSERT_TRUE(clickNamed(app, QStringLiteral("Technical Details")));
        ASSERT_TRUE(waitUntil([&] { return offers(QStringLiteral("Copy Details")); }, 30s));
        checkWindow(app, QStringLiteral("the server wizard's page of ") + failure.what +
                             QStringLiteral(", its details open"));
        ASSERT_TRUE(app.xdotool({"key", "Escape"}));
        ASSERT_TRUE(waitUntil([&] { return activeTitle(app) != "Add Server"; }, 30s));
    }
}

// The main window with a session and its changes panel open: its terminal keeps Tab, so the walk
// goes from the sidebar forwards to the terminal and backwards to it; the two ways together reach
// every control, meet only at the terminal, and go round in the order drawn.
TEST_F(TabOrderUi, TabWalksTheMainWindowWithASessionAroundItsTerminal) {
    const QString id =
        shellIn(QStringLiteral("shop"), changedRepository("one\ntwo\nthree\n", "one\n2\nthree\n"));
    ASSERT_FALSE(id.isEmpty());

    App app(daemon, x);
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + id}))
        << app.log().toStdString();
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto button = app.widget(QStringLiteral("Show Changes"));
            return button && button->value("enabled").toBool();
        },
        60s))
        << app.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(app.xdotool({"key", "ctrl+shift+d"}));
    ASSERT_TRUE(waitUntil([&] { return shown(app, QStringLiteral("Open in Window")); }, 60s));
    ASSERT_TRUE(waitUntil([&] { return shown(app, QStringLiteral("Changes of notes.txt")); }, 60s));

    // From the sidebar (F6), forwards to the terminal; F6 back, and backwards to it.
    const auto inSidebar = [&] {
        for (const auto& name : app.ask({{"cmd", "focus"}}).value("inside").toArray())
            if (name.toString() == QStringLiteral("Sidebar"))
                return true;
        return false;
    };
    ASSERT_TRUE(app.xdotool({"key", "F6"}));
    ASSERT_TRUE(waitUntil(inSidebar));
    std::optional<Window> before;
    ASSERT_TRUE(waitUntil([&] { return (before = read(app)) && before->focus.has_value(); }));
    const Stop start = *before->focus;
    const int limit = int(before->stops.size()) * 2 + 4;
    const auto backToStart = [&] {
        return app.xdotool({"key", "F6"}) && waitUntil([&] {
                   const auto now = read(app);
                   return now && now->focus && now->focus->id == start.id;
               });
    };
    // The round: the start, forwards to the terminal, then the backward way read the other way.
    // Refresh is disabled while the panel checks for changes, so a walk may pass it by; the
    // window is walked again until every control has been reached.
    QList<Stop> forward, backward, round;
    QSet<QString> reached;
    QStringList missing;
    for (int attempt = 0; attempt < kWalks; ++attempt) {
        if (attempt > 0) {
            ASSERT_TRUE(backToStart()) << "F6 goes back where the walk started";
        }
        forward = walkToTerminal(app, "Tab", limit);
        ASSERT_FALSE(forward.isEmpty());
        ASSERT_TRUE(backToStart()) << "F6 goes back where the walk started";
        backward = walkToTerminal(app, "shift+Tab", limit);
        ASSERT_FALSE(backward.isEmpty());
        const std::optional<Window> after = read(app);
        ASSERT_TRUE(after.has_value());
        round = {start};
        round += forward;
        for (qsizetype i = backward.size() - 2; i >= 0; --i)
            round << backward[i];
        for (const Stop& stop : round)
            reached.insert(stop.id);
        missing = unreached(before->stops, after->stops, reached);
        if (missing.isEmpty())
            break;
    }
    QHash<QString, Stop> laidOut;
    for (const Stop& stop : before->stops)
        laidOut.insert(stop.id, stop);
    QSet<QString> forwardIds;
    EXPECT_TRUE(missing.isEmpty()) << "Tab never reaches " << missing.join(", ").toStdString()
                                   << "; the round: " << sequence(round);
    for (const Stop& stop : forward.mid(0, forward.size() - 1))
        forwardIds.insert(stop.id);
    QStringList twice;
    for (const Stop& stop : backward.mid(0, backward.size() - 1))
        if (forwardIds.contains(stop.id) || stop.id == start.id)
            twice << QString::fromStdString(stop.label());
    EXPECT_TRUE(twice.isEmpty()) << "Tab and Shift+Tab disagree on "
                                 << twice.join(", ").toStdString() << "\nTab: " << sequence(forward)
                                 << "\nShift+Tab: " << sequence(backward);
    QStringList jumps;
    EXPECT_LE(upwardSteps(laidOut, round, jumps), 1)
        << "Tab goes back up: " << jumps.join("; ").toStdString()
        << "; the round: " << sequence(round);

    // The host's diagnostics, from the header's More menu ("Run Doctor").
    ASSERT_TRUE(clickNamed(app, QStringLiteral("More")));
    ASSERT_TRUE(waitUntil([&] {
        for (const auto& window : app.ask({{"cmd", "windows"}}).value("windows").toArray())
            if (window.toObject().value("class").toString() == QStringLiteral("QMenu"))
                return true;
        return false;
    }));
    ASSERT_TRUE(app.xdotool({"key", "d"}));
    ASSERT_TRUE(waitUntil([&] { return activeTitle(app).startsWith("Doctor"); }, 30s))
        << activeTitle(app).toStdString();
    ASSERT_TRUE(waitUntil([&] { return shown(app, QStringLiteral("Copy Report")); }, 60s));
    checkWindow(app, "the diagnostics");
}

TEST_F(TabOrderUi, TabWalksTheHostKeySheetOfAServerInTheOrderItIsDrawn) {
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
    ASSERT_TRUE(waitUntil([&] { return shown(app, QString::fromUtf8("Trust Server…")); }, 60s))
        << app.log().toStdString() << server.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(clickNamed(app, QString::fromUtf8("Trust Server…")));
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto trust = app.widget(QStringLiteral("Trust and Connect"));
            return trust && trust->value("enabled").toBool();
        },
        60s))
        << app.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return activeTitle(app) == "Trust Build box"; }, 30s))
        << activeTitle(app).toStdString();
    checkWindow(app, "the host key sheet");
}
