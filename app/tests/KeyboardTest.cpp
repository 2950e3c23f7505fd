#include "Platform/Keyboard.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QWidget>

#include <vector>

#include "KeyTestSupport.hpp"
#include "LinkTestSupport.hpp"
#include "Model/Shortcuts/KeyCombo.hpp"

namespace {

using linktest::waitUntil;
using namespace std::chrono_literals;

// The real thing: the app's keyboard reading key presses that an X server delivers through Qt's
// X11 platform. The test program runs offscreen, so it runs this part of itself again as a
// child on a private Xvfb (below).
constexpr char kChildVariable[] = "PIVRA_KEYBOARD_X11_CHILD";

TEST(KeyboardTest, ReadsRealKeyPressesOfAnXServer) {
    keytest::XvfbServer server;
    ASSERT_TRUE(server.start()) << server.failure().toStdString();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), server.display());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=KeyboardUnderX11.*")});
    ASSERT_TRUE(child.waitForFinished(180000)) << child.readAll().toStdString();
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.toStdString();
    EXPECT_FALSE(output.contains("SKIPPED")) << output.toStdString();
}

// A window that reads every key press as the terminal view will.
class KeyReader : public QWidget {
  public:
    explicit KeyReader(const Keyboard& keyboard) : m_keyboard(keyboard) {
        setFocusPolicy(Qt::StrongFocus);
    }

    struct Press {
        std::optional<KeyCombo> combo;
        Keyboard::AltKeys alt;
    };
    std::vector<Press> presses;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (const auto combo = KeyCombo::fromEvent(*event, &m_keyboard)) {
            presses.push_back({combo, m_keyboard.altKeys(*event)});
        }
    }

  private:
    const Keyboard& m_keyboard;
};

bool run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Presses keys with xdotool (by keycode, through the XTEST extension) and waits for their
// combinations to arrive.
std::optional<KeyReader::Press> press(KeyReader& reader, const QStringList& xdotool) {
    reader.presses.clear();
    if (!run(QStringLiteral("xdotool"), xdotool)) {
        ADD_FAILURE() << "xdotool " << xdotool.join(u' ').toStdString();
        return std::nullopt;
    }
    if (!waitUntil([&] { return !reader.presses.empty(); }, 30s)) {
        ADD_FAILURE() << "no key press arrived for xdotool " << xdotool.join(u' ').toStdString();
        return std::nullopt;
    }
    return reader.presses.front();
}

TEST(KeyboardUnderX11, ReadsTheServersLayoutAndFollowsItsChanges) {
    if (qEnvironmentVariableIsEmpty(kChildVariable)) {
        GTEST_SKIP() << "runs inside KeyboardTest.ReadsRealKeyPressesOfAnXServer";
    }
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ASSERT_TRUE(run(QStringLiteral("setxkbmap"), {QStringLiteral("us")}));
    const std::unique_ptr<Keyboard> keyboard = Keyboard::forApplication();
    ASSERT_TRUE(keyboard->readsX11());
    QSignalSpy changed(keyboard.get(), &Keyboard::layoutChanged);

    KeyReader reader(*keyboard);
    reader.resize(200, 100);
    reader.show();
    reader.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusObject() == &reader; }, 30s));

    // us: Ctrl+Shift+1 types "!", the key is 1; Shift+Tab arrives as Backtab.
    auto pressed = press(
        reader, {"keydown", "37", "keydown", "50", "key", "10", "keyup", "50", "keyup", "37"});
    ASSERT_TRUE(pressed);
    EXPECT_EQ(pressed->combo, KeyCombo::character("1", KeyCombo::command | KeyCombo::shift));
    pressed = press(reader, {"keydown", "50", "key", "23", "keyup", "50"});
    ASSERT_TRUE(pressed);
    EXPECT_EQ(pressed->combo, KeyCombo::special(KeyCombo::SpecialKey::tab, KeyCombo::shift));

    // The right Alt key (Alt_R on us) is told from the left one.
    pressed = press(reader, {"keydown", "108", "key", "56", "keyup", "108"});
    ASSERT_TRUE(pressed);
    EXPECT_EQ(pressed->combo, KeyCombo::character("b", KeyCombo::option));
    EXPECT_TRUE(pressed->alt.right);
    EXPECT_FALSE(pressed->alt.left);

    // The user switches to AZERTY: the server announces it and the next key is read with it.
    ASSERT_TRUE(run(QStringLiteral("setxkbmap"), {QStringLiteral("fr")}));
    ASSERT_TRUE(waitUntil([&] { return changed.count() > 0; }, 30s));
    pressed = press(reader, {"keydown", "37", "key", "24", "keyup", "37"});
    ASSERT_TRUE(pressed);
    EXPECT_EQ(pressed->combo, KeyCombo::character("a", KeyCombo::command));
    pressed = press(reader, {"keydown", "37", "key", "10", "keyup", "37"});
    ASSERT_TRUE(pressed);
    EXPECT_EQ(pressed->combo, KeyCombo::character("1", KeyCombo::command));
}

}  // namespace
