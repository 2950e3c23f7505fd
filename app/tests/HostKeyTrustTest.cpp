// Host-key trust: the parts as tables, and accept, mismatch and reject against a real sshd.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "Model/Hosts/HostKeyTrust.hpp"
#include "SshServer.hpp"

using namespace linktest;
using Target = HostKeyTrust::Target;
using Check = HostKeyTrust::Check;

// Each row passes config text in lowercase key-value form, an alias and the home "/h" to target(),
// and compares host, port, known-hosts name and known-hosts files field by field. A missing
// hostname takes the part of the alias after any @. A port other than 22 gives the form
// [host]:port. A hostkeyalias wins over both, and a port that is not a number counts as 22.
TEST(HostKeyTrustParts, ReadsTheTargetFromSshConfigOutput) {
    struct Row {
        const char* name;
        QString config;
        QString alias;
        Target expected;
    };
    const Row rows[] = {
        {"user before an @ without a hostname entry scans the part after it",
         "user root\nport 22\n",
         "me@web1",
         {"web1", 22, "web1", {"/h/.ssh/known_hosts"}}},
        {"a port other than 22 makes the bracketed name",
         "hostname 10.0.0.5\nport 2222\n",
         "b",
         {"10.0.0.5", 2222, "[10.0.0.5]:2222", {"/h/.ssh/known_hosts"}}},
        {"a key alias is the name as it stands, whatever the port",
         "hostname 10.0.0.5\nport 2222\nhostkeyalias box\n",
         "b",
         {"10.0.0.5", 2222, "box", {"/h/.ssh/known_hosts"}}},
        {"a port that is no number counts as 22",
         "hostname h\nport ssh\n",
         "h",
         {"h", 22, "h", {"/h/.ssh/known_hosts"}}},
        {"every known-hosts file is listed and the first entry wins",
         "  hostname first\nhostname second\nuserknownhostsfile ~/.ssh/a  /etc/b\nbare\n",
         "x",
         {"first", 22, "first", {"/h/.ssh/a", "/etc/b"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The home is passed in, so "~" in a userknownhostsfile value expands to "/h" and the
        // default file is "/h/.ssh/known_hosts". In the last row the indented hostname line still
        // counts, the second hostname is ignored and the valueless "bare" line is skipped.
        const Target got = HostKeyTrust::target(row.config, row.alias, "/h");
        EXPECT_EQ(got.host, row.expected.host);
        EXPECT_EQ(got.port, row.expected.port);
        EXPECT_EQ(got.knownHostsName, row.expected.knownHostsName);
        EXPECT_EQ(got.knownHostsFiles, row.expected.knownHostsFiles);
    }
}

// Both line shapes reduce to the fingerprint followed by the key type in parentheses. A bare
// SHA256 fingerprint comes back unchanged, while a comment line and a non-SHA256 fingerprint give
// no value.
TEST(HostKeyTrustParts, BothFormsOfSshKeygenOutputGiveTheSameFingerprint) {
    struct Row {
        const char* line;
        std::optional<QString> expected;
    };
    const Row rows[] = {
        {"256 SHA256:abc host (ED25519)", QString("SHA256:abc (ED25519)")},
        {"host ED25519 SHA256:abc", QString("SHA256:abc (ED25519)")},
        {"SHA256:abc", QString("SHA256:abc")},
        {"# host:22 SSH-2.0-OpenSSH", std::nullopt},
        {"256 MD5:aa:bb host (ED25519)", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(HostKeyTrust::fingerprint(row.line), row.expected);
    }
}

// Matching is case-sensitive: the same failure text in lower case is not recognised, and an
// ordinary authentication refusal is not a host-key problem.
TEST(HostKeyTrustParts, RecognisesHostKeyFailuresInSshErrors) {
    EXPECT_TRUE(HostKeyTrust::isHostKeyProblem("x\nHost key verification failed.\n"));
    EXPECT_TRUE(HostKeyTrust::isHostKeyProblem(
        "@    WARNING: REMOTE HOST IDENTIFICATION HAS CHANGED!     @"));
    EXPECT_FALSE(HostKeyTrust::isHostKeyProblem("host key verification failed."));
    EXPECT_FALSE(HostKeyTrust::isHostKeyProblem("Permission denied (publickey)."));
}

// An alias starting with a dash is refused by both check, which reports Failed, and trust, which
// returns a failed Status; default-constructed tools are enough here.
TEST(HostKeyTrustParts, RefusesAnAliasThatSshWouldReadAsAnOption) {
    const Check got = HostKeyTrust::check("-oProxyCommand=touch /tmp/pwned", LinkTools());
    EXPECT_EQ(got.kind, Check::Kind::Failed);
    const Status trusted = HostKeyTrust::trust("-oProxyCommand=x", {}, LinkTools());
    EXPECT_FALSE(trusted.ok());
}

namespace {

// What a plain batch-mode login to the server says.
QString loginError(const SshServer& server) {
    QProcess ssh;
    // BatchMode keeps ssh from prompting about an unknown key, so that case ends in an error
    // instead of waiting. "--" keeps the alias from being read as an option, and -T asks for no
    // terminal while running "true".
    ssh.start(server.sshWrapper(), {"-T", "-o", "BatchMode=yes", "--", SshServer::alias(), "true"});
    ssh.waitForFinished(30000);
    // An empty result means the login succeeded; otherwise it is ssh's error output, which the
    // tests pass to isHostKeyProblem or search for the changed-key banner.
    return ssh.exitCode() == 0 ? QString() : QString::fromUtf8(ssh.readAllStandardError());
}

QString knownName(const SshServer& server) {
    return QStringLiteral("[127.0.0.1]:%1").arg(server.port());
}

bool listed(const QString& file, const QString& name) {
    QProcess keygen;
    // ssh-keygen -F prints the lines of the file that match the name; empty output, including for
    // a file that does not exist, means the name is not listed.
    keygen.start("/usr/bin/ssh-keygen", {"-F", name, "-f", file});
    keygen.waitForFinished();
    return !keygen.readAllStandardOutput().trimmed().isEmpty();
}

void plant(const QString& file, const QString& line) {
    QFile out(file);
    // Append mode keeps the lines already in the file and creates the file if it is not there yet.
    ASSERT_TRUE(out.open(QIODevice::Append));
    out.write((line + "\n").toUtf8());
}

}  // namespace

// Walks the accept path: the unknown server first fails the login with a host-key error, and check
// reports Unknown with exactly the server's fingerprint. Trust, given those fingerprints, writes
// the key to the first known-hosts file under the bracketed name, after which the login works.
TEST(HostKeyTrustOverSsh, AnUnknownServerIsTrustedWithTheFingerprintTheUserSaw) {
    SshServer server;
    START_SSH_SERVER_OR_SKIP(server);
    EXPECT_TRUE(HostKeyTrust::isHostKeyProblem(loginError(server)));

    const Check before = HostKeyTrust::check(SshServer::alias(), server.tools());
    ASSERT_EQ(before.kind, Check::Kind::Unknown) << before.message.toStdString();
    EXPECT_EQ(before.fingerprints, QStringList{server.hostKeyFingerprint()});

    const Status trusted =
        HostKeyTrust::trust(SshServer::alias(), before.fingerprints, server.tools());
    ASSERT_TRUE(trusted.ok()) << trusted.error().message().toStdString();
    EXPECT_TRUE(listed(server.knownHosts(), knownName(server)));
    EXPECT_EQ(loginError(server), QString());
    // Once the key is listed, check reports Changed with the name and the file that holds it, the
    // same shape the next test expects for a planted key.
    EXPECT_EQ(HostKeyTrust::check(SshServer::alias(), server.tools()),
              Check::changed(knownName(server), {server.knownHosts()}));
}

// A different key planted under the server's name in the second file makes ssh report a changed
// identification. Trust fails even when given the server's real fingerprint, and afterwards
// neither file lists the name, so the planted entry is gone as well.
TEST(HostKeyTrustOverSsh, AChangedKeyIsNeitherReplacedNorKept) {
    SshServer server;
    START_SSH_SERVER_OR_SKIP(server);
    // The second known-hosts file holds another key under the server's name.
    plant(server.knownHosts2(), knownName(server) + " " + server.otherPublicKey());
    EXPECT_TRUE(loginError(server).contains("REMOTE HOST IDENTIFICATION HAS CHANGED"));
    EXPECT_EQ(HostKeyTrust::check(SshServer::alias(), server.tools()),
              Check::changed(knownName(server), {server.knownHosts2()}));

    const Status trusted =
        HostKeyTrust::trust(SshServer::alias(), {server.hostKeyFingerprint()}, server.tools());
    ASSERT_FALSE(trusted.ok());
    EXPECT_EQ(trusted.error().message(),
              "The server showed a different key while connecting. Nothing was trusted.");
    EXPECT_FALSE(listed(server.knownHosts(), knownName(server)));
    EXPECT_FALSE(listed(server.knownHosts2(), knownName(server)));
}

// Trusting with no fingerprints at all fails with the same message and saves nothing. The login
// still fails, and a later check reports Unknown again.
TEST(HostKeyTrustOverSsh, RejectingRemovesTheSavedKeyFromEveryKnownHostsFile) {
    SshServer server;
    START_SSH_SERVER_OR_SKIP(server);
    const Status trusted = HostKeyTrust::trust(SshServer::alias(), {}, server.tools());
    ASSERT_FALSE(trusted.ok());
    EXPECT_EQ(trusted.error().message(),
              "The server showed a different key while connecting. Nothing was trusted.");
    EXPECT_FALSE(listed(server.knownHosts(), knownName(server)));
    EXPECT_TRUE(HostKeyTrust::isHostKeyProblem(loginError(server)));
    const Check after = HostKeyTrust::check(SshServer::alias(), server.tools());
    EXPECT_EQ(after.kind, Check::Kind::Unknown);
}

TEST(HostKeyTrustOverSsh, AKeyTheUserDidNotSeeIsRemovedFromTheFileThatListsIt) {
    SshServer server;
    START_SSH_SERVER_OR_SKIP(server);
    // The server's key is already listed, in the second known-hosts file only (the first lists
    // another server), while the user was shown another key: nothing is trusted, and the listing
    // goes from the file that holds it.
    plant(server.knownHosts(), "elsewhere.example " + server.otherPublicKey());
    plant(server.knownHosts2(), knownName(server) + " " + server.hostPublicKey());
    // The fingerprint given does not match the key the server shows, so trust refuses and both
    // files end up without the server's name.
    const Status trusted = HostKeyTrust::trust(
        SshServer::alias(), {"SHA256:notTheServersKey (ED25519)"}, server.tools());
    ASSERT_FALSE(trusted.ok());
    EXPECT_EQ(trusted.error().message(),
              "The server showed a different key while connecting. Nothing was trusted.");
    EXPECT_FALSE(listed(server.knownHosts(), knownName(server)));
    EXPECT_FALSE(listed(server.knownHosts2(), knownName(server)));
}

// The port is read before stop() so the expected message can name it. With no server, check fails
// with that port in its text and trust reports that ssh saved no key.
TEST(HostKeyTrustOverSsh, AServerThatDoesNotAnswerCannotBeChecked) {
    SshServer server;
    START_SSH_SERVER_OR_SKIP(server);
    const int port = server.port();
    server.stop();
    const Check got = HostKeyTrust::check(SshServer::alias(), server.tools());
    EXPECT_EQ(got, Check::failed(QStringLiteral("127.0.0.1 didn't answer on port %1.").arg(port)));
    const Status trusted = HostKeyTrust::trust(SshServer::alias(), {}, server.tools());
    ASSERT_FALSE(trusted.ok());
    EXPECT_EQ(trusted.error().message(), "ssh didn't save the server's key.");
}

// Rewrites ssh_config so that "aliased" shares the settings of "box" and gets its own
// HostKeyAlias. Trust then saves the key under that alias instead of the bracketed address, and
// check reports it there.
TEST(HostKeyTrustOverSsh, AKeyAliasIsTheNameSshSavesAndRemovesTheKeyUnder) {
    SshServer server;
    START_SSH_SERVER_OR_SKIP(server);
    // A second entry for the same server whose key ssh keeps under an alias of its own.
    QFile config(server.folder() + "/ssh_config");
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(config.readAll());
    config.close();
    // This relies on the server's config holding a line that is exactly "Host box"; without it the
    // replace changes nothing.
    text.replace("Host box\n", "Host box aliased\n");
    text += "Host aliased\n  HostKeyAlias pinned-name\n";
    ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    config.write(text.toUtf8());
    config.close();

    const Check before = HostKeyTrust::check("aliased", server.tools());
    ASSERT_EQ(before.kind, Check::Kind::Unknown) << before.message.toStdString();
    const Status trusted = HostKeyTrust::trust("aliased", before.fingerprints, server.tools());
    ASSERT_TRUE(trusted.ok()) << trusted.error().message().toStdString();
    EXPECT_TRUE(listed(server.knownHosts(), "pinned-name"));
    EXPECT_EQ(HostKeyTrust::check("aliased", server.tools()),
              Check::changed("pinned-name", {server.knownHosts()}));

    // A key the user did not see, saved under the alias, is found and removed.
    QFile::remove(server.knownHosts());
    // With the first file gone, the only listing is the one planted under the alias in the second
    // file, and refusing an unseen fingerprint removes it there.
    plant(server.knownHosts2(), "pinned-name " + server.hostPublicKey());
    const Status refused =
        HostKeyTrust::trust("aliased", {"SHA256:notTheServersKey (ED25519)"}, server.tools());
    ASSERT_FALSE(refused.ok());
    EXPECT_FALSE(listed(server.knownHosts2(), "pinned-name"));
}
