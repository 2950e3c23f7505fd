// The review marks: fingerprints, marks that lapse when a file's diff changes, the stored value
// under "review.v1" across a restart, the cap of 200 sessions, unreadable stored values, and files
// whose patch the daemon cut or left out.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimeZone>

#include "Model/Review/ReviewStore.hpp"
#include "Platform/DefaultsStore.hpp"
#include "ReviewTestSupport.hpp"

using reviewtest::entry;
using reviewtest::patchOf;

namespace {

class ReviewStoreTest : public testing::Test {
  protected:
    QString path() const { return dir.filePath("defaults.json"); }
    std::unique_ptr<ReviewStore> store() {
        return std::make_unique<ReviewStore>(defaults, [this] { return now; });
    }

    // Declared before defaults, whose initializer calls path() on it.
    QTemporaryDir dir;
    DefaultsStore defaults{path()};
    QDateTime now{QDate(2025, 2, 14), QTime(12, 0), QTimeZone::utc()};
};

}  // namespace

TEST_F(ReviewStoreTest, TheFingerprintCoversTheCountsAndThePatch) {
    // For an empty patch with counts 0 and 0 the hashed text is "0/0\n"; the fingerprint keeps the
    // first 12 bytes of its SHA-256, in hex.
    const QByteArray digest =
        QCryptographicHash::hash("0/0\n", QCryptographicHash::Sha256).left(12).toHex();
    EXPECT_EQ(ReviewStore::fingerprint(u"", 0, 0), QString::fromLatin1(digest));
    // Twelve bytes in hex give 24 characters whatever the input.
    EXPECT_EQ(ReviewStore::fingerprint(u"x", 3, 1).size(), 24);
    // Swapping the two counts changes the fingerprint, so their order matters.
    EXPECT_NE(ReviewStore::fingerprint(u"x", 3, 1), ReviewStore::fingerprint(u"x", 1, 3));
    EXPECT_NE(ReviewStore::fingerprint(u"x", 1, 1), ReviewStore::fingerprint(u"y", 1, 1));
}

TEST_F(ReviewStoreTest, AMarkLapsesWhenTheDiffChangesAndSurvivesARestart) {
    auto reviews = store();
    // A mark is found by path, fingerprint and session key together.
    EXPECT_EQ(reviews->mark("a.txt", "f1", "local|s1"), ReviewMark::Unviewed);
    reviews->setViewed(true, "a.txt", "f1", "local|s1");
    EXPECT_EQ(reviews->mark("a.txt", "f1", "local|s1"), ReviewMark::Viewed);
    EXPECT_EQ(reviews->mark("b.txt", "f1", "local|s1"), ReviewMark::Unviewed);
    // Same file and fingerprint in another session: the mark does not carry over.
    EXPECT_EQ(reviews->mark("a.txt", "f1", "local|s2"), ReviewMark::Unviewed);
    // A new fingerprint for a file viewed under an older one reads as ChangedSinceViewed, not as
    // Unviewed.
    EXPECT_EQ(reviews->mark("a.txt", "f2", "local|s1"), ReviewMark::ChangedSinceViewed);

    // The stored value: seconds since 2001-01-01 UTC, the files by path.
    const QJsonObject stored =
        QJsonDocument::fromJson(*defaults.dataValue("review.v1")).object()["local|s1"].toObject();
    EXPECT_EQ(stored["files"].toObject()["a.txt"].toString(), "f1");
    // now's time counted in seconds from 2001, the record's last change.
    EXPECT_DOUBLE_EQ(stored["used"].toDouble(), 761227200.0);

    // A second DefaultsStore on the same file, so the mark below comes from the file and not from
    // memory.
    DefaultsStore reread(path());
    ReviewStore restarted(reread);
    EXPECT_EQ(restarted.mark("a.txt", "f1", "local|s1"), ReviewMark::Viewed);
    // Viewing under f2 replaces the f1 record for this file.
    restarted.setViewed(true, "a.txt", "f2", "local|s1");
    EXPECT_EQ(restarted.mark("a.txt", "f2", "local|s1"), ReviewMark::Viewed);
    // Unviewing removes the mark entirely, so the file reads Unviewed rather than
    // ChangedSinceViewed.
    restarted.setViewed(false, "a.txt", "f2", "local|s1");
    EXPECT_EQ(restarted.mark("a.txt", "f2", "local|s1"), ReviewMark::Unviewed);
    // Unmarking in a session without a record makes an empty record.
    restarted.setViewed(false, "x", "f", "local|s9");
    EXPECT_TRUE(restarted.sessionKeys().contains("local|s9"));
}

TEST_F(ReviewStoreTest, AtMostTwoHundredSessionsAreKeptTheLeastRecentlyChangedGo) {
    auto reviews = store();
    for (int i = 0; i < 200; ++i) {
        // Each session is changed one second after the one before, so s0 is the least recently
        // changed.
        now = now.addSecs(1);
        reviews->setViewed(true, "a", "f", QStringLiteral("local|s%1").arg(i));
    }
    EXPECT_EQ(reviews->sessionKeys().size(), 200);
    now = now.addSecs(1);
    // The 201st session pushes out s0, the oldest, and the count stays at 200.
    reviews->setViewed(true, "a", "f", "local|new");
    EXPECT_EQ(reviews->sessionKeys().size(), 200);
    EXPECT_FALSE(reviews->sessionKeys().contains("local|s0"));
    EXPECT_TRUE(reviews->sessionKeys().contains("local|s1"));
    EXPECT_TRUE(reviews->sessionKeys().contains("local|new"));
}

TEST_F(ReviewStoreTest, AStoredValueOfAnotherShapeGivesAnEmptyStoreAndIsReplaced) {
    // Not JSON; a file fingerprint that is a number; a session without "used"; an array instead of
    // an object.
    const QList<QByteArray> values{"not json", R"({"local|s1": {"files": {"a": 1}, "used": 3}})",
                                   R"({"local|s1": {"files": {}}})", R"([1, 2])"};
    for (const QByteArray& value : values) {
        SCOPED_TRACE(value.toStdString());
        defaults.setData("review.v1", value);
        auto reviews = store();
        EXPECT_TRUE(reviews->sessionKeys().isEmpty());
        reviews->setViewed(true, "a", "f", "local|s1");
        // A store made afterwards reads the new mark, so the unreadable value was replaced.
        EXPECT_EQ(ReviewStore(defaults).mark("a", "f", "local|s1"), ReviewMark::Viewed);
    }
    // A string stored under the key, rather than data, also loads as an empty store.
    defaults.setString("review.v1", "a string, not data");
    EXPECT_TRUE(store()->sessionKeys().isEmpty());
}

// A file whose patch the daemon cut or left out may change again with the same fingerprint: it is
// never shown as viewed unless its patch still names the blobs (git's "index" line).
TEST_F(ReviewStoreTest, AFileWhosePatchWasCutOrLeftOutIsNeverViewedOnItsFingerprintAlone) {
    const QString whole = patchOf("a.txt", {"old"}, {"new", "more"});
    // The empty fourth argument gives a cut patch that lacks git's index line.
    QString cutWithoutIndex = patchOf("a.txt", {"old"}, {"new"}, QString());
    struct Case {
        const char* name;
        DiffFile file;
        bool trackable;
    } const cases[] = {
        {"whole patch", entry("a.txt", whole, 2, 1), true},
        {"cut, but git's index line names the blobs",
         entry("a.txt", patchOf("a.txt", {"old"}, {"new"}), 2, 1), true},
        {"cut without an index line", entry("a.txt", cutWithoutIndex, 2, 1), false},
        {"left out by the daemon", entry("a.txt", QString(), 2, 1), false},
        {"a large untracked file left out",
         entry("big.bin", QString(), 0, 0, DiffFile::Change::Untracked), false},
        {"an untracked folder", entry("dist/", QString(), 0, 0, DiffFile::Change::Untracked), true},
    };
    // One store and one session serve every case; each case unmarks at its end, so the next case
    // starts from Unviewed.
    auto reviews = store();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReviewStore::canTrack(c.file), c.trackable);
        reviews->setViewed(true, c.file.path, ReviewStore::fingerprint(c.file), "local|s1");
        // A file that cannot be tracked reads ChangedSinceViewed even right after being marked
        // with its own fingerprint.
        EXPECT_EQ(reviews->mark(c.file, "local|s1"),
                  c.trackable ? ReviewMark::Viewed : ReviewMark::ChangedSinceViewed);
        reviews->setViewed(false, c.file.path, ReviewStore::fingerprint(c.file), "local|s1");
        // Unmarking gives Unviewed whether or not the file can be tracked.
        EXPECT_EQ(reviews->mark(c.file, "local|s1"), ReviewMark::Unviewed);
    }
}
