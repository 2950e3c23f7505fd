// Claude Code's own login, read only and never written: the OAuth access token the agent CLI
// keeps, either in the file it writes on Linux (".credentials.json" in its configuration folder:
// $CLAUDE_CONFIG_DIR, else ".claude" in the home folder) or in the Secret Service under the
// service "Claude Code-credentials". The file wins when it exists, as that is where the CLI keeps
// its login on Linux.
//
// Of the login record only "claudeAiOauth" → "accessToken" and "expiresAt" are read; the token
// lives in memory only and is never logged, shown or handed to a child. A token that holds
// anything but printable ASCII is refused with a message, as it cannot be sent as it stands.
// A login file over a megabyte is no login record and is not read whole.
//
// `hasLogin`, `stamp` and `accessToken` block (a file, a D-Bus search, `secret-tool`): call them on
// a worker thread. No state; any thread.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

#include "Platform/KeychainSecret.hpp"

struct ClaudeToken {
    QString value;  // sent as a bearer token, nowhere else
    std::optional<QDateTime> expiresAt;

    friend bool operator==(const ClaudeToken& a, const ClaudeToken& b) = default;
};

struct ClaudeLoginProblem {
    QString message;      // one sentence for the user
    bool denied = false;  // the login exists but the app may not read it
};

using ClaudeLoginRead = std::variant<ClaudeToken, ClaudeLoginProblem>;

class ClaudeLogin {
    Q_DECLARE_TR_FUNCTIONS(ClaudeLogin)

  public:
    static constexpr const char* kService = "Claude Code-credentials";

    // Where the login may lie; the standard places, or a test's.
    struct Places {
        QString credentialsFile;
        // The stored item and when it was written; empty when there is none (KeychainSecret).
        std::function<QByteArray()> keyringStamp;
        std::function<KeychainSecret::Result()> readKeyring;

        // The CLI's file under $CLAUDE_CONFIG_DIR or ~/.claude, and the Secret Service on `bus`.
        static Places standard(const QDBusConnection& bus);
    };

    // Whether a login is stored at all; reads none of its data.
    static bool hasLogin(const Places& places);
    // Where the login is stored and when it was last written, read from the file's metadata or
    // the keyring item's, never from the login itself: it changes whenever the CLI stores a login
    // (another account, or the same one renewed); empty while no login is stored.
    static QByteArray stamp(const Places& places);
    // The token, or why there is none. A file that exists but cannot be read, and a Secret Service
    // that refuses, are `denied`; nothing stored is "not logged in".
    static ClaudeLoginRead accessToken(const Places& places, const QDateTime& now);
    // The token of a login record's bytes as of `now`.
    static ClaudeLoginRead fromRecord(const QByteArray& json, const QDateTime& now);

    static QString deniedMessage();
    static QString expiredMessage();
    static QString unsendableMessage();
    // Whether a token can stand in a header line: printable ASCII only (no space, no control
    // character, no line break that would start a header line of its own).
    static bool isSendable(const QString& token);
};
