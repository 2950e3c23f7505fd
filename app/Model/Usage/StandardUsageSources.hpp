// The app's usage sources: Codex's logs under its home folder, Claude Code's login in its
// credentials file or the Secret Service, and the vendor's usage endpoint. The blocking reads run
// on the global thread pool; answers come back on the GUI thread. GUI thread.
#pragma once

#include <QDBusConnection>
#include <QObject>

#include "Model/Usage/UsageSources.hpp"

class ClaudeUsage;

class StandardUsageSources final : public QObject, public UsageSources {
    Q_OBJECT
  public:
    // `bus` is where the Secret Service is asked (the session bus in the app).
    explicit StandardUsageSources(const QDBusConnection& bus, QObject* parent = nullptr);

    void readCodex(std::function<void(std::optional<AgentUsage>)> done) override;
    void claudeLogin(std::function<void(QByteArray)> done) override;
    void fetchClaude(std::optional<ClaudeToken> cached,
                     std::function<void(ClaudeFetch)> done) override;

  private:
    ClaudeLogin::Places m_places;
    ClaudeUsage* m_claude;
};
