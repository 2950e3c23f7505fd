// The real app on a private X server with a real daemon: what a screen reader reads of the
// session terminal is a terminal with the shell's text, the caret at its prompt, and what is
// typed through X and echoed.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QJsonDocument>

#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

class AccessibilityUi : public UiTest {};

}  // namespace

TEST_F(AccessibilityUi, AScreenReaderReadsTheTerminalsTextAndCaret) {
    const QString id = createShell(QStringLiteral("reader"));
    ASSERT_FALSE(id.isEmpty());
    App app(daemon, x);
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + id}))
        << app.log().toStdString();
    QJsonObject read;
    const auto readTerminal = [&] {
        read = app.ask({{"cmd", "accessible"}, {"name", "Terminal"}});
        return read.value("ok").toBool();
    };
    // The prompt is the last text, and the caret stands right after it.
    ASSERT_TRUE(waitUntil(
        [&] {
            if (!readTerminal())
                return false;
            const QString text = read.value("text").toString();
            const int prompt = int(text.indexOf(QStringLiteral("reader$ ")));
            return prompt >= 0 && read.value("caret").toInt() == prompt + 8;
        },
        60s))
        << QJsonDocument(read).toJson().toStdString() << app.log().toStdString();
    EXPECT_EQ(read.value("role").toInt(), int(QAccessible::Terminal));

    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(app.xdotool({"type", "--delay", "20", "echo read-$((6*7))"}));
    ASSERT_TRUE(app.xdotool({"key", "Return"}));
    EXPECT_TRUE(waitUntil(
        [&] {
            if (!readTerminal())
                return false;
            const QString text = read.value("text").toString();
            // The command's output on its own line, then a new prompt with the caret after it.
            const int output = int(text.indexOf(QStringLiteral("\nread-42\n")));
            const int prompt = int(text.lastIndexOf(QStringLiteral("reader$ ")));
            return output >= 0 && prompt > output && read.value("caret").toInt() == prompt + 8;
        },
        60s))
        << QJsonDocument(read).toJson().toStdString();
}
