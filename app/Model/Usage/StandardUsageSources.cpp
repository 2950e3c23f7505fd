/*
 * Backs the UsageSources calls with the app's own readers. Codex figures come through CodexUsage,
 * the login stamp through ClaudeLogin, and vendor fetches through the one ClaudeUsage made at
 * construction. The two reading lambdas go to runOffThread with this object as context, and each
 * done callback is moved on unchanged.
 */
#include "Model/Usage/StandardUsageSources.hpp"

#include "Model/Usage/ClaudeUsage.hpp"
#include "Model/Usage/CodexUsage.hpp"
#include "Platform/OffThread.hpp"

namespace {

// UTC wall clock, given to both the Codex read and ClaudeUsage.
QDateTime now() {
    return QDateTime::currentDateTimeUtc();
}

}  // namespace

StandardUsageSources::StandardUsageSources(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_places(ClaudeLogin::Places::standard(bus)) {
    m_claude = new ClaudeUsage(
        ClaudeUsage::standardBase(),
        [places = m_places](const QDateTime& at) { return ClaudeLogin::accessToken(places, at); },
        &now, this);
}

void StandardUsageSources::readCodex(std::function<void(std::optional<AgentUsage>)> done) {
    runOffThread(
        this, [] { return CodexUsage::read(CodexUsage::homeFolder(), now()); }, std::move(done));
}

void StandardUsageSources::claudeLogin(std::function<void(QByteArray)> done) {
    runOffThread(
        this, [places = m_places] { return ClaudeLogin::stamp(places); }, std::move(done));
}

void StandardUsageSources::fetchClaude(std::optional<ClaudeToken> cached,
                                       std::function<void(ClaudeFetch)> done) {
    m_claude->fetch(std::move(cached), std::move(done));
}
