// Codex's figures from real log folders in a temporary home: which day folders and files are
// looked at, which line of a file counts, and how a line becomes windows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "Model/Usage/CodexUsage.hpp"

namespace {

const QDateTime kNow = QDateTime(QDate(2025, 9, 10), QTime(12, 0), Qt::UTC);

// A window of a rate-limit line; a missing field stays out.
QJsonObject limit(double used, std::optional<double> minutes = 300,
                  std::optional<double> resetsAt = std::nullopt) {
    QJsonObject window{{"used_percent", used}};
    if (minutes)
        window.insert("window_minutes", *minutes);
    if (resetsAt)
        window.insert("resets_at", *resetsAt);
    return window;
}

QByteArray line(const QJsonObject& rateLimits,
                const QJsonValue& timestamp = QStringLiteral("2025-09-10T11:00:00.000Z")) {
    QJsonObject object{
        {"type", "event_msg"},
        {"payload", QJsonObject{{"type", "token_count"}, {"rate_limits", rateLimits}}}};
    if (!timestamp.isUndefined())
        object.insert("timestamp", timestamp);
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray primary(double used) {
    return line({{"primary", limit(used)}});
}

class CodexUsageTest : public testing::Test {
  protected:
    // Writes a log under sessions/ with `age` seconds before kNow as its modification time.
    QString write(const QString& relative, const QByteArray& content, qint64 age = 60) {
        const QString path = root + "/sessions/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.setFileTime(kNow.addSecs(-age), QFileDevice::FileModificationTime));
        return path;
    }
    std::optional<AgentUsage> read() { return CodexUsage::read(root, kNow); }
    // The percent of the first window read, or -1 when there is none.
    double firstPercent() {
        const auto usage = read();
        return usage && !usage->windows.isEmpty() ? usage->windows[0].percent : -1;
    }

    QTemporaryDir home;
    QString root = home.path();
};

TEST_F(CodexUsageTest, NoSessionsFolderIsNothingAndAnEmptyOneHasNotReportedYet) {
    EXPECT_EQ(read(), std::nullopt);
    ASSERT_TRUE(QDir(home.path()).mkpath("sessions"));
    EXPECT_EQ(read(), AgentUsage::failure("Codex hasn't reported its limits yet."));
}

TEST_F(CodexUsageTest, OnlyTheNewestThreeDayFoldersByNameAreLookedAt) {
    // Names are compared as text, so "9" comes before "10"; the newest log overall lies in the
    // fourth day folder and is never read.
    write("2025/9/30/a.jsonl", primary(930), 500);
    write("2025/10/03/a.jsonl", primary(1003), 400);
    write("2025/10/02/a.jsonl", primary(1002), 300);
    write("2025/10/01/a.jsonl", primary(1001), 1);
    EXPECT_EQ(firstPercent(), 1002);

    // A newest month with one day folder gives that day; the others come from the month before.
    QTemporaryDir other;
    root = other.path();
    write("2025/09/01/a.jsonl", primary(901), 900);
    write("2025/08/31/a.jsonl", primary(831), 800);
    write("2025/08/30/a.jsonl", primary(830), 700);
    write("2025/08/29/a.jsonl", primary(829), 1);
    write("2024/12/31/a.jsonl", primary(1231), 2);
    EXPECT_EQ(firstPercent(), 830);
}

TEST_F(CodexUsageTest, LogsAreTakenNewestFirstAndOnlyTheTenNewest) {
    write("2025/09/10/.hidden.jsonl", primary(1), 1);
    write("2025/09/10/upper.JSONL", primary(2), 1);
    write("2025/09/10/notes.txt", primary(3), 1);
    write("2025/09/10/log.jsonl.bak", primary(4), 1);
    for (int i = 0; i < 10; ++i)
        write(QStringLiteral("2025/09/10/quiet-%1.jsonl").arg(i), "{\"type\":\"message\"}\n",
              10 + i);
    write("2025/09/10/oldest.jsonl", primary(99), 1000);
    EXPECT_EQ(read(), AgentUsage::failure("Codex hasn't reported its limits yet."));

    write("2025/09/10/quiet-9.jsonl", primary(42), 5);
    EXPECT_EQ(firstPercent(), 42);
}

TEST_F(CodexUsageTest, TheLastRateLimitLineOfAFileCountsAndNothingBeforeIt) {
    // The newest file's last rate-limit line is broken: that file yields nothing, and the next
    // file counts, not the earlier good line of the same file.
    write("2025/09/10/new.jsonl",
          primary(11) + "{\"type\":\"message\"}\n" + "{\"payload\":{\"rate_limits\":" + "\n" +
              "\n{\"type\":\"message\"}\n",
          1);
    write("2025/09/10/old.jsonl", primary(22) + primary(23) + "{\"type\":\"message\"}\n", 2);
    EXPECT_EQ(firstPercent(), 23);

    // A rate-limit line more than 512 KiB before the end is out of reach.
    write("2025/09/10/new.jsonl", primary(33) + QByteArray(600 * 1024, ' ') + "\n", 1);
    EXPECT_EQ(firstPercent(), 23);
    // Within reach even when the tail cuts the file's first line.
    write("2025/09/10/new.jsonl", QByteArray(600 * 1024, 'x') + "\n" + primary(44), 1);
    EXPECT_EQ(firstPercent(), 44);

    // Rate limits without a usable window let the next file count.
    write("2025/09/10/new.jsonl", line({{"primary", QJsonObject{{"window_minutes", 300}}}}), 1);
    EXPECT_EQ(firstPercent(), 23);
    write("2025/09/10/new.jsonl", line({}), 1);
    EXPECT_EQ(firstPercent(), 23);
}

TEST_F(CodexUsageTest, WindowsAreLabelledByTheirLength) {
    const struct {
        qint64 minutes;
        const char* label;
    } rows[] = {{300, "Session"}, {10080, "Week"},  {1440, "1 days"}, {2880, "2 days"},
                {0, "0 days"},    {120, "2 hours"}, {90, "90 min"},   {-60, "-1 hours"}};
    for (const auto& row : rows)
        EXPECT_EQ(CodexUsage::label(row.minutes), row.label) << row.minutes;
}

TEST_F(CodexUsageTest, ALineBecomesWindowsInOrderWithPassedResetsAtZero) {
    const double future = kNow.toSecsSinceEpoch() + 3600;
    const double past = kNow.toSecsSinceEpoch() - 1;
    write("2025/09/10/a.jsonl", line({{"secondary", limit(70, 10080, past)},
                                      {"primary", limit(12.5, 300, future)},
                                      {"tertiary", limit(99)}}));
    const auto usage = read();
    ASSERT_TRUE(usage);
    ASSERT_EQ(usage->windows.size(), 2);
    EXPECT_EQ(usage->windows[0], (UsageWindow{"Session", 12.5, kNow.addSecs(3600)}));
    EXPECT_EQ(usage->windows[1], (UsageWindow{"Week", 0, std::nullopt}));
    EXPECT_EQ(usage->asOf, QDateTime(QDate(2025, 9, 10), QTime(11, 0), Qt::UTC));
    EXPECT_FALSE(usage->problem);

    // Odd numbers: no length counts as 0 days, lengths and resets beyond any calendar never
    // reach an integer, a reset far in the past has passed.
    write("2025/09/10/a.jsonl", line({{"primary", limit(5, std::nullopt, 1e300)},
                                      {"secondary", limit(1e300, 1e300, -1e300)}}));
    const auto odd = read();
    ASSERT_TRUE(odd);
    ASSERT_EQ(odd->windows.size(), 2);
    EXPECT_EQ(odd->windows[0], (UsageWindow{"0 days", 5, std::nullopt}));
    EXPECT_EQ(odd->windows[1], (UsageWindow{"0 days", 0, std::nullopt}));
}

TEST_F(CodexUsageTest, ALineWithoutAReadableTimeTakesTheFilesTime) {
    for (const QJsonValue& timestamp :
         {QJsonValue(QJsonValue::Undefined), QJsonValue("yesterday"), QJsonValue(12)}) {
        write("2025/09/10/a.jsonl", line({{"primary", limit(1)}}, timestamp), 120);
        const auto usage = read();
        ASSERT_TRUE(usage);
        EXPECT_EQ(usage->asOf, kNow.addSecs(-120));
    }
}

TEST_F(CodexUsageTest, CodexHomeReplacesTheHomeFolder) {
    const QByteArray saved = qgetenv("CODEX_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("CODEX_HOME");
    qunsetenv("CODEX_HOME");
    EXPECT_EQ(CodexUsage::homeFolder(), QDir::home().filePath(".codex"));
    qputenv("CODEX_HOME", home.path().toUtf8());
    EXPECT_EQ(CodexUsage::homeFolder(), home.path());
    qputenv("CODEX_HOME", "");
    EXPECT_EQ(CodexUsage::homeFolder(), "");
    if (wasSet)
        qputenv("CODEX_HOME", saved);
    else
        qunsetenv("CODEX_HOME");
}

}  // namespace
