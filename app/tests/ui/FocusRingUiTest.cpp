// Where the keyboard is must show, light and dark: the real app under a real X server, moved by
// xdotool keys alone, photographed through its test probe. The mark of the keyboard's place (the
// sidebar's row, the usage popover's Refresh as it opens) stands out at least 3:1 from what it
// surrounds, measured in the picture.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QJsonArray>

#include <algorithm>
#include <optional>

#include "ContrastTestSupport.hpp"
#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

// The colour most of these pixels have.
QColor mostCommon(const QImage& image, const QList<QPoint>& pixels) {
    QHash<QRgb, int> tally;
    for (const QPoint& at : pixels)
        if (image.rect().contains(at))
            ++tally[image.pixel(at) | 0xff000000u];
    QRgb best = 0;
    int most = 0;
    for (auto it = tally.cbegin(); it != tally.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return QColor(best);
}

// What a mark stands out from: what its widget shows inside it (a row's own background), or what
// lies around it (the window behind a flat button).
enum class Around { Inside, Outside };

// How a mark drawn along the edge of `area` stands out from what it surrounds: for each of the
// four sides, the colour most of its pixels have (one or two pixels in, the rounded corners left
// out) against the colour most pixels have inside or just outside; the weakest side counts, since
// a mark must go all around.
double markContrast(const QImage& image, const QRect& area, Around around) {
    QList<QPoint> behind;
    if (around == Around::Inside) {
        for (int y = area.top() + 4; y <= area.bottom() - 4; ++y)
            for (int x = area.left() + 4; x <= area.right() - 4; ++x)
                behind << QPoint(x, y);
    } else {
        for (int x = area.left(); x <= area.right(); ++x)
            behind << QPoint(x, area.top() - 2) << QPoint(x, area.bottom() + 2);
        for (int y = area.top(); y <= area.bottom(); ++y)
            behind << QPoint(area.left() - 2, y) << QPoint(area.right() + 2, y);
    }
    const QColor surrounded = mostCommon(image, behind);
    double weakest = 21;
    for (int side = 0; side < 4; ++side) {
        double best = 1;
        for (int inset = 0; inset < 2; ++inset) {
            const QRect edge = area.adjusted(inset, inset, -inset, -inset);
            QList<QPoint> line;
            if (side < 2) {
                const int y = side == 0 ? edge.top() : edge.bottom();
                for (int x = edge.left() + 5; x <= edge.right() - 5; ++x)
                    line << QPoint(x, y);
            } else {
                const int x = side == 2 ? edge.left() : edge.right();
                for (int y = edge.top() + 5; y <= edge.bottom() - 5; ++y)
                    line << QPoint(x, y);
            }
            best = std::max(best, apptest::contrast(mostCommon(image, line), surrounded));
        }
        weakest = std::min(weakest, best);
    }
    return weakest;
}

// The picture of the window of `widget` as it is now, and where `widget` lies in it.
std::optional<std::pair<QImage, QRect>> photograph(App& app, const QJsonObject& widget,
                                                   const QString& name) {
    const QString path = QDir(artifactsFolder()).filePath(name + QStringLiteral(".png"));
    const QJsonObject shot = app.ask(
        {{"cmd", "screenshot"}, {"window", widget.value("window").toString()}, {"path", path}});
    if (!shot.value("ok").toBool())
        return std::nullopt;
    const QRect area(widget.value("x").toInt() - shot.value("x").toInt(),
                     widget.value("y").toInt() - shot.value("y").toInt(),
                     widget.value("width").toInt(), widget.value("height").toInt());
    return std::pair{QImage(path), area};
}

bool writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

class FocusRingUi : public UiTest {
  protected:
    // The widget (by address) that the main window's label whose text starts with `text` lies in,
    // or empty.
    static QString holderOf(App& app, const QString& text) {
        const QString window = app.ask({{"cmd", "window"}}).value("window").toString();
        const QJsonObject texts = app.ask({{"cmd", "texts"}, {"window", window}});
        for (const auto& value : texts.value("texts").toArray()) {
            const QJsonObject label = value.toObject();
            if (label.value("text").toString().startsWith(text))
                return label.value("ancestors").toArray().at(0).toString();
        }
        return {};
    }
    // The accessible name of the main window's keyboard focus (or of what it lies in).
    static QString focused(App& app) {
        const QJsonArray inside = app.ask({{"cmd", "focus"}}).value("inside").toArray();
        return inside.isEmpty() ? QString() : inside.at(0).toString();
    }
};

}  // namespace

// The sidebar's keyboard row: on a host's header, which cannot be selected, and on the selected
// session's row, which it reaches with Down.
TEST_F(FocusRingUi, TheSidebarsKeyboardRowIsRingedInLightAndDark) {
    const QString alpha = createShell(QStringLiteral("alpha"));
    ASSERT_FALSE(alpha.isEmpty());
    App app(daemon, x);
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + alpha}))
        << app.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(waitUntil([&] { return focused(app) == "Agent Terminal"; }, 60s))
        << app.log().toStdString();
    // From the terminal to the sidebar, then to its first row, the host's header.
    ASSERT_TRUE(app.xdotool({"key", "F6"}));
    ASSERT_TRUE(waitUntil(
        [&] {
            return app.ask({{"cmd", "focus"}}).value("class").toString() == "SidebarList";
        },
        30s));
    ASSERT_TRUE(app.xdotool({"key", "Home"}));

    struct Case {
        const char* name;
        const char* rowClass;  // the row the keyboard is on
        const char* key;       // what brings it there from the header
    };
    const Case cases[] = {
        {"on a row that is not the selected one", "HostHeader", nullptr},
        {"on the selected row", "SessionRow", "Down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.key) {
            ASSERT_TRUE(app.xdotool({"key", c.key}));
        }
        // Each step switches the appearance.
        const bool wasDark = app.ask({{"cmd", "windows"}}).value("dark").toBool();
        for (const bool dark : {!wasDark, wasDark}) {
            SCOPED_TRACE(dark ? "dark" : "light");
            // The rows are made again in the new colours: the keyboard's row is ringed once they
            // are (the ring is not the old row's, about to go). The session's row says what runs
            // in it, "Shell · <folder>".
            const QString before = holderOf(app, QStringLiteral("Shell · "));
            ASSERT_FALSE(before.isEmpty());
            ASSERT_TRUE(app.ask({{"cmd", "appearance"}, {"dark", dark}}).value("ok").toBool());
            ASSERT_TRUE(waitUntil(
                [&] {
                    const QString now = holderOf(app, QStringLiteral("Shell · "));
                    return !now.isEmpty() && now != before;
                },
                30s));
            double contrast = 1;
            // Laid out and painted soon; the deadline is for a busy machine.
            waitUntil(
                [&] {
                    const QList<QJsonObject> rows = shownOfClass(app, c.rowClass);
                    if (rows.size() != 1)
                        return false;
                    const auto shot =
                        photograph(app, rows.first(),
                                   QStringLiteral("focus-sidebar-%1-%2")
                                       .arg(QLatin1String(c.rowClass), dark ? "dark" : "light"));
                    contrast = shot ? markContrast(shot->first, shot->second, Around::Inside) : 1;
                    return contrast >= 3;
                },
                10s);
            EXPECT_GE(contrast, 3.0);
        }
    }
}

// The usage popover opened from the keyboard shows where its focus starts: on Refresh.
TEST_F(FocusRingUi, TheUsagePopoversRefreshIsRingedWhenItOpensByKeyboard) {
    App app(daemon, x);
    const qint64 resets = QDateTime::currentSecsSinceEpoch() + 2 * 3600;
    ASSERT_TRUE(writeFile(
        app.home() + "/.codex/sessions/2025/09/10/rollout.jsonl",
        R"({"timestamp":"2025-09-10T11:00:00.000Z","type":"event_msg","payload":{"type":"token_count",)"
        R"("rate_limits":{"primary":{"used_percent":42.0,"window_minutes":300,"resets_at":)" +
            QByteArray::number(resets) +
            R"(},"secondary":{"used_percent":9.0,"window_minutes":10080}}}})"
            "\n"));
    ASSERT_TRUE(app.start()) << app.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(waitUntil([&] { return app.widget("Usage Details").has_value(); }, 60s))
        << app.log().toStdString();
    // To the sidebar, then Tab by Tab to the usage block's info button.
    ASSERT_TRUE(app.xdotool({"key", "F6"}));
    ASSERT_TRUE(waitUntil([&] { return focused(app) == "Sidebar"; }, 30s));
    for (int tabs = 0; tabs < 10 && focused(app) != "Usage Details"; ++tabs) {
        const QString before = focused(app);
        ASSERT_TRUE(app.xdotool({"key", "Tab"}));
        waitUntil([&] { return focused(app) != before; }, 5s);
    }
    ASSERT_EQ(focused(app), "Usage Details");
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        ASSERT_TRUE(app.ask({{"cmd", "appearance"}, {"dark", dark}}).value("ok").toBool());
        ASSERT_TRUE(app.xdotool({"key", "space"}));
        std::optional<QJsonObject> refresh;
        ASSERT_TRUE(waitUntil(
            [&] {
                refresh = app.widget("Refresh");
                return refresh && refresh->value("focused").toBool();
            },
            30s));
        double contrast = 1;
        waitUntil(
            [&] {
                const auto shot = photograph(
                    app, *refresh,
                    QStringLiteral("focus-usage-refresh-%1").arg(dark ? "dark" : "light"));
                contrast = shot ? markContrast(shot->first, shot->second, Around::Outside) : 1;
                return contrast >= 3;
            },
            10s);
        EXPECT_GE(contrast, 3.0);
        ASSERT_TRUE(app.xdotool({"key", "Escape"}));
        ASSERT_TRUE(waitUntil([&] { return !app.widget("Refresh"); }, 30s));
        ASSERT_TRUE(waitUntil([&] { return focused(app) == "Usage Details"; }, 30s));
    }
}
