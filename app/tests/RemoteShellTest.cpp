// Commands for servers: one quoting that the login shells servers have (sh, bash, fish) all pass
// on to sh unchanged, and the answer found between the command's own markers whatever a chatty
// shell printed around it.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "Connection/RemoteShell.hpp"

namespace {

// What `shell -c <command>` prints, as ssh has a login shell run a command.
QString runIn(const QString& shell, const QString& command) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", "/home/ana");
    // fish keeps its universal variables below these; with a home that does not exist it would
    // print that it cannot save them, now and then, into the output compared.
    const QTemporaryDir xdg;
    env.insert("XDG_CONFIG_HOME", xdg.filePath("config"));
    env.insert("XDG_DATA_HOME", xdg.filePath("data"));
    env.insert("PIVRA_WORD", "from the environment");
    process.setProcessEnvironment(env);
    process.start(shell, {"-c", command});
    if (!process.waitForFinished(60000))
        return "did not end";
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

}  // namespace

TEST(RemoteShell, EveryLoginShellPassesTheScriptToShUnchanged) {
    const struct {
        const char* script;
        const char* output;
    } rows[] = {
        {"printf '%s\\n' \"it's\"", "it's\n"},
        {"printf '%s\\n' 'a\\b' 'c\\\\d'", "a\\b\nc\\\\d\n"},
        {"x=$((6*7)); echo \"$x\" \"$PIVRA_WORD\"", "42 from the environment\n"},
        {"PATH=\"$HOME/.local/bin:$PATH\"; echo \"${PATH%%:*}\"", "/home/ana/.local/bin\n"},
        {"echo `echo back` $(echo sub) \"{a,b}\" '*' ; echo done", "back sub {a,b} *\ndone\n"},
        {"if [ \"$0\" = sh ]; then echo sh; fi", "sh\n"},
    };
    QStringList shells{"/bin/sh", "/bin/bash"};
    if (QFileInfo("/usr/bin/fish").isExecutable() || qEnvironmentVariable("CI") == "true")
        shells << "/usr/bin/fish";
    for (const QString& shell : shells) {
        for (const auto& row : rows) {
            SCOPED_TRACE(shell.toStdString() + ": " + row.script);
            EXPECT_EQ(runIn(shell, RemoteShell::forAnyShell(row.script)), row.output);
        }
    }
}

TEST(RemoteShell, TheAnswerIsFoundBetweenTheMarkersWhateverIsAround) {
    const struct {
        const char* output;
        std::optional<RemoteShell::Answer> answer;
    } rows[] = {
        {"pivra-answer-begin\nLinux x86_64\n\npivra-answer-end:0\n",
         RemoteShell::Answer{0, "Linux x86_64"}},
        {"Hello from .bashrc\nLinux x86_64\npivra-answer-begin\nLinux x86_64\n\n"
         "pivra-answer-end:0\nBye\n",
         RemoteShell::Answer{0, "Linux x86_64"}},
        {"Welcome\r\npivra-answer-begin\r\nline one\r\nline two\r\n\r\npivra-answer-end:0\r\n",
         RemoteShell::Answer{0, "line one\r\nline two"}},
        {"pivra-answer-begin\ncat: write error: No space left on device\n\npivra-answer-end:1\n",
         RemoteShell::Answer{1, "cat: write error: No space left on device"}},
        {"pivra-answer-begin\n\npivra-answer-end:127\n", RemoteShell::Answer{127, ""}},
        // The command did not run, or did not end.
        {"fish: Unknown command: pivrad\n", std::nullopt},
        {"pivra-answer-begin\nLinux x86_64\n", std::nullopt},
        {"Linux x86_64\npivra-answer-end:0\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.output);
        const auto answer = RemoteShell::answerIn(row.output);
        ASSERT_EQ(answer.has_value(), row.answer.has_value());
        if (answer) {
            EXPECT_EQ(answer->status, row.answer->status);
            EXPECT_EQ(answer->text, row.answer->text);
        }
    }
}

// The whole of it in the shells: a greeting before and after, the body's error output and status.
TEST(RemoteShell, AnAnsweringCommandReportsItsOutputAndStatusThroughAChattyShell) {
    const QString command = RemoteShell::forAnyShell(
        RemoteShell::answering("echo Linux x86_64; echo warning >&2; exit 3"));
    QStringList shells{"/bin/sh", "/bin/bash"};
    if (QFileInfo("/usr/bin/fish").isExecutable() || qEnvironmentVariable("CI") == "true")
        shells << "/usr/bin/fish";
    for (const QString& shell : shells) {
        SCOPED_TRACE(shell.toStdString());
        const QString output = runIn(shell, "echo Hello; " + command + "; echo Bye");
        const auto answer = RemoteShell::answerIn(output);
        ASSERT_TRUE(answer) << output.toStdString();
        EXPECT_EQ(answer->status, 3);
        EXPECT_EQ(answer->text, "Linux x86_64\nwarning");
    }
}
