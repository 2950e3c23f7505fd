// The project store over a real defaults file: what it loads (and what makes the whole stored value
// unreadable), what each operation changes, and which ones write.
#include "Model/Projects/ProjectStore.hpp"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "Platform/DefaultsStore.hpp"

namespace {

// Each test gets its own temporary folder, so stored values never leak between tests.
class ProjectStoreTest : public testing::Test {
  protected:
    // Every call builds a new DefaultsStore on the same file path in the fixture's folder.
    std::unique_ptr<DefaultsStore> defaults() {
        return std::make_unique<DefaultsStore>(m_dir.path() + QStringLiteral("/defaults.json"));
    }
    // A missing value becomes empty bytes, which parse to an empty object, so lookups into it find
    // nothing.
    static QJsonObject stored(DefaultsStore& d) {
        return QJsonDocument::fromJson(d.dataValue(ProjectStore::kKey).value_or("")).object();
    }

    QTemporaryDir m_dir;
};

// Written lower-case as a project id and upper-case as a member value at 438, so the load must
// match ids regardless of letter case.
const char* kID = "0F4A3D1C-2B1E-4C7A-9A62-1D6C4E5B7A80";

}  // namespace

// A null isExpanded loads as expanded, an absent branchPrefix as none, and the unknown extra key
// is ignored.
TEST_F(ProjectStoreTest, LoadsStoredProjectsAndFillsMissingOptionalKeys) {
    auto d = defaults();
    d->setData(ProjectStore::kKey,
               QByteArray("{\"groups\":[{\"id\":\"") + QByteArray(kID).toLower() +
                   "\",\"name\":\"App\",\"isExpanded\":null,\"repo\":{\"hostID\":\"local\","
                   "\"path\":\"/src/app\"},\"extra\":1}],\"members\":{\"local/s1\":\"" +
                   kID + "\"}}");
    ProjectStore store(*d);
    ASSERT_EQ(store.projects().size(), 1);
    const Project& project = store.projects().first();
    EXPECT_EQ(project.id, QUuid::fromString(QLatin1String(kID)));
    EXPECT_TRUE(project.isExpanded);
    ASSERT_TRUE(project.repo);
    EXPECT_EQ(project.repo->path, "/src/app");
    EXPECT_FALSE(project.branchPrefix);
    EXPECT_EQ(store.project("local", "s1"), project.id);
}

// For every case, nothing at all is loaded and the stored bytes stay untouched. The first change
// then replaces the whole value rather than merging into it, leaving exactly one group.
TEST_F(ProjectStoreTest, OneBadPartMakesTheWholeValueUnreadableUntilTheNextChange) {
    const QByteArray good = QByteArray("{\"id\":\"") + kID + "\",\"name\":\"A\"}";
    const std::vector<std::pair<const char*, QByteArray>> cases{
        {"a project without a name", "{\"groups\":[{\"id\":\"" + QByteArray(kID) +
                                         "\"}],"
                                         "\"members\":{}}"},
        {"no members", "{\"groups\":[" + good + "]}"},
        {"a member that is no UUID", "{\"groups\":[" + good + "],\"members\":{\"local/a\":\"x\"}}"},
        {"a repository without a path",
         "{\"groups\":[{\"id\":\"" + QByteArray(kID) +
             "\",\"name\":\"A\",\"repo\":{\"hostID\":\"local\"}}],\"members\":{}}"},
        {"malformed JSON", "{\"groups\":["},
    };
    for (const auto& [name, data] : cases) {
        SCOPED_TRACE(name);
        auto d = defaults();
        d->setData(ProjectStore::kKey, data);
        ProjectStore store(*d);
        EXPECT_TRUE(store.projects().isEmpty());
        EXPECT_TRUE(store.members().isEmpty());
        EXPECT_EQ(d->dataValue(ProjectStore::kKey), data) << "loading never writes";
        store.create("New");
        EXPECT_EQ(stored(*d)["groups"].toArray().size(), 1);
    }
}

// A new project writes only id, isExpanded and name. Its id is written in upper case without
// braces.
TEST_F(ProjectStoreTest, WritesOnlyThePresentOptionalKeysAndClearsAnEmptyPrefix) {
    auto d = defaults();
    ProjectStore store(*d);
    const Project project = store.create("");
    QJsonObject written = stored(*d)["groups"].toArray().first().toObject();
    EXPECT_EQ(written.keys(), (QStringList{"id", "isExpanded", "name"}));
    EXPECT_EQ(written["id"].toString(), project.id.toString(QUuid::WithoutBraces).toUpper());

    store.setBranchPrefix(project.id, "feature/");
    store.link(project.id, ProjectRepo{"ssh:build", "/srv/app"});
    written = stored(*d)["groups"].toArray().first().toObject();
    EXPECT_EQ(written["branchPrefix"].toString(), "feature/");
    EXPECT_EQ(written["repo"].toObject()["hostID"].toString(), "ssh:build");
    // Setting an empty prefix removes the key instead of storing an empty string; linking to
    // nothing at 495 removes repo the same way.
    store.setBranchPrefix(project.id, "");
    EXPECT_FALSE(stored(*d)["groups"].toArray().first().toObject().contains("branchPrefix"));
    store.link(project.id, std::nullopt);
    EXPECT_FALSE(stored(*d)["groups"].toArray().first().toObject().contains("repo"));
}

// Only three of the five assigns change anything. The repeated one and the clearing of an
// unassigned session emit nothing.
TEST_F(ProjectStoreTest, MembershipsChangeAndAreForgottenPerHost) {
    auto d = defaults();
    ProjectStore store(*d);
    const Project a = store.create("A");
    const Project b = store.create("B");
    QSignalSpy members(&store, &ProjectStore::membersChanged);

    store.assign("local", "s1", a.id);
    store.assign("local", "s2", b.id);
    store.assign("ssh:x/y", "s1", a.id);  // a host id may hold slashes
    store.assign("local", "s1", a.id);    // unchanged: nothing written
    store.assign("local", "s9", std::nullopt);
    EXPECT_EQ(members.count(), 3);
    EXPECT_EQ(store.project("ssh:x/y", "s1"), a.id);

    // Clearing a membership deletes its host/session key; that is the fourth emission.
    store.assign("local", "s2", std::nullopt);
    EXPECT_FALSE(stored(*d)["members"].toObject().contains("local/s2"));

    // The list names the sessions of that host to keep. Here s1 is the only local member, so
    // nothing is dropped and nothing is emitted. With an empty list at 519, every membership of
    // that host goes.
    store.forget("local", {"s1"});  // drops nothing
    EXPECT_EQ(members.count(), 4);
    store.forget("ssh:x/y", {});
    EXPECT_FALSE(store.project("ssh:x/y", "s1"));
    EXPECT_EQ(store.project("local", "s1"), a.id);

    // Removing a project also drops every membership that points to it.
    store.remove(a.id);
    EXPECT_FALSE(store.project("local", "s1"));
    EXPECT_TRUE(store.members().isEmpty());
    EXPECT_EQ(store.projects().size(), 1);
}

// The membership is kept as stored, but project() answers none because no such project exists.
TEST_F(ProjectStoreTest, AMembershipOfAnUnknownProjectCountsAsNone) {
    auto d = defaults();
    d->setData(ProjectStore::kKey,
               QByteArray("{\"groups\":[],\"members\":{\"local/s\":\"") + kID + "\"}}");
    ProjectStore store(*d);
    EXPECT_EQ(store.members().size(), 1);
    EXPECT_FALSE(store.project("local", "s"));
}

// Shifting past either end, setting the expansion a project already has, and renaming an unknown
// id all leave the stored bytes unchanged.
TEST_F(ProjectStoreTest, ShiftExchangesWithinTheListAndExpansionWritesOnlyChanges) {
    auto d = defaults();
    ProjectStore store(*d);
    const Project a = store.create("A");
    const Project b = store.create("B");
    const Project c = store.create("C");
    const auto names = [&] {
        QStringList list;
        for (const auto& p : store.projects())
            list << p.name;
        return list;
    };
    const QByteArray before = *d->dataValue(ProjectStore::kKey);
    store.shift(a.id, -1);
    store.shift(c.id, 1);
    store.setExpanded(b.id, true);
    store.rename(QUuid::createUuid(), "nobody");
    EXPECT_EQ(*d->dataValue(ProjectStore::kKey), before);
    // Shift swaps places rather than moving along the list: A at index 0 with a shift of 2 swaps
    // with C at index 2, so [A,B,C] becomes [C,B,A].
    store.shift(a.id, 2);
    EXPECT_EQ(names(), (QStringList{"C", "B", "A"}));
    store.setExpanded(b.id, false);
    // A second store over the same defaults reads the written expansion back.
    EXPECT_FALSE(ProjectStore(*d).project(b.id)->isExpanded);
}
