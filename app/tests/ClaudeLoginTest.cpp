// Claude Code's stored login: which place is read (its credentials file before the Secret
// Service), what each outcome means, and the two members of the login record that are read.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Model/Usage/ClaudeLogin.hpp"

namespace {

const QDateTime kNow = QDateTime(QDate(2025, 9, 10), QTime(12, 0), Qt::UTC);
const qint64 kNowMs = kNow.toMSecsSinceEpoch();

QString problemOf(const ClaudeLoginRead& read) {
    const auto* problem = std::get_if<ClaudeLoginProblem>(&read);
    return problem ? problem->message : QString();
}

TEST(ClaudeLoginTest, TheRecordGivesTheAccessTokenAndItsExpiry) {
    const QString apiKey = "Claude Code uses an API key, which has no subscription limits.";
    const QString expired = "Claude Code's login expired. Using Claude Code renews it.";
    const struct {
        const char* name;
        QByteArray record;
        std::optional<ClaudeToken> token;
        QString problem;
    } rows[] = {
        {"no expiry",
         R"({"claudeAiOauth":{"accessToken":"t","refreshToken":"r"},"x":1})",
         ClaudeToken{"t", std::nullopt},
         {}},
        {"an expiry ahead",
         R"({"claudeAiOauth":{"accessToken":"t","expiresAt":)" +
             QByteArray::number(kNowMs + 60000) + "}}",
         ClaudeToken{"t", kNow.addSecs(60)},
         {}},
        {"an expiry beyond any calendar",
         R"({"claudeAiOauth":{"accessToken":"t","expiresAt":1e300}})",
         ClaudeToken{"t", std::nullopt},
         {}},
        {"a null expiry",
         R"({"claudeAiOauth":{"accessToken":"t","expiresAt":null}})",
         ClaudeToken{"t", std::nullopt},
         {}},
        {"expired",
         R"({"claudeAiOauth":{"accessToken":"t","expiresAt":)" + QByteArray::number(kNowMs - 1) +
             "}}",
         std::nullopt, expired},
        {"expired long ago", R"({"claudeAiOauth":{"accessToken":"t","expiresAt":-1e300}})",
         std::nullopt, expired},
        {"a null login", R"({"claudeAiOauth":null})", std::nullopt, apiKey},
        {"no login", R"({"apiKey":"k"})", std::nullopt, apiKey},
        {"a token that is no text", R"({"claudeAiOauth":{"accessToken":5}})", std::nullopt, apiKey},
        {"no token", R"({"claudeAiOauth":{"expiresAt":5}})", std::nullopt, apiKey},
        {"an expiry as text", R"({"claudeAiOauth":{"accessToken":"t","expiresAt":"soon"}})",
         std::nullopt, apiKey},
        {"not JSON", "token", std::nullopt, apiKey},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ClaudeLoginRead read = ClaudeLogin::fromRecord(row.record, kNow);
        if (row.token) {
            ASSERT_TRUE(std::holds_alternative<ClaudeToken>(read)) << problemOf(read).toStdString();
            EXPECT_EQ(std::get<ClaudeToken>(read), *row.token);
        } else {
            EXPECT_EQ(problemOf(read), row.problem);
            EXPECT_FALSE(std::get<ClaudeLoginProblem>(read).denied);
        }
    }
}

class ClaudeLoginPlacesTest : public testing::Test {
  protected:
    ClaudeLogin::Places places() {
        ClaudeLogin::Places places;
        places.credentialsFile = dir.filePath(".credentials.json");
        places.keyringStamp = [this] { return keyringHas ? keyringItem : QByteArray(); };
        places.readKeyring = [this] {
            ++keyringReads;
            return keyring;
        };
        return places;
    }
    void writeFile(const QByteArray& content) {
        QFile file(dir.filePath(".credentials.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir dir;
    bool keyringHas = false;
    QByteArray keyringItem = "/org/freedesktop/secrets/collection/login/1@1700000000";
    KeychainSecret::Result keyring{KeychainSecret::Outcome::NotFound, {}};
    int keyringReads = 0;
};

TEST_F(ClaudeLoginPlacesTest, TheKeyringIsAskedWhenThereIsNoFile) {
    using O = KeychainSecret::Outcome;
    const struct {
        const char* name;
        KeychainSecret::Result keyring;
        QString problem;
        bool denied;
    } rows[] = {
        {"nothing stored",
         {O::NotFound, {}},
         "Claude Code isn't logged in on this computer.",
         false},
        {"a refusal",
         {O::Failed, {}},
         "Pivra may not read Claude Code's login. Turn usage on again and allow access when your "
         "keyring asks.",
         true},
        {"a login", {O::Found, R"({"claudeAiOauth":{"accessToken":"k"}})"}, {}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        keyring = row.keyring;
        const ClaudeLoginRead read = ClaudeLogin::accessToken(places(), kNow);
        if (row.problem.isEmpty()) {
            EXPECT_EQ(std::get<ClaudeToken>(read).value, "k");
        } else {
            EXPECT_EQ(problemOf(read), row.problem);
            EXPECT_EQ(std::get<ClaudeLoginProblem>(read).denied, row.denied);
        }
    }
}

TEST_F(ClaudeLoginPlacesTest, TheFileWinsAndOneThatCannotBeReadIsARefusal) {
    EXPECT_FALSE(ClaudeLogin::hasLogin(places()));
    keyringHas = true;
    EXPECT_TRUE(ClaudeLogin::hasLogin(places()));
    keyringHas = false;

    writeFile(R"({"claudeAiOauth":{"accessToken":"from-file"}})");
    keyring = {KeychainSecret::Outcome::Found, R"({"claudeAiOauth":{"accessToken":"k"}})"};
    EXPECT_TRUE(ClaudeLogin::hasLogin(places()));
    EXPECT_EQ(std::get<ClaudeToken>(ClaudeLogin::accessToken(places(), kNow)).value, "from-file");
    EXPECT_EQ(keyringReads, 0);

    // A folder in the file's place exists but cannot be read as a file.
    ASSERT_TRUE(QFile::remove(dir.filePath(".credentials.json")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(".credentials.json"));
    const ClaudeLoginRead read = ClaudeLogin::accessToken(places(), kNow);
    EXPECT_TRUE(std::get<ClaudeLoginProblem>(read).denied);
    EXPECT_EQ(keyringReads, 0);
}

// The stamp tells a login stored anew from the one seen before, without reading either.
TEST_F(ClaudeLoginPlacesTest, TheStampChangesWhenALoginIsStoredAnew) {
    EXPECT_TRUE(ClaudeLogin::stamp(places()).isEmpty());
    keyringHas = true;
    const QByteArray inKeyring = ClaudeLogin::stamp(places());
    EXPECT_FALSE(inKeyring.isEmpty());
    keyringItem = "/org/freedesktop/secrets/collection/login/2@1700000100";
    EXPECT_NE(ClaudeLogin::stamp(places()), inKeyring);

    writeFile(R"({"claudeAiOauth":{"accessToken":"account-a"}})");
    const QByteArray first = ClaudeLogin::stamp(places());
    EXPECT_TRUE(first.startsWith("file")) << "the file wins";
    EXPECT_EQ(ClaudeLogin::stamp(places()), first);
    // Written again in place, a moment later, with a token of the same length; then replaced by
    // a new file.
    writeFile(R"({"claudeAiOauth":{"accessToken":"account-b"}})");
    {
        QFile file(dir.filePath(".credentials.json"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(2),
                                     QFileDevice::FileModificationTime));
    }
    const QByteArray second = ClaudeLogin::stamp(places());
    EXPECT_NE(second, first);
    ASSERT_TRUE(QFile::remove(dir.filePath(".credentials.json")));
    writeFile(R"({"claudeAiOauth":{"accessToken":"account-c2"}})");
    EXPECT_NE(ClaudeLogin::stamp(places()), second);
    EXPECT_EQ(keyringReads, 0);
}

TEST_F(ClaudeLoginPlacesTest, TheStandardFileFollowsTheAgentsConfigurationFolder) {
    const bool wasSet = qEnvironmentVariableIsSet("CLAUDE_CONFIG_DIR");
    const QByteArray saved = qgetenv("CLAUDE_CONFIG_DIR");
    qputenv("CLAUDE_CONFIG_DIR", dir.path().toUtf8());
    const QDBusConnection noBus(QStringLiteral("none"));
    EXPECT_EQ(ClaudeLogin::Places::standard(noBus).credentialsFile,
              dir.filePath(".credentials.json"));
    EXPECT_FALSE(ClaudeLogin::hasLogin(ClaudeLogin::Places::standard(noBus)));
    writeFile("{}");
    EXPECT_TRUE(ClaudeLogin::hasLogin(ClaudeLogin::Places::standard(noBus)));
    qunsetenv("CLAUDE_CONFIG_DIR");
    EXPECT_EQ(ClaudeLogin::Places::standard(noBus).credentialsFile,
              QDir::home().filePath(".claude/.credentials.json"));
    if (wasSet)
        qputenv("CLAUDE_CONFIG_DIR", saved);
}

}  // namespace
