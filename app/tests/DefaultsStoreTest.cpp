/*
 * Checks DefaultsStore, a store of typed values kept in a JSON file at a path it is given. Each
 * value is written through at every change and read back when a store is constructed on the same
 * path. The fixture gives a path inside a temporary folder, with helpers that read and write the
 * raw file. Together the tests cover the round trip, reads of the wrong kind, the valueChanged
 * signal, refused values and the file layout. They also cover files set aside as unreadable, files
 * that cannot be opened, and the notice the app shows for them.
 */
#include "Platform/DefaultsStore.hpp"

#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointF>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <unistd.h>

#include "Model/WindowNotices.hpp"

namespace {

class DefaultsStoreTest : public testing::Test {
  protected:
    // The folders on this path do not exist at first. The store or writeFile creates them.
    QString path() const {
        return m_dir.path() + QStringLiteral("/config/dev.pivra.Pivra/defaults.json");
    }

    QByteArray fileBytes() const {
        QFile file(path());
        // An absent file gives empty bytes, not a failure.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void writeFile(const QByteArray& bytes) const {
        // The folder is made first because a fresh temporary directory lacks it. The ASSERT below
        // returns only from this helper, not from the test.
        QDir().mkpath(QFileInfo(path()).absolutePath());
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(DefaultsStoreTest, KeepsEveryKindAcrossARestart) {
    // The array mixes kinds, and its bytes include a NUL and 0xff. The integer -9007199254740993
    // lies beyond 2^53, which a double cannot hold exactly, so it checks that integers are kept as
    // integers. The inner scope ends the first store before the reload.
    const QVariantList array{QVariant(qlonglong(1)), QVariant(1.0), QVariant(QStringLiteral("x")),
                             QVariant(QByteArray("\x00\xff", 2))};
    const QVariantMap dictionary{{QStringLiteral("on"), true},
                                 {QStringLiteral("nested"), QVariantList{qlonglong(2)}}};
    {
        DefaultsStore store(path());
        store.setBool(QStringLiteral("b"), true);
        store.setInteger(QStringLiteral("i"), -9007199254740993LL);
        store.setReal(QStringLiteral("r"), 13.0);
        store.setString(QStringLiteral("s"), QStringLiteral("dark ✓"));
        store.setData(QStringLiteral("d"), QByteArray("[{\"id\":1}]"));
        store.setArray(QStringLiteral("a"), array);
        store.setDictionary(QStringLiteral("m"), dictionary);
    }
    DefaultsStore reloaded(path());
    EXPECT_EQ(reloaded.boolValue(QStringLiteral("b")), true);
    EXPECT_EQ(reloaded.integerValue(QStringLiteral("i")), -9007199254740993LL);
    EXPECT_EQ(reloaded.realValue(QStringLiteral("r")), 13.0);
    EXPECT_EQ(reloaded.stringValue(QStringLiteral("s")), QStringLiteral("dark ✓"));
    EXPECT_EQ(reloaded.dataValue(QStringLiteral("d")), QByteArray("[{\"id\":1}]"));
    ASSERT_TRUE(reloaded.arrayValue(QStringLiteral("a")).has_value());
    const QVariantList loaded = *reloaded.arrayValue(QStringLiteral("a"));
    ASSERT_EQ(loaded.size(), 4);
    // Array elements keep their kinds: 1 comes back as LongLong and 1.0 as Double, not both as one
    // number type.
    EXPECT_EQ(loaded[0].typeId(), QMetaType::LongLong);
    EXPECT_EQ(loaded[1].typeId(), QMetaType::Double);
    EXPECT_EQ(loaded[3].toByteArray(), QByteArray("\x00\xff", 2));
    EXPECT_EQ(reloaded.dictionaryValue(QStringLiteral("m")), dictionary);
}

TEST_F(DefaultsStoreTest, AValueOfTheWrongKindCountsAsAbsent) {
    DefaultsStore store(path());
    store.setInteger(QStringLiteral("n"), 1);
    store.setString(QStringLiteral("t"), QStringLiteral("YES"));
    store.setReal(QStringLiteral("x"), 1.0);
    // Reads do not convert. An integer 1 is neither a real nor a bool, and the string "YES" is
    // neither a bool nor data. kindOf still reports the stored kind.
    EXPECT_FALSE(store.realValue(QStringLiteral("n")).has_value());
    EXPECT_FALSE(store.boolValue(QStringLiteral("n")).has_value());
    EXPECT_FALSE(store.stringValue(QStringLiteral("n")).has_value());
    EXPECT_FALSE(store.boolValue(QStringLiteral("t")).has_value());
    EXPECT_FALSE(store.dataValue(QStringLiteral("t")).has_value());
    EXPECT_FALSE(store.integerValue(QStringLiteral("x")).has_value());
    EXPECT_FALSE(store.arrayValue(QStringLiteral("missing")).has_value());
    EXPECT_EQ(store.kindOf(QStringLiteral("x")), DefaultsStore::Kind::Real);
}

TEST_F(DefaultsStoreTest, SignalsOncePerChangedKey) {
    DefaultsStore store(path());
    QSignalSpy spy(&store, &DefaultsStore::valueChanged);
    // Four signals in all. Setting the same value of the same kind, or removing a key already
    // gone, does not signal. The same number stored as another kind does signal.
    store.setInteger(QStringLiteral("size"), 13);
    store.setInteger(QStringLiteral("size"), 13);  // same value: no change
    store.setReal(QStringLiteral("size"), 13.0);   // same number, another kind: a change
    store.setString(QStringLiteral("theme"), QStringLiteral("dark"));
    store.remove(QStringLiteral("theme"));
    store.remove(QStringLiteral("theme"));  // already gone
    QStringList keys;
    for (const auto& call : spy) {
        keys.append(call.at(0).toString());
    }
    EXPECT_EQ(keys, (QStringList{QStringLiteral("size"), QStringLiteral("size"),
                                 QStringLiteral("theme"), QStringLiteral("theme")}));
    EXPECT_FALSE(store.contains(QStringLiteral("theme")));
}

TEST_F(DefaultsStoreTest, RefusesValuesWithoutAStoredKind) {
    DefaultsStore store(path());
    QSignalSpy spy(&store, &DefaultsStore::valueChanged);
    // Infinity and a QPointF have no stored kind. Each is refused with no signal and no key, and
    // no file is written.
    store.setReal(QStringLiteral("r"), std::numeric_limits<double>::infinity());
    store.setArray(QStringLiteral("a"), QVariantList{QVariant(QPointF(1, 2))});
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(store.contains(QStringLiteral("r")));
    EXPECT_FALSE(store.contains(QStringLiteral("a")));
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(DefaultsStoreTest, WritesThroughAtEveryChangeAndLeavesNoTemporaryFile) {
    DefaultsStore store(path());
    // The file is rewritten at each set, so the old value is gone at once.
    store.setString(QStringLiteral("k"), QStringLiteral("one"));
    EXPECT_TRUE(fileBytes().contains("\"one\""));
    store.setString(QStringLiteral("k"), QStringLiteral("two"));
    EXPECT_TRUE(fileBytes().contains("\"two\""));
    EXPECT_FALSE(fileBytes().contains("\"one\""));
    // Only the file itself remains in the folder, so any file used in between is gone. The check
    // after it requires that group and others have no read or write bit.
    const QStringList files = QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files);
    EXPECT_EQ(files, QStringList{QStringLiteral("defaults.json")});
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                        QFileDevice::WriteOther;
    EXPECT_FALSE(QFile::permissions(path()) & others);
}

TEST_F(DefaultsStoreTest, ReadsStoredValuesAndSkipsOnesWithAnUnknownTag) {
    // The layout is a version 1 object whose values map each key to an object with one tag naming
    // its kind. A real tag read from a JSON integer gives 2.0. Keys are skipped when they have an
    // unknown tag, two tags, an integer tag on 1.5, or data that is not base64 ("a b").
    writeFile(R"({"version": 1, "values": {
        "n": {"integer": 3}, "r": {"real": 2}, "bad": {"colour": "red"}, "two": {"bool": true, "integer": 1},
        "wrong": {"integer": 1.5}, "d": {"data": "aGk="}, "baddata": {"data": "a b"}}})");
    DefaultsStore store(path());
    EXPECT_EQ(store.integerValue(QStringLiteral("n")), 3);
    EXPECT_EQ(store.realValue(QStringLiteral("r")), 2.0);
    EXPECT_EQ(store.dataValue(QStringLiteral("d")), QByteArray("hi"));
    for (const char* key : {"bad", "two", "wrong", "baddata"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store.contains(QString::fromLatin1(key)));
    }
}

// A corrupt file once cost every saved server and project without a word, and the next corrupt
// one replaced the copy kept of the first. Each is kept, and the store says where.
TEST_F(DefaultsStoreTest, SetsEachUnreadableFileAsideKeepingTheEarlierOnesAndSaysWhere) {
    // Rows are written one after another at the same path. The first bad file is moved to
    // ".corrupt" and each later one gets the next number, so earlier copies are never replaced.
    // After each move the path itself is empty, and setAsidePath names where the file went.
    const struct {
        const char* name;
        QByteArray content;
        const char* aside;
    } rows[] = {
        {"not JSON", "{\"version\": 1, \"values\": {", ".corrupt"},
        {"no values", "{\"version\": 1}", ".corrupt.1"},
        {"another version", "{\"version\": 2, \"values\": {}}", ".corrupt.2"},
        {"an array", "[]", ".corrupt.3"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        writeFile(row.content);
        DefaultsStore store(path());
        EXPECT_FALSE(store.contains(QStringLiteral("anything")));
        EXPECT_FALSE(QFile::exists(path()));
        EXPECT_EQ(store.setAsidePath(), path() + QString::fromLatin1(row.aside));
    }
    // Each set-aside file still holds exactly the bytes that were written.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QFile aside(path() + QString::fromLatin1(row.aside));
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), row.content);
    }
    writeFile("{\"version\": 1, \"values\": {}}");
    // A readable file is not set aside, so setAsidePath is nullopt.
    EXPECT_EQ(DefaultsStore(path()).setAsidePath(), std::nullopt) << "a readable file stays";
}

// A file the app may not open (mode 000, or another owner's after a start with sudo) once gave an
// empty store that then wrote over it at the first change. It is left alone, and the store says
// why it could not be opened.
TEST_F(DefaultsStoreTest, AFileThatCannotBeOpenedIsNamedAndNeverWrittenOver) {
    const QByteArray saved = "{\"version\": 1, \"values\": {\"s\": {\"string\": \"kept\"}}}";
    using Why = DefaultsStore::OpenFailure::Why;
    // Each row blocks the file in its own way, then undoes the block. The block and unblock steps
    // capture the fixture by reference.
    const struct {
        const char* name;
        std::function<void()> block;
        std::function<void()> unblock;
        Why why;
    } rows[] = {
        {"no permission",
         [&] {
             writeFile(saved);
             QFile::setPermissions(path(), QFileDevice::Permissions());
         },
         [&] { QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner); },
         Why::NotReadable},
        {"a folder in its place", [&] { QDir().mkpath(path()); }, [&] { QDir().rmdir(path()); },
         Why::Folder},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.block();
        // A process that can still open the file, as the superuser can whatever the mode, skips
        // the row after undoing the block.
        if (QFile probe(path()); probe.open(QIODevice::ReadOnly)) {
            row.unblock();
            continue;  // the superuser opens a file of any mode
        }
        {
            // The store lives in its own scope, so it is gone before unblock runs. Its change
            // holds only in memory for this run; the file is not written.
            DefaultsStore store(path());
            ASSERT_TRUE(store.unopenable().has_value());
            EXPECT_EQ(store.unopenable()->why, row.why);
            EXPECT_EQ(store.setAsidePath(), std::nullopt);
            EXPECT_FALSE(store.contains(QStringLiteral("s")));
            store.setString(QStringLiteral("s"), QStringLiteral("changed"));
            EXPECT_EQ(store.stringValue(QStringLiteral("s")), QStringLiteral("changed"))
                << "the change stands for this run";
        }
        row.unblock();
        // After the folder is removed, nothing stands at the path, which shows the store did not
        // create a file there.
        if (QFileInfo(path()).isFile()) {
            EXPECT_EQ(fileBytes(), saved);
            EXPECT_EQ(DefaultsStore(path()).stringValue(QStringLiteral("s")),
                      QStringLiteral("kept"));
        } else {
            EXPECT_FALSE(QFile::exists(path()));
        }
    }
}

// What keeps a file shut is named most telling first, and the notice says it in the app's words
// with how to set it right, the path quoted for a shell.
TEST_F(DefaultsStoreTest, AFileThatCannotBeOpenedIsToldWithItsCauseAndTheRemedy) {
    using Why = DefaultsStore::OpenFailure::Why;
    // Another user's file: one of root's for a user, one of nobody's for the superuser.
    QString foreign = QStringLiteral("/etc/passwd");
    // As a normal user, /etc/passwd belongs to root. As the superuser, a file is made and given to
    // uid 65534. Its owner name is read back, falling back to the number when there is no name.
    QString owner = QStringLiteral("root");
    if (::geteuid() == 0) {
        foreign = m_dir.filePath(QStringLiteral("nobody's.json"));
        QFile file(foreign);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
        owner = QFileInfo(foreign).owner();
        if (owner.isEmpty())
            owner = QStringLiteral("65534");
    }
    // openFailure reads the cause from the file's info. Another owner's file gives OtherOwner with
    // the owner as detail, and a folder gives Folder. A file of one's own gives Other, with the
    // error string passed in as its detail.
    const auto failure = DefaultsStore::openFailure(QFileInfo(foreign), QStringLiteral("x"));
    EXPECT_EQ(failure.why, Why::OtherOwner);
    EXPECT_EQ(failure.detail, owner);
    QDir().mkpath(path());
    EXPECT_EQ(DefaultsStore::openFailure(QFileInfo(path()), QStringLiteral("x")).why, Why::Folder);
    QDir().rmdir(path());
    writeFile("{}");
    const auto other = DefaultsStore::openFailure(QFileInfo(path()), QStringLiteral("Disk gone"));
    EXPECT_EQ(other.why, Why::Other);
    EXPECT_EQ(other.detail, QStringLiteral("Disk gone"));

    const QString file = QStringLiteral("/home/a b/.config/dev.pivra.Pivra/defaults.json");
    const QString start = "Pivra can't open your settings file " + file + ": ";
    const QString rest =
        ". It started with default settings, and changes to settings aren't "
        "saved until the file can be opened again.";
    const struct {
        DefaultsStore::OpenFailure failure;
        QString text;
    } rows[] = {
        {{Why::Folder, {}},
         start + "a folder stands in its place" + rest +
             " Move the folder away to set this right."},
        {{Why::OtherOwner, "root"},
         start + "it belongs to root" + rest +
             " To set this right, give it back to your user: sudo chown \"$USER\" /home/a\\ "
             "b/.config/dev.pivra.Pivra/defaults.json"},
        {{Why::NotReadable, {}},
         start + "its permissions don't let you read it" + rest +
             " To set this right, let your user read and write it: chmod u+rw /home/a\\ "
             "b/.config/dev.pivra.Pivra/defaults.json"},
        {{Why::Other, "Input/output error"}, start + "Input/output error" + rest},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        EXPECT_EQ(WindowNotices::settingsUnopenable(file, row.failure), row.text);
    }
}

TEST(DefaultsStorePath, LivesUnderTheConfigurationFolderNamedAfterTheIdentifier) {
    // The path follows XDG_CONFIG_HOME. The old value is restored afterwards, and isNull tells an
    // unset variable, which is unset again, from an empty one.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/pivra-config-test");
    EXPECT_EQ(DefaultsStore::standardFilePath(QStringLiteral("dev.pivra.Pivra")).toStdString(),
              "/tmp/pivra-config-test/dev.pivra.Pivra/defaults.json");
    if (saved.isNull()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", saved);
    }
}
