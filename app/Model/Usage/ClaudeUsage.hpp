// Claude Code's subscription usage from its vendor's usage endpoint: one HTTPS GET of
// "/api/oauth/usage" with the agent CLI's own login as a bearer token, turned into the windows
// "Session", "Week" and "Week · <model>". Every failure becomes an `AgentUsage` without windows and
// with one sentence for the user; a 429 carries no sentence (the store writes the wait message).
//
// The token goes into the request's Authorization header and nowhere else: no log, no message, no
// child process. A redirect is never followed (it would carry the token to another origin); a 3xx
// reads as an answer without usage. A token that could not stand in a header line (a control
// character, a line break) is never sent.
//
// Every request ends by its deadline (15 seconds for the whole request, not only between bytes),
// and an answer over a megabyte is not read on: a slow or endless server costs one failure.
//
// Owns its HTTP client; requests still running when it is destroyed are dropped unanswered.
// GUI thread.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

#include "Model/Usage/UsageSources.hpp"
#include "Platform/HttpClient.hpp"

class ClaudeUsage : public QObject {
    Q_OBJECT
  public:
    // Reads the stored login; blocking, run on a worker thread.
    using ReadLogin = std::function<ClaudeLoginRead(const QDateTime& now)>;
    using Now = std::function<QDateTime()>;

    ClaudeUsage(QUrl base, ReadLogin readLogin, Now now, QObject* parent = nullptr);

    // The vendor's API, or the address in PIVRA_CLAUDE_USAGE_BASE when that is an https address
    // or an http address on 127.0.0.1 (a test's server); any other value is ignored.
    static QUrl standardBase();
    static std::optional<QUrl> acceptedBase(const QString& text);

    // A remembered token that is not about to expire is used first; the stored login is read
    // (once) when there is none, when it expires within 60 seconds, or when the vendor has just
    // rejected it. At most two requests.
    void fetch(std::optional<ClaudeToken> cached, std::function<void(ClaudeFetch)> done);

    // The windows of a 200 answer; none when the body is no usage answer (a member of another
    // kind anywhere, or a limit without "kind").
    static std::optional<UsageWindows> decode(const QByteArray& body);

    // The longest a request may take as a whole.
    void setDeadline(std::chrono::milliseconds deadline) { m_deadline = deadline; }

  private:
    void readAndFetch(std::function<void(ClaudeFetch)> done);
    void request(const ClaudeToken& token, std::function<void(AgentUsage)> done);

    QUrl m_base;
    ReadLogin m_readLogin;
    Now m_now;
    HttpClient m_client;
    std::chrono::milliseconds m_deadline{15000};
};
