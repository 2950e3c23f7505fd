// Recent folders per host over a real defaults file: order by use, exact paths, the limit of ten
// per host (applied to every host at the next record), and what makes the stored list unreadable.
#include "Model/Folders/RecentDirectoryStore.hpp"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "Platform/DefaultsStore.hpp"

namespace {

// Each test gets a fresh temporary folder with its own defaults file, so no stored list carries
// over from one test to the next.
class RecentDirectoryStoreTest : public testing::Test {
  protected:
    RecentDirectoryStoreTest() : m_defaults(m_dir.path() + QStringLiteral("/defaults.json")) {}

    // Every call makes a new store over the same defaults file, so a second call reads back what
    // the first one wrote. The lambda reads m_now each time it is called, so a test moves the
    // clock by changing that field.
    std::unique_ptr<RecentDirectoryStore> store() {
        return std::make_unique<RecentDirectoryStore>(m_defaults, [this] { return m_now; });
    }
    // Joins host and path as "host:path", so one list comparison checks order and host together;
    // host "ssh:b" with "/a" gives "ssh:b:/a".
    static QStringList paths(const QList<RecentDirectory>& entries) {
        QStringList list;
        for (const auto& entry : entries)
            list << entry.hostID + ":" + entry.path;
        return list;
    }

    QTemporaryDir m_dir;
    DefaultsStore m_defaults;
    QDateTime m_now = QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
};

}  // namespace

TEST_F(RecentDirectoryStoreTest, RecordingMovesAFolderToTheFrontPerHostAndExactPath) {
    auto recent = store();
    recent->record("local", "/a");
    recent->record("local", "/a/");
    recent->record("ssh:b", "/a");
    recent->record("local", "~/a");
    m_now = m_now.addSecs(60);
    // Before this record the list runs ~/a, ssh:b:/a, /a/, /a, newest first. Recording "/a" again
    // moves its one entry to the front instead of adding a copy, and the others keep their order.
    recent->record("local", "/a");
    EXPECT_EQ(paths(recent->entries()),
              (QStringList{"local:/a", "local:~/a", "ssh:b:/a", "local:/a/"}));
    // Only the moved entry takes the new time, 60 seconds after the start.
    EXPECT_EQ(recent->entries().first().lastUsedAt, m_now);
    EXPECT_EQ(paths(recent->directories("ssh:b")), (QStringList{"ssh:b:/a"}));
    EXPECT_TRUE(recent->directories("ssh:none").isEmpty());

    // Stored as seconds since 2001 and read back the same.
    const QJsonArray stored =
        QJsonDocument::fromJson(*m_defaults.dataValue(RecentDirectoryStore::kKey)).array();
    // 978307200 is the difference between Unix seconds and the stored count, so the expected value
    // is m_now's Unix seconds less that offset.
    EXPECT_DOUBLE_EQ(stored.first().toObject()["lastUsedAt"].toDouble(),
                     double(m_now.toSecsSinceEpoch() - 978307200));
    // A new store over the same file loads entries equal to the live ones, times included.
    EXPECT_EQ(store()->entries(), recent->entries());
}

TEST_F(RecentDirectoryStoreTest, EachHostKeepsItsTenMostRecentFolders) {
    auto recent = store();
    // Recorded first, so it is the oldest entry overall and must still survive trimming of the
    // other host.
    recent->record("ssh:b", "/keep");
    // Eleven folders, /f0 to /f10, one over the limit.
    for (int i = 0; i < 11; ++i)
        recent->record("local", QStringLiteral("/f%1").arg(i));
    const auto local = recent->directories("local");
    ASSERT_EQ(local.size(), 10);
    EXPECT_EQ(local.first().path, "/f10");
    // /f0, the oldest local folder, is the one dropped.
    EXPECT_EQ(local.last().path, "/f1");
    EXPECT_EQ(paths(recent->directories("ssh:b")), (QStringList{"ssh:b:/keep"}));
}

TEST_F(RecentDirectoryStoreTest, AnOverlongStoredListLoadsAsItIsAndIsTrimmedAtTheNextRecord) {
    QJsonArray array;
    // Twelve entries for one host, two over the limit, all with the same time.
    for (int i = 0; i < 12; ++i)
        array.append(QJsonObject{{"hostID", "local"},
                                 {"path", QStringLiteral("/p%1").arg(i)},
                                 {"lastUsedAt", 700000000.5}});
    m_defaults.setData(RecentDirectoryStore::kKey, QJsonDocument(array).toJson());
    auto recent = store();
    // Loading does not trim.
    EXPECT_EQ(recent->entries().size(), 12);
    // A record for an unrelated host still trims every host, so local drops from twelve to ten.
    recent->record("ssh:other", "/x");
    EXPECT_EQ(recent->directories("local").size(), 10);
}

TEST_F(RecentDirectoryStoreTest, OneBadEntryEmptiesTheWholeList) {
    // An entry without lastUsedAt, a lastUsedAt that is a string, and an object instead of an
    // array.
    for (const QByteArray& data :
         {QByteArray("[{\"hostID\":\"local\",\"path\":\"/a\",\"lastUsedAt\":1},"
                     "{\"hostID\":\"local\",\"path\":\"/b\"}]"),
          QByteArray("[{\"hostID\":\"local\",\"path\":\"/a\",\"lastUsedAt\":\"2024\"}]"),
          QByteArray("{}")}) {
        SCOPED_TRACE(data.toStdString());
        m_defaults.setData(RecentDirectoryStore::kKey, data);
        // One bad entry empties the whole list instead of being skipped.
        EXPECT_TRUE(store()->entries().isEmpty());
        // Loading leaves the stored bytes as they were.
        EXPECT_EQ(m_defaults.dataValue(RecentDirectoryStore::kKey), data);
    }
}
