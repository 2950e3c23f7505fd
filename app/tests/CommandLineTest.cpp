// `Pivra --help` and `--version` answer on standard output and end the program, without a display:
// the real executable runs here with no X server to reach. Links and Qt's options start the app.
#include "App/CommandLine.hpp"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <sstream>

TEST(CommandLine, AnswersHelpAndVersionAndLeavesEverythingElseToTheApp) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<int> status;
        std::string startOfOutput;
    };
    const std::vector<Case> cases = {
        {{"--help"}, 0, "Usage: Pivra"},
        {{"-h"}, 0, "Usage: Pivra"},
        {{"--version"}, 0, "Pivra " PIVRA_APP_VERSION "+" PIVRA_APP_BUILD "\n"},
        {{"-v"}, 0, "Pivra "},
        {{"pivra:session?host=local", "--version"}, 0, "Pivra "},
        {{}, std::nullopt, ""},
        {{"pivra:session?host=local"}, std::nullopt, ""},
        {{"-platform", "offscreen"}, std::nullopt, ""},
        {{"--", "--help"}, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        // An empty argument list is labelled "(none)" in failure messages, since there is no first
        // argument to show.
        const std::string shown = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(CommandLine::answer(c.arguments, out), c.status) << shown;
        // substr clamps its count to the output's length, so an output shorter than the expected
        // start just compares unequal instead of throwing.
        EXPECT_EQ(out.str().substr(0, c.startOfOutput.size()), c.startOfOutput) << shown;
        // A case with no status means the app must go on to start, so answer must also have
        // written nothing at all.
        if (!c.status) {
            EXPECT_TRUE(out.str().empty()) << shown;
        }
    }
}

// DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are removed, so a zero exit with the expected
// output shows both options are answered without any display to open.
TEST(CommandLine, TheAppAnswersWithoutADisplay) {
    for (const QString& option : {QStringLiteral("--help"), QStringLiteral("--version")}) {
        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        app.setProcessEnvironment(environment);
        app.start(QStringLiteral(PIVRA_APP_DIR "/Pivra"), {option});
        // If the process never finishes within a minute, the ASSERT ends the test rather than
        // reading the output and exit code of a running process.
        ASSERT_TRUE(app.waitForFinished(60'000)) << option.toStdString();
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
        EXPECT_TRUE(app.readAllStandardOutput().startsWith(
            option == QLatin1String("--help") ? "Usage: Pivra" : "Pivra " PIVRA_APP_VERSION))
            << option.toStdString();
    }
}
