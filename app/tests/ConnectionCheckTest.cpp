// The server wizard's sorting of a failed connection into a checklist row: a real host connection
// fails with ssh's (or the local bridge's) words on standard error, and the row and blocker follow
// from the host's predicates and the network's texts, in their order.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "HostConnectionTestSupport.hpp"
#include "Model/Hosts/ShellPathProblem.hpp"
#include "Model/ServerSetup/ConnectionCheck.hpp"

using namespace linktest;
using Kind = Blocker::Kind;

namespace {

// A host that fails its connection with `message` on standard error: ssh for a server, the
// bridge for this computer.
CheckState classified(bool local, const QString& message) {
    // The temporary folder holds the script and is deleted when this function returns, after the
    // connection has already failed.
    QTemporaryDir dir;
    const QString script = QDir(dir.path()).filePath("fails");
    QString quoted = message;
    // Single quotes are escaped shell-style. For example, it's becomes it'\''s: the quoted
    // argument closes, an escaped quote follows, and the quoting reopens.
    quoted.replace("'", "'\\''");
    // The script prints the message as one line on standard error and exits 255, so the same
    // script serves as both ssh and the local daemon.
    writeScript(script, "#!/bin/sh\nprintf '%s\\n' '" + quoted + "' >&2\nexit 255\n");
    LinkTools tools;
    tools.sshPath = script;
    tools.daemonPath = script;
    ManualClock clock;
    tools.clock = &clock;
    TestHost host(local ? Host::local() : Host::ssh("box"), tools);
    host->connectToDaemon();
    EXPECT_TRUE(host.waitFor(HostConnection::State::Failed));
    // printf appends a newline, so this check expects the failure message to be the script's words
    // without it, exactly as classification will see them.
    EXPECT_EQ(host->failureMessage(), message);
    // The connection is passed along with the text, so the host's kind can decide the row, as the
    // local cases below show.
    return CheckState::blocked(host->failureMessage(), *host.connection);
}

}  // namespace

TEST(ConnectionCheck, AFailedConnectionStopsOnTheRowItsMessageBelongsTo) {
    const QString resolve = "ssh: Could not resolve hostname gpu: Name or service not known";
    const QString denied = "user@box: Permission denied (publickey).";
    const QString keyAndLogin =
        "Host key verification failed.\nuser@box: Permission denied (publickey).";
    const QString missing = "sh: 1: exec: pivrad: not found";
    const QString fishNoSh =
        "fish: Unknown command: sh\nfish: \nsh -c 'PATH=\"$HOME/.local/bin:$PATH\" exec pivrad "
        "bridge'\n^^";
    struct Row {
        const char* rule;
        bool local;
        QString message;
        CheckRow row;
        Blocker blocker;
    };
    // A host key failure carries no text, while every other blocker keeps the full message.
    // keyAndLogin holds both a key and a login failure and lands on Identity, so the key check
    // comes first. The local host always gets Connect and Other. Lowercase "connection refused"
    // falls through to Other, while "Connection refused" is Reach. A missing sh is ShellPath, but
    // a missing pivrad under bash is MissingService.
    const Row rows[] = {
        {"a name ssh cannot look up",
         false,
         resolve,
         CheckRow::Reach,
         {Kind::Unreachable, resolve}},
        {"a refused login", false, denied, CheckRow::Login, {Kind::Login, denied}},
        {"the host key before the login",
         false,
         keyAndLogin,
         CheckRow::Identity,
         {Kind::HostKey, {}}},
        {"a changed key",
         false,
         "@    WARNING: REMOTE HOST IDENTIFICATION HAS CHANGED!     @",
         CheckRow::Identity,
         {Kind::HostKey, {}}},
        {"no daemon on the server",
         false,
         missing,
         CheckRow::Service,
         {Kind::MissingService, missing}},
        {"no such file names the daemon",
         false,
         "exec: /home/u/.local/bin/pivrad: No such file",
         CheckRow::Service,
         {Kind::MissingService, "exec: /home/u/.local/bin/pivrad: No such file"}},
        {"the local host is never blocked by the predicates",
         true,
         missing,
         CheckRow::Connect,
         {Kind::Other, missing}},
        {"nor by a login text", true, denied, CheckRow::Connect, {Kind::Other, denied}},
        {"the network texts are case-sensitive",
         false,
         "connect: connection refused",
         CheckRow::Connect,
         {Kind::Other, "connect: connection refused"}},
        {"a refused port",
         false,
         "ssh: connect to host h port 22: Connection refused",
         CheckRow::Reach,
         {Kind::Unreachable, "ssh: connect to host h port 22: Connection refused"}},
        {"a time-out",
         false,
         "ssh: connect to host h port 22: Operation timed out",
         CheckRow::Reach,
         {Kind::Unreachable, "ssh: connect to host h port 22: Operation timed out"}},
        {"no route",
         false,
         "connect to host h port 22: No route to host",
         CheckRow::Reach,
         {Kind::Unreachable, "connect to host h port 22: No route to host"}},
        {"no network",
         false,
         "connect to host h port 22: Network is unreachable",
         CheckRow::Reach,
         {Kind::Unreachable, "connect to host h port 22: Network is unreachable"}},
        {"bash finds no sh: every row before the service's was done",
         false,
         "bash: line 1: sh: command not found",
         CheckRow::Service,
         {Kind::ShellPath, "bash: line 1: sh: command not found"}},
        {"fish finds no sh, and quotes the command that names the daemon",
         false,
         fishNoSh,
         CheckRow::Service,
         {Kind::ShellPath, fishNoSh}},
        {"a missing daemon is no missing sh",
         false,
         "bash: line 1: pivrad: command not found",
         CheckRow::Service,
         {Kind::MissingService, "bash: line 1: pivrad: command not found"}},
        {"this computer runs no login shell",
         true,
         "bash: line 1: sh: command not found",
         CheckRow::Connect,
         {Kind::Other, "bash: line 1: sh: command not found"}},
        {"anything else",
         false,
         "kex_exchange_identification: read: Connection reset by peer",
         CheckRow::Connect,
         {Kind::Other, "kex_exchange_identification: read: Connection reset by peer"}},
    };
    for (const Row& row : rows) {
        // All rows share one loop, so each failure is labelled with its rule.
        SCOPED_TRACE(row.rule);
        EXPECT_EQ(classified(row.local, row.message), CheckState::blockedAt(row.row, row.blocker));
    }
}

// Each shell says in its own words that it found no sh; the fix is a line in its own syntax for
// the start-up file it reads, and a line that names another missing command is not this problem.
TEST(ConnectionCheck, ALoginShellThatFindsNoShIsToldWhichLineToAddWhere) {
    using Shell = ShellPathProblem::Shell;
    // found is nullopt when the text is not this problem at all; file and line are empty when no
    // start-up file or fix line is known.
    struct Row {
        const char* shell;
        QString said;
        std::optional<Shell> found;
        QString file;
        QString line;
    };
    const QString posix = R"(export PATH="$PATH:/usr/bin:/bin")";
    const Row rows[] = {
        {"bash", "Welcome!\nbash: line 1: sh: command not found\n", Shell::Bash, "~/.bashrc",
         posix},
        {"bash of a login", "-bash: sh: command not found", Shell::Bash, "~/.bashrc", posix},
        {"zsh", "zsh:1: command not found: sh\r\n", Shell::Zsh, "~/.zshenv", posix},
        {"fish", "fish: Unknown command: sh\nfish: \nsh -c 'exec pivrad bridge'\n^^", Shell::Fish,
         "~/.config/fish/config.fish", "set -gx PATH $PATH /usr/bin /bin"},
        {"tcsh", "sh: Command not found.", Shell::Csh, "~/.cshrc",
         R"(setenv PATH "${PATH}:/usr/bin:/bin")"},
        {"dash", "dash: 1: sh: not found", Shell::Other, {}, {}},
        {"no daemon under dash", "sh: 1: exec: pivrad: not found", std::nullopt, {}, {}},
        {"no daemon under bash", "bash: line 1: pivrad: command not found", std::nullopt, {}, {}},
        {"another command that begins with sh", "fish: Unknown command: shx", std::nullopt, {}, {}},
        {"the words inside a line", "echo 'bash: sh: command not found'", std::nullopt, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shell);
        const auto found = ShellPathProblem::find(row.said);
        EXPECT_EQ(found, row.found);
        // Texts that are not this problem have nothing further to check.
        if (!found)
            continue;
        EXPECT_EQ(ShellPathProblem::fixLine(*found), row.line);
        const QString explanation = ShellPathProblem::explanation(*found);
        EXPECT_TRUE(explanation.startsWith("The login shell on the server can't find sh"))
            << explanation.toStdString();
        // Only shells with a known start-up file get the "Add this line to" sentence; Other gets
        // the explanation without it.
        EXPECT_EQ(explanation.contains("Add this line to " + row.file + " on the server"),
                  !row.file.isEmpty())
            << explanation.toStdString();
    }
}

TEST(ConnectionCheck, RowsBeforeTheBlockedOneAreDoneAndTheRestWait) {
    using R = RowState;
    // Collects the state of every row in allCheckRows order, five rows in these expectations.
    const auto states = [](const CheckState& check) {
        std::vector<RowState> out;
        for (CheckRow row : allCheckRows)
            out.push_back(ConnectionCheck::rowState(check, row));
        return out;
    };
    // While the check runs, the first row is Checking and every later row is Waiting.
    EXPECT_EQ(states(CheckState::runningCheck()),
              (std::vector<R>{R::Checking, R::Waiting, R::Waiting, R::Waiting, R::Waiting}));
    EXPECT_EQ(states(CheckState::blockedAt(CheckRow::Reach, {Kind::Unreachable, "x"})),
              (std::vector<R>{R::NeedsAttention, R::Waiting, R::Waiting, R::Waiting, R::Waiting}));
    // The states place Reach first, Login third and Connect last. Rows before the blocked one are
    // Done, it NeedsAttention, and later rows are Waiting.
    EXPECT_EQ(states(CheckState::blockedAt(CheckRow::Login, {Kind::Login, "x"})),
              (std::vector<R>{R::Done, R::Done, R::NeedsAttention, R::Waiting, R::Waiting}));
    EXPECT_EQ(states(CheckState::blockedAt(CheckRow::Connect, {Kind::Other, "x"})),
              (std::vector<R>{R::Done, R::Done, R::Done, R::Done, R::NeedsAttention}));
}

TEST(ConnectionCheck, TheStartupFileTellsWhyTheLineThatAddsTheFoldersDidNothing) {
    using Shell = ShellPathProblem::Shell;
    const QString line = R"(export PATH="$PATH:/usr/bin:/bin")";
    // The interactive-shell guard: for a non-interactive shell the case reaches return, so nothing
    // below it runs.
    const QString early = "case $- in\n    *i*) ;;\n      *) return;;\nesac\n";
    struct Row {
        const char* name;
        QString file;
        QString why;  // a part of the reason; empty: none
    };
    // A commented-out line counts as absent. A line below a return never runs. A line above a
    // later PATH assignment is overwritten by it. A line between the PATH setting and the return
    // needs no reason, even if an assignment follows the return, since that assignment never runs.
    const Row rows[] = {
        {"no such line", "PATH=/opt/bin\n" + early, "has no line that adds /usr/bin"},
        {"a commented line does not count", "PATH=/opt/bin\n# " + line + "\n" + early,
         "has no line that adds /usr/bin"},
        {"below Debian's early return", "PATH=/opt/bin\n" + early + "HISTSIZE=1000\n" + line,
         "stands below “*) return;;”"},
        {"below a test that returns", "PATH=/opt/bin\n[ -z \"$PS1\" ] && return\n" + line,
         "stands below “[ -z \"$PS1\" ] && return”"},
        {"above the line that sets PATH", line + "\nexport PATH=/opt/bin\n" + early,
         "stands above “export PATH=/opt/bin”"},
        {"between the two", "PATH=/opt/bin\n" + line + "\n" + early, ""},
        {"a PATH set below the return does not run",
         "PATH=/opt/bin\n" + line + "\n" + early + "PATH=/elsewhere\n", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString why = ShellPathProblem::whyInFile(Shell::Bash, row.file);
        // An empty expected reason means whyInFile must return an empty string, as the file
        // explains nothing.
        if (row.why.isEmpty()) {
            EXPECT_EQ(why, QString());
            continue;
        }
        EXPECT_TRUE(why.contains(row.why)) << why.toStdString();
        // Every reason names the file it is about, ~/.bashrc for bash.
        EXPECT_TRUE(why.contains("~/.bashrc")) << why.toStdString();
    }
    // There is no reading command for fish, while zsh's reads ~/.zshenv through input redirection.
    EXPECT_TRUE(ShellPathProblem::readingCommand(Shell::Fish).isEmpty());
    EXPECT_TRUE(ShellPathProblem::readingCommand(Shell::Zsh).contains("< ~/.zshenv"));
}
