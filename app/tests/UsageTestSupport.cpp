/*
 * Builders for windows and usages, and fake sources that answer only through the event loop. Each
 * call is first recorded. Its callback is then queued on a private QObject, so it runs after the
 * caller has returned. Fetch answers come from the `answers` queue in order, and while
 * `holdFetches` is set they are kept until release().
 */
#include "UsageTestSupport.hpp"

#include <QMetaObject>

namespace usagetest {

UsageWindow window(const QString& label, double percent, qint64 resetsInSeconds,
                   const QDateTime& from) {
    UsageWindow window{label, percent, std::nullopt};
    // A negative count means no reset. Zero gives a reset at `from` itself.
    if (resetsInSeconds >= 0)
        window.resetsAt = from.addSecs(resetsInSeconds);
    return window;
}

AgentUsage usage(UsageWindows windows, const QDateTime& asOf) {
    AgentUsage usage;
    usage.windows = std::move(windows);
    usage.asOf = asOf;
    return usage;
}

void FakeUsageSources::post(std::function<void()> work) {
    QMetaObject::invokeMethod(&m_context, std::move(work), Qt::QueuedConnection);
}

void FakeUsageSources::readCodex(std::function<void(std::optional<AgentUsage>)> done) {
    calls << QStringLiteral("codex");
    post([done = std::move(done), codex = codex] { done(codex); });
}

void FakeUsageSources::claudeLogin(std::function<void(QByteArray)> done) {
    calls << QStringLiteral("login");
    // Without a login the callback gets empty data. The stamp is captured by value at call time,
    // so changing `login` later does not alter an answer already queued.
    post([done = std::move(done), stamp = hasLogin ? login : QByteArray()] { done(stamp); });
}

void FakeUsageSources::fetchClaude(std::optional<ClaudeToken> cached,
                                   std::function<void(ClaudeFetch)> done) {
    calls << QStringLiteral("fetch");
    fetchedWith.push_back(cached);
    ClaudeFetch answer{AgentUsage::failure(QStringLiteral("Anthropic didn't return usage.")),
                       std::nullopt};
    // With the queue empty, the fetch answers with the fixed failure above.
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    auto deliver = [done = std::move(done), answer] { done(answer); };
    if (holdFetches)
        m_held.push_back(std::move(deliver));
    else
        post(std::move(deliver));
}

void FakeUsageSources::release() {
    holdFetches = false;
    // std::exchange empties the held list before posting. holdFetches is already false, so any
    // fetch made from a released callback is posted directly and not held again.
    for (auto& held : std::exchange(m_held, {}))
        post(std::move(held));
}

}  // namespace usagetest
