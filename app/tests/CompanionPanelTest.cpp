// The companion shell's panel with a real login shell in the real daemon: it shows the shell's
// terminal while the companion is shown, keeps it attached while hidden, and when the shell ends
// it removes the session, gives the focus back to the agent and disappears.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QToolButton>

#include "AppModelTestSupport.hpp"
#include "Design/Theme.hpp"
#include "TerminalTestSupport.hpp"
#include "Views/Companion/CompanionController.hpp"
#include "Views/Companion/CompanionPanel.hpp"
#include "Views/Companion/CompanionTerminal.hpp"
#include "Views/Terminal/PivraTerminalView.hpp"
#include "Views/Terminal/TerminalPane.hpp"

using namespace apptest;

namespace {

// The same daemon, agent and controller setup as the controller tests, plus an 800 by 400 window.
// The panel is parented to that window, so Qt deletes it with the window.
class CompanionPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(h.startDaemon()) << h.daemon.log().toStdString();
        h.recordRequests();
        h.build();
        ASSERT_TRUE(h.connectLocal());
        agent = h.create("agent", h.daemon.root());
        ASSERT_TRUE(agent);
        controller = std::make_unique<CompanionController>(
            h.model(), h.local(), *agent, [this](CompanionController::Action action) {
                action([this](LinkStatus status) {
                    failure = status ? std::nullopt
                                     : std::optional<QString>(status.error().description());
                    ++finished;
                });
            });
        QObject::connect(controller.get(), &CompanionController::agentFocusRequested,
                         [this] { ++agentFocus; });
        // The panel stays hidden when the window is shown, because no companion is shown yet.
        window.resize(800, 400);
        panel = new CompanionPanel(h.model(), *h.local(), *controller, &window);
        panel->resize(800, 400);
        window.show();
    }

    // Toggles, then waits until the panel is visible and also holds a terminal. Returns false on a
    // timeout so callers can assert on it.
    bool open() {
        controller->toggle();
        return waitUntil([&] { return panel->isVisible() && panel->terminal(); });
    }
    void type(const QString& id, const QByteArray& text) {
        auto connection = h.local()->requireConnection();
        ASSERT_TRUE(connection);
        ASSERT_TRUE(sendDaemon(*connection.value(), "session.write",
                               WriteParams{id, Wire::encodeBase64(text)}));
    }
    // The text on the companion's screen, all rows joined.
    std::string screenText() {
        // Returns nothing before a terminal exists, so polling callers can call it at any time.
        if (!panel->terminal())
            return {};
        const TerminalScreen& screen = panel->terminal()->pane()->view()->screen();
        std::string text;
        // Negative indexes reach into scrollback. With 5 scrollback lines and 36 rows, i runs from
        // -5 to 35, oldest first, so output that has scrolled off the screen is still found.
        for (int i = -screen.scrollbackSize(); i < screen.rows(); ++i)
            text += terminaltest::lineText(screen, i) + "\n";
        return text;
    }

    ModelHarness h;
    QWidget window;
    std::optional<SessionInfo> agent;
    std::unique_ptr<CompanionController> controller;
    CompanionPanel* panel = nullptr;
    std::optional<QString> failure;
    int finished = 0;
    int agentFocus = 0;
};

}  // namespace

TEST_F(CompanionPanelTest, TheShellRunsInThePanelAndSurvivesHiding) {
    EXPECT_FALSE(panel->isVisible());
    ASSERT_TRUE(open()) << (failure ? failure->toStdString() : "");
    CompanionTerminal* terminal = panel->terminal();
    EXPECT_EQ(terminal->hideButton()->accessibleName(), "Hide Terminal");
    EXPECT_GE(panel->minimumHeight(), 180);
    const QString shell = terminal->session().id;
    // The empty quotes split the word only in the typed command. So only the shell's output, not
    // the echoed input, contains companion-42, and $((6*7)) must be evaluated by the shell to
    // produce it.
    type(shell, "echo compan''ion-$((6*7))\n");
    ASSERT_TRUE(waitUntil([&] { return screenText().find("companion-42") != std::string::npos; }))
        << screenText();

    // Pictures of the panel in both appearances, kept in the build folder.
    for (const bool dark : {false, true}) {
        // Each palette is applied and pending events are processed before the grab, so the saved
        // image shows the repainted colours.
        window.setPalette(Theme::windowPalette(dark));
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.grab().save(QDir::current().filePath(
            QString("companion-terminal-%1.png").arg(dark ? "dark" : "light"))));
    }

    // Hide: the panel goes, the shell keeps running; its output is there when it comes back.
    h.clearRequests();
    terminal->hideButton()->click();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(agentFocus, 1);
    // Typed while the panel is hidden; the still-attached terminal must show it once the panel
    // comes back.
    type(shell, "echo while-hid''den\n");
    controller->toggle();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->terminal(), terminal) << "the same shell";
    EXPECT_TRUE(waitUntil([&] { return screenText().find("while-hidden") != std::string::npos; }))
        << screenText();
    // Hiding and showing again sent no create or kill to the daemon.
    EXPECT_TRUE(h.requests({"session.create", "session.kill"}).isEmpty());
}

TEST_F(CompanionPanelTest, ExitInTheShellRemovesItClosesThePanelAndTheNextToggleMakesANewOne) {
    ASSERT_TRUE(open());
    const QString shell = panel->terminal()->session().id;
    h.clearRequests();
    // Typing exit ends the shell itself; the panel reacts without any toggle from the test.
    type(shell, "exit\n");
    ASSERT_TRUE(waitUntil([&] { return !panel->isVisible(); }));
    EXPECT_EQ(agentFocus, 1) << "the agent's terminal takes the focus";
    EXPECT_TRUE(waitUntil([&] { return !h.listed(shell); })) << "the exited shell is removed";
    // The app itself sends the one kill that removes the exited shell.
    EXPECT_EQ(lines(h.requests({"session.kill"})),
              lines({"session.kill {\"id\":\"" + shell + "\"}"}));
    // The agent stays in shownCompanions after its shell ends, so the next open creates a new
    // shell.
    EXPECT_TRUE(h.model().shownCompanions().contains(SessionSelection{"local", agent->id}));

    ASSERT_TRUE(open());
    EXPECT_NE(panel->terminal()->session().id, shell);
}
