// The real app on a private X server with a real shell, heard through AT-SPI as a screen reader
// hears it: once the terminal's screen is full, a command typed through X is heard as what it
// added (the typed character, the command's new lines and the next prompt), never as the screen
// read again, and a reader that applies the changes it heard to the text it read holds the text
// the terminal then reports.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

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
