// The real app on a private X server with a real shell, heard through AT-SPI as a screen reader
// hears it: once the terminal's screen is full, a command typed through X is heard as what it
// added (the typed character, the command's new lines and the next prompt), never as the screen
// read again, and a reader that applies the changes it heard to the text it read holds the text
// the terminal then reports. Selecting a session with a long history, selecting it again and
// attaching again after the connection was lost tell a reader at most the screen that appears,
// never the history above it, and what is typed after each is heard as it comes.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <csignal>

#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

class TerminalAnnouncementUi : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (const auto missing = ScreenReader::missingTools())
            GTEST_SKIP() << missing->toStdString();
        ASSERT_TRUE(reader.start());
    }

    // The terminal's text as the screen reader reads it now, or none.
    std::optional<QString> readTerminal(const App& app) {
        for (const QJsonObject& node : accessibleNodes(reader.tree(app)))
            if (node.value("role").toString() == "terminal" && node.contains("text"))
                return node.value("text").toString();
        return std::nullopt;
    }

    // The terminal's text changes heard so far, in order.
    QList<QJsonObject> changesHeard() {
        QList<QJsonObject> heard;
        for (const QJsonObject& event : reader.events())
            if (event.value("type").toString().startsWith("object:text-changed:") &&
                event.value("role").toString() == "terminal")
                heard << event;
        return heard;
    }

    // Whether the main window's keyboard focus is in the session's terminal.
    bool focusIsInTerminal(App& app) {
        return app.ask({{"cmd", "focus"}}).value("inside").toArray().contains("Agent Terminal");
    }

    ScreenReader reader;
};

QString describe(const QList<QJsonObject>& events) {
    QJsonArray list;
    for (const QJsonObject& event : events)
        list << event;
    return QString::fromUtf8(QJsonDocument(list).toJson());
}

// `text` with the changes applied in order; none when a change does not fit the text (a removal
// of what is not there).
std::optional<QString> applied(QString text, const QList<QJsonObject>& changes) {
    for (const QJsonObject& change : changes) {
        const int offset = change.value("detail1").toInt();
        const int length = change.value("detail2").toInt();
        const QString data = change.value("data").toString();
        if (offset < 0 || offset > text.size())
            return std::nullopt;
        if (change.value("type").toString() == "object:text-changed:insert") {
            text.insert(offset, data);
        } else {
            if (text.mid(offset, length) != data)
                return std::nullopt;
            text.remove(offset, length);
        }
    }
    return text;
}

}  // namespace

TEST_F(TerminalAnnouncementUi, ACommandOnAFullScreenIsHeardAsItsNewLinesOnly) {
    const QString id = createShell(QStringLiteral("full"));
    ASSERT_FALSE(id.isEmpty());
    App app(daemon, x);
    reader.prepare(app);
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + id}))
        << app.log().toStdString();
    QJsonObject read;
    const auto shows = [&](const QString& end) {
        return waitUntil(
            [&] {
                read = app.ask({{"cmd", "accessible"}, {"name", "Agent Terminal"}});
                // The last text (the rows below the cursor may still be empty), with the caret
                // after it.
                QString text = read.value("text").toString();
                while (text.endsWith(QLatin1Char('\n')))
                    text.chop(1);
                return text.endsWith(end) && read.value("caret").toInt() == text.size();
            },
            60s);
    };
    ASSERT_TRUE(shows(QStringLiteral("full$ ")))
        << QJsonDocument(read).toJson().toStdString() << app.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(waitUntil([&] {
        return app.ask({{"cmd", "focus"}}).value("inside").toArray().contains("Agent Terminal");
    }));
    // Far more lines than the screen has rows: from now on every new line scrolls it.
    ASSERT_TRUE(app.xdotool({"type", "--delay", "20", "seq -f row%g 80"}));
    ASSERT_TRUE(app.xdotool({"key", "Return"}));
    ASSERT_TRUE(shows(QStringLiteral("\nrow80\nfull$ ")))
        << QJsonDocument(read).toJson().toStdString();

    // The shell waits now; the reader listens and reads the text it starts from.
    ASSERT_TRUE(waitUntil([&] { return !reader.tree(app).isEmpty(); }, 60s));
    ASSERT_TRUE(reader.listen(app));
    std::optional<QString> before;
    ASSERT_TRUE(waitUntil([&] { return (before = readTerminal(app)).has_value(); }, 60s));
    ASSERT_TRUE(before->endsWith(QStringLiteral("\nrow80\nfull$ "))) << before->toStdString();

    ASSERT_TRUE(app.xdotool({"type", "x"}));
    ASSERT_TRUE(app.xdotool({"key", "Return"}));
    ASSERT_TRUE(shows(QStringLiteral(" not found\nfull$ ")))
        << QJsonDocument(read).toJson().toStdString();

    // What the reader heard, applied to what it read, is what it reads now.
    std::optional<QString> now;
    std::optional<QString> heard;
    EXPECT_TRUE(waitUntil(
        [&] {
            heard = applied(*before, changesHeard());
            now = readTerminal(app);
            return heard && now && *heard == *now;
        },
        60s))
        << "heard:\n"
        << heard.value_or("(a change that does not fit)").toStdString() << "\nnow:\n"
        << now.value_or("(none)").toStdString() << "\n"
        << describe(changesHeard()).toStdString();
    // It heard the typed character, the shell's complaint and the new prompt, and none of the
    // rows it had read before again.
    QString inserted;
    for (const QJsonObject& change : changesHeard()) {
        SCOPED_TRACE(QJsonDocument(change).toJson().toStdString());
        EXPECT_FALSE(change.value("data").toString().contains(QStringLiteral("row")));
        if (change.value("type").toString() == "object:text-changed:insert")
            inserted += change.value("data").toString();
        else
            EXPECT_LE(change.value("detail2").toInt(), 1);
    }
    EXPECT_TRUE(inserted.startsWith(QStringLiteral("x\n"))) << inserted.toStdString();
    EXPECT_TRUE(inserted.endsWith(QStringLiteral(" not found\nfull$ "))) << inserted.toStdString();
}

namespace {

// A session whose history is far longer than the terminal's screen.
struct LongHistory {
    const char* name;
    bool loginShell;  // the user's shell as a login shell, as a new session without a command runs
};

void PrintTo(const LongHistory& row, std::ostream* out) {
    *out << row.name;
}

class TerminalAttachAnnouncementUi : public TerminalAnnouncementUi,
                                     public ::testing::WithParamInterface<LongHistory> {
  protected:
    QString createLongSession() {
        if (!GetParam().loginShell)
            return createShell(QStringLiteral("longsh"));
        CreateSessionParams params;
        params.name = QStringLiteral("longsh");
        params.cwd = daemon.root();
        params.cols = 80;
        params.rows = 24;
        auto created = request<SessionInfo>(QStringLiteral("session.create"), params);
        EXPECT_TRUE(created.ok()) << (created ? "" : created.error().description().toStdString());
        return created ? created.value().id : QString();
    }

    bool write(const QString& id, const QByteArray& bytes) {
        return sendDaemon(*connection, QStringLiteral("session.write"),
                          WriteParams{id, QString::fromLatin1(bytes.toBase64())})
            .ok();
    }

    // The text changes of the terminal heard so far that are larger than its screen can show.
    QList<QJsonObject> largerThanTheScreen(App& app) {
        const auto grid = app.terminal(QStringLiteral("Agent Terminal"));
        const int screenful =
            grid ? grid->value("rows").toInt() * (grid->value("cols").toInt() + 1) : 24 * 81;
        QList<QJsonObject> large;
        for (const QJsonObject& change : changesHeard())
            if (change.value("detail2").toInt() > screenful ||
                change.value("data").toString().size() > screenful)
                large << change;
        return large;
    }
};

// What is left of an event to show in a failure: its kind, where and how long, and the start of
// its text.
QString summary(const QList<QJsonObject>& events) {
    QStringList lines;
    for (const QJsonObject& event : events)
        lines << QStringLiteral("%1 at %2, %3 characters: %4")
                     .arg(event.value("type").toString())
                     .arg(event.value("detail1").toInt())
                     .arg(event.value("detail2").toInt())
                     .arg(event.value("data").toString().left(80));
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

TEST_P(TerminalAttachAnnouncementUi, ALongHistoryIsNeverReadOutOnAttach) {
    // Characters of output the terminal holds: twenty screens and more.
    constexpr qsizetype kLongHistory = 40000;
    const QString longId = createLongSession();
    const QString otherId = createShell(QStringLiteral("other"));
    ASSERT_FALSE(longId.isEmpty());
    ASSERT_FALSE(otherId.isEmpty());

    App app(daemon, x);
    reader.prepare(app);
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + longId}))
        << app.log().toStdString();
    QJsonObject read;
    // The terminal shown has `end` (after a history at least this long).
    const auto shows = [&](const QString& end, qsizetype history = 0) {
        return waitUntil(
            [&] {
                read = app.ask({{"cmd", "accessible"}, {"name", "Agent Terminal"}});
                const QString text = read.value("text").toString();
                return text.size() >= history && text.contains(end);
            },
            120s);
    };
    // The history, as the terminal shows it while it comes, once the shell has prompted.
    ASSERT_TRUE(waitUntil(
        [&] {
            read = app.ask({{"cmd", "accessible"}, {"name", "Agent Terminal"}});
            return !read.value("text").toString().trimmed().isEmpty();
        },
        120s))
        << app.log().toStdString();
    ASSERT_TRUE(write(longId, "seq -f \"history line %g of a long scrollback\" 1 20000\r"));
    const QString last = QStringLiteral("history line 20000 of a long scrollback\n");
    ASSERT_TRUE(shows(last, kLongHistory))
        << read.value("text").toString().size() << " characters, ending\n"
        << read.value("text").toString().right(400).toStdString();
    // Selecting the session again brings back as much of it as the daemon keeps (a login shell's
    // output; only the screen of another program).
    const qsizetype history = GetParam().loginShell ? kLongHistory : 0;

    // The shell waits now; the reader listens from here on.
    ASSERT_TRUE(waitUntil([&] { return !reader.tree(app).isEmpty(); }, 60s));
    ASSERT_TRUE(reader.listen(app));
    ASSERT_TRUE(app.focusMainWindow());

    // Typed into the long session through X: it lands there and a reader hears it as it comes,
    // which also tells that every change before it was heard.
    int typed = 0;
    const auto typeAndHear = [&](const char* step) {
        SCOPED_TRACE(step);
        ++typed;
        const QString command = QStringLiteral("echo mark-%1-$((6*7))").arg(typed);
        const QString output = QStringLiteral("mark-%1-42").arg(typed);
        ASSERT_TRUE(waitUntil([&] { return focusIsInTerminal(app); }, 60s));
        ASSERT_TRUE(app.xdotool({"type", "--delay", "20", command}));
        ASSERT_TRUE(app.xdotool({"key", "Return"}));
        EXPECT_TRUE(waitUntil([&] { return screen(longId).contains(output); }, 60s))
            << "the keys went elsewhere: " << screen(longId).toStdString();
        EXPECT_TRUE(waitUntil(
            [&] {
                for (const QJsonObject& change : changesHeard())
                    if (change.value("type").toString() == "object:text-changed:insert" &&
                        change.value("data").toString().contains(output))
                        return true;
                return false;
            },
            60s))
            << summary(changesHeard()).toStdString();
        const QList<QJsonObject> large = largerThanTheScreen(app);
        EXPECT_TRUE(large.isEmpty()) << summary(large).toStdString();
    };
    const auto select = [&](const char* name) {
        std::optional<QJsonObject> row;
        return waitUntil([&] { return (row = widgetStarting(app, name)).has_value(); }, 60s) &&
               clickOn(app, *row);
    };

    // Selected from another session.
    ASSERT_TRUE(select("other, "));
    ASSERT_TRUE(shows(QStringLiteral("other$ ")));
    ASSERT_TRUE(select("longsh, "));
    ASSERT_TRUE(shows(last, history))
        << read.value("text").toString().size() << " characters, ending\n"
        << read.value("text").toString().right(400).toStdString();
    typeAndHear("selected");

    // Selected again after the other one.
    ASSERT_TRUE(select("other, "));
    ASSERT_TRUE(shows(QStringLiteral("other$ ")));
    ASSERT_TRUE(select("longsh, "));
    ASSERT_TRUE(shows(QStringLiteral("mark-1-42"), history));
    typeAndHear("selected again");

    // Attached again: the app's link to the daemon ends, and output it did not see comes with the
    // snapshot of the next attach.
    const auto bridge = bridgeOf(app);
    ASSERT_TRUE(bridge.has_value());
    ASSERT_EQ(::kill(pid_t(*bridge), SIGKILL), 0);
    ASSERT_TRUE(write(longId, "echo away-$((2*3))\r"));
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto now = bridgeOf(app);
            return now && *now != *bridge;
        },
        60s));
    ASSERT_TRUE(shows(QStringLiteral("\naway-6\n"), history));
    typeAndHear("attached again");
}

INSTANTIATE_TEST_SUITE_P(Shells, TerminalAttachAnnouncementUi,
                         ::testing::Values(LongHistory{"LoginShell", true},
                                           LongHistory{"PlainShell", false}),
                         [](const ::testing::TestParamInfo<LongHistory>& row) {
                             return std::string(row.param.name);
                         });
