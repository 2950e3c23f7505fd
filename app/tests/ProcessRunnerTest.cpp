/*
 * Runs real child processes through ProcessRunner and checks what each ProcessRequest field does
 * to the result: the exit status or the ending signal, both captured outputs, standard input from
 * bytes, a file or nothing, a timeout, invalid UTF-8 and discarding standard error. A result is
 * read through -> only after ok() holds. A request whose input file cannot be opened, or whose
 * program cannot start, yields an error instead, and its message() names the path. Most tests
 * build their request with shell and rely on /bin/sh and common POSIX tools.
 */
#include "Platform/ProcessRunner.hpp"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// The script goes to /bin/sh as the single argument after -c, so the shell, not the runner,
// handles its redirections, quoting and $$.
ProcessRequest shell(const QString& script) {
    ProcessRequest request;
    request.program = QStringLiteral("/bin/sh");
    request.arguments = {QStringLiteral("-c"), script};
    return request;
}

}  // namespace

TEST(ProcessRunner, ReturnsStatusAndBothOutputs) {
    // Exit 3 still counts as a run that worked: ok() is true, the nonzero code sits in status, and
    // signalled stays false.
    auto result = ProcessRunner::run(shell(QStringLiteral("printf out; printf err >&2; exit 3")));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->status, 3);
    EXPECT_FALSE(result->signalled);
    EXPECT_EQ(result->standardOutput.toStdString(), "out");
    EXPECT_EQ(result->standardError.toStdString(), "err");
}

// No shell here: each argument reaches printf as given, so $HOME stays literal, "a b" stays one
// argument and "; echo hi" runs nothing. The format repeats for each of the three arguments,
// giving "$HOME|a b|; echo hi|".
TEST(ProcessRunner, PassesArgumentsWithoutAShell) {
    ProcessRequest request;
    request.program = QStringLiteral("/usr/bin/printf");
    request.arguments = {QStringLiteral("%s|"), QStringLiteral("$HOME"), QStringLiteral("a b"),
                         QStringLiteral("; echo hi")};
    auto result = ProcessRunner::run(request);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->standardOutput.toStdString(), "$HOME|a b|; echo hi|");
}

// One request is reused with three kinds of input. With NullInput, cat sees the end of input at
// once, so the run succeeds with empty output.
TEST(ProcessRunner, FeedsStandardInputFromTextFileOrNothing) {
    ProcessRequest request = shell(QStringLiteral("cat"));
    request.input = QByteArray("typed");
    EXPECT_EQ(ProcessRunner::run(request)->standardOutput.toStdString(), "typed");

    QTemporaryDir dir;
    QFile file(dir.path() + QStringLiteral("/in"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("from file");
    // The file is closed so that its bytes are written out before the runner opens it by name.
    file.close();
    request.input = ProcessRequest::InputFile{file.fileName()};
    EXPECT_EQ(ProcessRunner::run(request)->standardOutput.toStdString(), "from file");

    request.input = ProcessRequest::NullInput{};
    auto nothing = ProcessRunner::run(request);
    ASSERT_TRUE(nothing.ok());
    EXPECT_TRUE(nothing->standardOutput.isEmpty());
}

// The script would create marker if it ran. The marker's absence shows that the input file is
// opened before the program starts, and the error reads "could not open <path>".
TEST(ProcessRunner, FailsBeforeStartingWhenTheInputFileCannotBeOpened) {
    QTemporaryDir dir;
    const QString marker = dir.path() + QStringLiteral("/ran");
    ProcessRequest request = shell(QStringLiteral("touch '%1'").arg(marker));
    request.input = ProcessRequest::InputFile{dir.path() + QStringLiteral("/missing")};
    auto result = ProcessRunner::run(request);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message().toStdString(),
              "could not open " + dir.path().toStdString() + "/missing");
    EXPECT_FALSE(QFile::exists(marker));
}

TEST(ProcessRunner, FailsWhenTheProgramCannotStart) {
    ProcessRequest request;
    request.program = QStringLiteral("/nonexistent/tool");
    auto result = ProcessRunner::run(request);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message().toStdString(), "could not start /nonexistent/tool");
}

TEST(ProcessRunner, DrainsLargeOutputsOnBothStreamsTogether) {
    // Far more than a pipe holds on either stream, interleaved, so a runner that read one stream
    // to its end before the other would stall. The shell's own printf writes them, so the test
    // starts three processes, not hundreds, and stays quick on a busy machine.
    auto result = ProcessRunner::run(
        shell(QStringLiteral("o=$(head -c 4096 /dev/zero | tr '\\0' o); "
                             "e=$(head -c 4096 /dev/zero | tr '\\0' e); i=0; "
                             "while [ $i -lt 200 ]; do printf %s \"$o\"; printf %s \"$e\" >&2; "
                             "i=$((i+1)); done")));
    ASSERT_TRUE(result.ok());
    // Each stream carries 200 × 4096 = 819,200 characters, all ASCII, so the QString size equals
    // the byte count.
    EXPECT_EQ(result->standardOutput.size(), 200 * 4096);
    EXPECT_EQ(result->standardError.size(), 200 * 4096);
}

// $$ is the shell's own process, so the shell ends by SIGTERM: signalled is set and status holds
// the signal number 15 rather than an exit code.
TEST(ProcessRunner, ReportsTheSignalThatEndedTheTool) {
    auto result = ProcessRunner::run(shell(QStringLiteral("kill -TERM $$")));
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result->signalled);
    EXPECT_EQ(result->status, 15);
}

// exec makes sleep replace the shell, so the process that outlasts the 200 ms limit is the sleeper
// itself. The run still counts as ok, with timedOut and signalled set, and the output written
// before the limit is kept.
TEST(ProcessRunner, EndsAToolThatOutrunsItsTimeOut) {
    ProcessRequest request = shell(QStringLiteral("printf started; exec sleep 30"));
    request.timeoutMs = 200;
    auto result = ProcessRunner::run(request);
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result->timedOut);
    EXPECT_TRUE(result->signalled);
    EXPECT_EQ(result->standardOutput.toStdString(), "started");
}

TEST(ProcessRunner, ReplacesInvalidUtf8AndCanDiscardStandardError) {
    // \377 is the byte 0xFF, which is never valid in UTF-8, so it decodes as U+FFFD. The text sent
    // to standard error is dropped, leaving standardError empty.
    ProcessRequest request = shell(QStringLiteral("printf 'a\\377'; printf noise >&2"));
    request.discardStandardError = true;
    auto result = ProcessRunner::run(request);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->standardOutput, QStringLiteral("a\ufffd"));
    EXPECT_TRUE(result->standardError.isEmpty());
}

TEST(ProcessRunner, RunsOnTheThreadPool) {
    auto future = ProcessRunner::runAsync(shell(QStringLiteral("printf pooled")));
    const auto result = future.result();
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->standardOutput.toStdString(), "pooled");
}
