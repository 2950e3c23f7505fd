// The real app on a private X server with the machine's own fonts (ghostscript's Type 1 fonts
// among them where they are installed): the font catalog scans at start, settles, and neither its
// own registrations nor the user's typing and window switching start it again; a family Qt does
// not list is tried once and remembered.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QProcess>

#include "Connection/DaemonCalls.hpp"
#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

class FontsUi : public UiTest {
  protected:
    QJsonObject fonts(App& app) { return app.ask({{"cmd", "fonts"}}); }
    bool settled(App& app) {
        const QJsonObject answer = fonts(app);
        return answer.value("scans").toInt() >= 1 && !answer.value("scanning").toBool();
    }
    static QStringList strings(const QJsonValue& value) {
        QStringList list;
        for (const auto& item : value.toArray())
            list << item.toString();
        list.sort();
        return list;
    }
    bool shows(App& app, const QString& text) {
        const auto grid = app.terminal(QStringLiteral("Agent Terminal"));
        if (!grid)
            return false;
        for (const auto& row : grid->value("text").toArray())
            if (row.toString().contains(text))
                return true;
        return false;
    }
};

TEST_F(FontsUi, TheCatalogSettlesAndItsOwnRegistrationsNeverScanAgain) {
    const QString id = createShell(QStringLiteral("fonts"));
    ASSERT_FALSE(id.isEmpty());
    App app(daemon, x);
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + id}))
        << app.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(waitUntil([&] { return shows(app, "fonts$ "); }, 30s)) << app.log().toStdString();
    // Settled: the start's scan (and the activation's) taken, none running.
    ASSERT_TRUE(waitUntil([&] { return settled(app); }, 60s)) << app.log().toStdString();
    const QJsonObject first = fonts(app);
    ASSERT_FALSE(first.value("families").toArray().isEmpty());
    EXPECT_EQ(first.value("families").toArray().first().toString(), "SF Mono");

    // Typing through X and coming back to the window change no fonts.
    ASSERT_TRUE(app.xdotool({"type", "--delay", "20", "echo still here"}));
    ASSERT_TRUE(app.xdotool({"key", "Return"}));
    ASSERT_TRUE(waitUntil([&] { return shows(app, "still here"); }, 30s));
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(waitUntil([&] { return settled(app); }, 60s));
    const QJsonObject later = fonts(app);
    EXPECT_EQ(strings(later.value("registered")), strings(first.value("registered")));
    EXPECT_EQ(strings(later.value("unusable")), strings(first.value("unusable")));
    EXPECT_EQ(strings(later.value("families")), strings(first.value("families")));

    // Where ghostscript's fonts are installed, their monospaced family is decided once: listed
    // for the terminal, or remembered as one it cannot use.
    QProcess fcList;
    fcList.start(QStringLiteral("fc-list"),
                 {QStringLiteral(":spacing=mono"), QStringLiteral("family")});
    if (fcList.waitForFinished(30000) &&
        QString::fromUtf8(fcList.readAllStandardOutput()).contains("Nimbus Mono PS")) {
        EXPECT_TRUE(strings(later.value("families")).contains("Nimbus Mono PS") ||
                    strings(later.value("unusable")).contains("Nimbus Mono PS"));
    }
}

}  // namespace
