// Opening, hiding and replacing an agent session's companion shell against the real daemon, with
// every request recorded on its way through the bridge.
#include <gtest/gtest.h>

#include "AppModelTestSupport.hpp"
#include "Views/Companion/CompanionController.hpp"

using namespace apptest;

namespace {

// Each test starts with a connected local daemon, one agent session in the daemon's root and a
// controller for that agent.
class CompanionControllerTest : public ::testing::Test {
  protected:
    // Requests are recorded before the model is built so every request through the bridge is seen.
    // They are cleared last so the agent's own creation and anything from building the controller
    // are not counted.
    void SetUp() override {
        ASSERT_TRUE(h.startDaemon()) << h.daemon.log().toStdString();
        h.recordRequests();
        h.build();
        ASSERT_TRUE(h.connectLocal());
        agent = h.create("agent", h.daemon.root());
        ASSERT_TRUE(agent);
        makeController();
        h.clearRequests();
    }

    // The runner handed to the controller calls each action at once and counts its completion in
    // finished. It keeps the failure's description in failure, or clears it on success. Tests wait
    // on finished to know an action has ended. The restart test builds a second controller through
    // the same path.
    void makeController() {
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
    }

    // Writes to a session straight over the daemon connection, as a user typing into it would,
    // with the text base64-encoded in the write request.
    void type(const QString& id, const QByteArray& text) {
        auto connection = h.local()->requireConnection();
        ASSERT_TRUE(connection);
        ASSERT_TRUE(sendDaemon(*connection.value(), "session.write",
                               WriteParams{id, Wire::encodeBase64(text)}));
    }
    // Only creations and kills matter here, so the rest of the recorded traffic is filtered out.
    QStringList sent() { return h.requests({"session.create", "session.kill"}); }
    // The exact create request expected for a companion: an empty command and args, 120 by 36,
    // named Terminal, in the agent's folder and tied to the agent by companion_of.
    QString createLine() {
        return "session.create {\"args\":[],\"cols\":120,\"command\":\"\",\"companion_of\":\"" +
               agent->id + "\",\"cwd\":\"" + agent->cwd +
               "\",\"env\":[],\"name\":\"Terminal\","
               "\"rows\":36}";
    }

    ModelHarness h;
    std::optional<SessionInfo> agent;
    std::unique_ptr<CompanionController> controller;
    // Empty after the last action succeeded, otherwise that action's error text.
    std::optional<QString> failure;
    int finished = 0;
    // Counts agentFocusRequested signals, which hiding the companion is expected to emit once.
    int agentFocus = 0;
};

}  // namespace

TEST_F(CompanionControllerTest, OpeningCreatesOneLoginShellBesideTheAgentSession) {
    EXPECT_FALSE(controller->showsCompanion());
    controller->toggle();
    ASSERT_TRUE(waitUntil([&] { return finished == 1; }));
    EXPECT_FALSE(failure) << failure->toStdString();
    EXPECT_EQ(lines(sent()), lines({createLine()}));
    // Shown at once from the reply, before the daemon's event could say so.
    ASSERT_TRUE(controller->showsCompanion());
    EXPECT_TRUE(controller->focusCompanion());
    const auto companion = controller->companion();
    EXPECT_EQ(companion->companionOf, agent->id);
    EXPECT_EQ(h.model().shownCompanions(),
              QSet<SessionSelection>({SessionSelection{"local", agent->id}}))
        << "the set names the agent session, never the companion";
}

TEST_F(CompanionControllerTest, HidingAndShowingAgainSendsNothingAndKeepsTheSameShell) {
    controller->toggle();
    ASSERT_TRUE(waitUntil([&] { return finished == 1 && controller->showsCompanion(); }));
    const QString shell = controller->companion()->id;
    h.clearRequests();

    // Hiding works inside the app only: the agent leaves the shown set and focus is requested, but
    // the shell session keeps running.
    controller->toggle();
    EXPECT_FALSE(controller->showsCompanion());
    EXPECT_EQ(agentFocus, 1) << "the agent's terminal takes the focus back";
    EXPECT_TRUE(h.model().shownCompanions().isEmpty());
    controller->toggle();
    EXPECT_TRUE(controller->showsCompanion());
    EXPECT_EQ(controller->companion()->id, shell);
    EXPECT_EQ(finished, 1) << "no daemon work either time";
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(CompanionControllerTest, AShellThatEndedWhileHiddenIsKilledAndThenReplaced) {
    controller->toggle();
    ASSERT_TRUE(waitUntil([&] { return finished == 1 && controller->showsCompanion(); }));
    const QString old = controller->companion()->id;
    controller->toggle();
    // The shell exits while hidden, so the next toggle finds a companion that has already ended.
    type(old, "exit\n");
    ASSERT_TRUE(h.waitForStatus(old, SessionStatus::Exited));
    h.clearRequests();

    controller->toggle();
    ASSERT_TRUE(waitUntil([&] { return finished == 2; }));
    EXPECT_FALSE(failure) << failure->toStdString();
    // The ended shell is killed before the new one is created, in that order, and the whole
    // replacement finishes as the second completed action.
    EXPECT_EQ(lines(sent()), lines({"session.kill {\"id\":\"" + old + "\"}", createLine()}));
    ASSERT_TRUE(waitUntil(
        [&] { return controller->showsCompanion() && controller->companion()->id != old; }));
}

TEST_F(CompanionControllerTest, ASelectionLeftInTheSetWithoutACompanionShowsNothing) {
    // A selection in the set alone is not enough; with no companion session for the agent,
    // showsCompanion stays false.
    h.model().setShownCompanions({SessionSelection{"local", agent->id}});
    EXPECT_FALSE(controller->showsCompanion());
    // Toggling takes the show path and creates one.
    controller->toggle();
    ASSERT_TRUE(waitUntil([&] { return finished == 1; }));
    EXPECT_TRUE(controller->showsCompanion());
    EXPECT_EQ(lines(sent()), lines({createLine()}));
}

TEST_F(CompanionControllerTest, WithoutAConnectionTheFailureIsReportedAndTheWishStays) {
    h.local()->disconnectFromDaemon();
    ASSERT_TRUE(waitUntil([&] { return h.local()->state() != HostConnection::State::Connected; }));
    controller->toggle();
    ASSERT_TRUE(waitUntil([&] { return finished == 1; }));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->startsWith("Not connected to")) << failure->toStdString();
    EXPECT_FALSE(controller->showsCompanion());
    // The failed show leaves the agent in shownCompanions, so the wish to show the companion
    // survives the failure.
    EXPECT_TRUE(h.model().shownCompanions().contains(SessionSelection{"local", agent->id}));

    // Toggling again retries the show path.
    ASSERT_TRUE(h.connectLocal());
    controller->toggle();
    ASSERT_TRUE(waitUntil([&] { return finished == 2; }));
    EXPECT_FALSE(failure);
    EXPECT_TRUE(controller->showsCompanion());
}

// Which panels are open is the app's memory, not the daemon's: a restarted app finds the shell
// running but hidden, and the first toggle shows that same shell without asking for a new one.
TEST_F(CompanionControllerTest, ARestartedAppShowsTheStillRunningShellAtTheFirstToggle) {
    controller->toggle();
    ASSERT_TRUE(waitUntil([&] { return finished == 1 && controller->showsCompanion(); }));
    const QString shell = controller->companion()->id;

    // The controller and the model are dropped while the daemon keeps running, which is an app
    // restart. The shell lives on in the daemon, and the new controller finds it again through the
    // agent it belongs to.
    controller.reset();
    h.destroyModel();
    h.build();
    ASSERT_TRUE(h.connectLocal());
    makeController();
    h.clearRequests();
    EXPECT_FALSE(controller->showsCompanion());
    ASSERT_TRUE(controller->companion());
    EXPECT_EQ(controller->companion()->id, shell);
    EXPECT_NE(controller->companion()->status, SessionStatus::Exited);

    // The restarted model no longer remembers the panel as shown, so this toggle shows the shell
    // it found instead of creating one, and finished stays at 1.
    controller->toggle();
    EXPECT_TRUE(controller->showsCompanion());
    EXPECT_EQ(controller->companion()->id, shell);
    EXPECT_EQ(finished, 1) << "no daemon work";
    EXPECT_TRUE(sent().isEmpty());
}
