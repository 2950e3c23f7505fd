// Codex's usage-limit windows from its own session logs, read only: the last rate-limit line of
// the newest log that has one. The logs lie under "sessions" in Codex's home folder ($CODEX_HOME,
// else ~/.codex) in year, month and day folders; only the newest three day folders and of their
// logs the ten modified last are looked at, and of each only the last 512 KiB.
//
// Nothing is an error: an unreadable folder, file or line yields nothing and the next file is
// tried. Blocks on the file system; no state, any thread.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "Model/Usage/AgentUsage.hpp"

namespace CodexUsage {

// $CODEX_HOME when the process has it (even empty), else ".codex" in the home folder.
QString homeFolder();

// None when there is no "sessions" folder; else the windows of the newest rate-limit line, or no
// windows and "Codex hasn't reported its limits yet." when none of the newest logs has one.
// Windows whose reset lies at or before `now` have passed: they read 0 percent with no reset time.
std::optional<AgentUsage> read(const QString& home, const QDateTime& now);

// The stored label of a window `minutes` long: "Week", "Session", or "<n> days", "<n> hours",
// "<n> min".
QString label(qint64 minutes);

}  // namespace CodexUsage
