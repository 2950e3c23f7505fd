// Shared pieces of the usage tests: usage sources whose answers the test sets and whose calls it
// records, and short ways to write windows and usages.
//
// Test thread only (the GUI thread of the test program).
#pragma once

#include <QObject>
#include <QStringList>

#include <deque>
#include <vector>

#include "Model/Usage/UsageSources.hpp"

namespace usagetest {

// A window reset `resetsInSeconds` after `from` (no reset when negative).
UsageWindow window(const QString& label, double percent, qint64 resetsInSeconds = -1,
                   const QDateTime& from = QDateTime::currentDateTimeUtc());
AgentUsage usage(UsageWindows windows, const QDateTime& asOf = QDateTime::currentDateTimeUtc());

// Answers from the event loop, as the real sources do. Records each call in `calls` ("codex",
// "login", "fetch") and the token each fetch was given.
class FakeUsageSources final : public UsageSources {
  public:
    void readCodex(std::function<void(std::optional<AgentUsage>)> done) override;
    void claudeLogin(std::function<void(QByteArray)> done) override;
    void fetchClaude(std::optional<ClaudeToken> cached,
                     std::function<void(ClaudeFetch)> done) override;

    // How many fetches were sent.
    int fetches() const { return int(fetchedWith.size()); }

    std::optional<AgentUsage> codex;
    bool hasLogin = true;
    // The stamp of the stored login while `hasLogin`; another one is a login stored anew.
    QByteArray login = "login-1";
    // The answers of the next fetches, in order; with none left a fetch answers "no usage".
    std::deque<ClaudeFetch> answers;
    // While set, fetches wait until `release()`.
    bool holdFetches = false;
    void release();

    QStringList calls;
    std::vector<std::optional<ClaudeToken>> fetchedWith;

  private:
    void post(std::function<void()> work);

    QObject m_context;
    std::vector<std::function<void()>> m_held;
};

}  // namespace usagetest
