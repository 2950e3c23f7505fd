// The commands the server set-up shows for a terminal: plain words stay as typed, anything a
// shell would expand or split is quoted, and the quoted command does what it says when a real
// shell runs it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "Model/ServerSetup/SetupCommands.hpp"

// Characters such as @, colon, percent, plus and underscore leave the alias bare. Brackets, a
// dollar, a semicolon, a single quote or letters beyond ASCII make copyKey single-quote the whole
// alias. A quote inside is written as '\'', so it's comes out as 'it'\''s'.
TEST(SetupCommands, OnlyWordsAShellWouldChangeAreQuoted) {
    struct Row {
        const char* rule;
        QString alias;
        QString command;
    };
    const Row rows[] = {
        {"a plain alias", "devbox", "ssh-copy-id devbox"},
        {"user, host and port characters", "me@build-1.example.com:22",
         "ssh-copy-id me@build-1.example.com:22"},
        {"percent, plus and underscore", "a%b+c_d", "ssh-copy-id a%b+c_d"},
        {"brackets are a pattern", "[host]:2222", "ssh-copy-id '[host]:2222'"},
        {"a dollar expands", "box$HOME", "ssh-copy-id 'box$HOME'"},
        {"a quote inside", "it's", "ssh-copy-id 'it'\\''s'"},
        {"a semicolon ends the command", "box;rm", "ssh-copy-id 'box;rm'"},
        {"letters beyond ASCII", "zürich", "ssh-copy-id 'zürich'"},
    };
    // SCOPED_TRACE tags any failure with the row's rule, and EXPECT lets the loop go on to check
    // every row.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rule);
        EXPECT_EQ(SetupCommands::copyKey(row.alias), row.command);
    }
}

// When no file is given, or the only file is the user's own, one bare ssh-keygen -R is enough.
// Otherwise each file gets its own -f command, chained with && so the rest stop at the first
// failure. The host and each path are quoted by the same rule as copyKey, so /etc/k stays bare and
// a path with a space is quoted.
TEST(SetupCommands, RemovingAKeyNamesEveryFileThatListsItUnlessItIsTheUsersOwn) {
    const QString own = "/home/u/.ssh/known_hosts";
    EXPECT_EQ(SetupCommands::removeKey("example.com", {own}, own), "ssh-keygen -R example.com");
    EXPECT_EQ(SetupCommands::removeKey("[10.0.0.5]:2222", {}, own),
              "ssh-keygen -R '[10.0.0.5]:2222'");
    EXPECT_EQ(SetupCommands::removeKey("[h]:22", {"/tmp/a b/known", "/etc/k"}, own),
              "ssh-keygen -R '[h]:22' -f '/tmp/a b/known' && ssh-keygen -R '[h]:22' -f /etc/k");
}

// A fresh ed25519 key supplies a real public key line, and both entries use it. The command runs
// under /bin/sh inside the temporary folder, and only the bracketed entry may go.
TEST(SetupCommands, TheShownRemovalRemovesExactlyThatEntryWhenAShellRunsIt) {
    // Unquoted, "[1.2.3.4]:2222" would be a pattern matching the file "2" in the working folder.
    QTemporaryDir dir;
    // The file 2 has to exist in the working folder; otherwise the shell would leave an unmatched
    // pattern as typed and the test would prove nothing.
    ASSERT_TRUE(QFile(QDir(dir.path()).filePath("2")).open(QIODevice::WriteOnly));
    const QString file = QDir(dir.path()).filePath("known hosts");
    QProcess keygen;
    // -N with an empty argument means no passphrase and -q silences output, so ssh-keygen needs no
    // input.
    keygen.start("/usr/bin/ssh-keygen",
                 {"-q", "-t", "ed25519", "-N", "", "-f", QDir(dir.path()).filePath("key")});
    ASSERT_TRUE(keygen.waitForFinished(30000));
    QFile pub(QDir(dir.path()).filePath("key.pub"));
    ASSERT_TRUE(pub.open(QIODevice::ReadOnly));
    const QByteArray key = pub.readAll().trimmed();
    QFile known(file);
    ASSERT_TRUE(known.open(QIODevice::WriteOnly));
    known.write("[1.2.3.4]:2222 " + key + "\n2 " + key + "\n");
    known.close();

    // The user's own path points at a file that isn't there, so removeKey names the test file with
    // -f and the shell edits exactly that file.
    const QString command =
        SetupCommands::removeKey("[1.2.3.4]:2222", {file}, "/nonexistent/known_hosts");
    QProcess shell;
    shell.setWorkingDirectory(dir.path());
    shell.start("/bin/sh", {"-c", command});
    ASSERT_TRUE(shell.waitForFinished(30000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    ASSERT_TRUE(known.open(QIODevice::ReadOnly));
    // The entry keyed 2 must survive untouched, byte for byte, with its line end.
    EXPECT_EQ(known.readAll(), "2 " + key + "\n");
}
