/*
 * Tests three parts of the host model. The first is which ssh aliases Host accepts and how local
 * and ssh Host records are built and compared. The second is how HostStore saves ssh hosts as JSON
 * data under the "remoteHosts" key of a DefaultsStore and loads them back, dropping malformed
 * lists and unsafe aliases. The third is how SSHConfig picks concrete aliases out of Host lines.
 * The store tests each work on a defaults file inside a fresh temporary folder, and the last test
 * reads the user's config by pointing HOME at a temporary folder.
 */
#include "Connection/Host.hpp"
#include "Model/Hosts/HostStore.hpp"
#include "Model/Hosts/SSHConfig.hpp"
#include "Platform/DefaultsStore.hpp"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A leading dash, an empty alias, any blank, line break or control character (Unicode ones
// included), and shell or quoting characters are refused. A dash after the first character,
// user@host, a bracketed address with port and the characters in the last row are accepted.
TEST(Host, RefusesAliasesThatSshCouldMisread) {
    const struct {
        const char* name;
        QString alias;
        bool valid;
    } rows[] = {
        {"plain alias", QStringLiteral("web1"), true},
        {"user at host", QStringLiteral("me@example.com"), true},
        {"bracketed address with port", QStringLiteral("[::1]:2222"), true},
        {"option", QStringLiteral("-oProxyCommand=touch /tmp/x"), false},
        {"lone dash", QStringLiteral("-"), false},
        {"empty", QString(), false},
        {"blank inside", QStringLiteral("web 1"), false},
        {"tab", QStringLiteral("web\t1"), false},
        {"newline", QStringLiteral("web\n"), false},
        {"control character", QStringLiteral("web\x01"), false},
        {"delete character", QStringLiteral("web\x7f"), false},
        {"no-break space", QStringLiteral("web\u00a01"), false},
        {"line separator", QStringLiteral("web\u20281"), false},
        {"dash later on", QStringLiteral("web-1"), true},
        {"shell's characters ssh refuses", QStringLiteral("semi;$(id)|x"), false},
        {"quote", QStringLiteral("\"quoted"), false},
        {"single quote", QStringLiteral("it's"), false},
        {"backslash", QStringLiteral("a\\b"), false},
        {"braces", QStringLiteral("a{b}"), false},
        {"redirection", QStringLiteral("a>b"), false},
        {"backtick", QStringLiteral("a`id`"), false},
        {"ampersand", QStringLiteral("a&b"), false},
        {"characters ssh takes", QStringLiteral("a!b#c%d+e=f~g"), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Host::isValidSshAlias(row.alias), row.valid);
    }
}

TEST(Host, LocalAndSshRecords) {
    const Host local = Host::local();
    EXPECT_EQ(local.id.toStdString(), "local");
    EXPECT_EQ(local.name.toStdString(), "This Computer");
    EXPECT_TRUE(local.isLocal());
    const Host named = Host::ssh(QStringLiteral("web1"), QStringLiteral("Web"));
    EXPECT_EQ(named.id.toStdString(), "ssh:web1");
    EXPECT_EQ(named.name.toStdString(), "Web");
    EXPECT_EQ(named.alias.toStdString(), "web1");
    EXPECT_EQ(Host::ssh(QStringLiteral("web1")).name.toStdString(), "web1");
    // Two ssh hosts with the same alias but different names are unequal, and the test expects
    // different hashes for them as well.
    EXPECT_NE(named, Host::ssh(QStringLiteral("web1")));
    EXPECT_NE(qHash(named), qHash(Host::ssh(QStringLiteral("web1"))));
}

namespace {

class HostStoreTest : public testing::Test {
  protected:
    HostStoreTest() : m_defaults(m_dir.path() + QStringLiteral("/defaults.json")) {}

    // Writes the raw text as the stored data value, whether or not it is valid JSON.
    void storeData(const char* json) { m_defaults.setData(QStringLiteral("remoteHosts"), json); }

    // Members are built in declaration order, so the folder exists before the defaults path is
    // taken from it, and the store is built on the defaults object after that.
    QTemporaryDir m_dir;
    DefaultsStore m_defaults;
    HostStore m_store{m_defaults};
};

}  // namespace

TEST_F(HostStoreTest, SavesOnlySshHostsAndLoadsThemInOrder) {
    const QList<Host> hosts{Host::local(), Host::ssh(QStringLiteral("b"), QStringLiteral("Bee")),
                            Host::ssh(QStringLiteral("a"))};
    m_store.save(hosts);
    // The local host is left out, the ssh hosts keep their order, and each object's members appear
    // as id, kind, name, with the alias inside kind.ssh.
    EXPECT_EQ(m_defaults.dataValue(QStringLiteral("remoteHosts")),
              QByteArray(R"([{"id":"ssh:b","kind":{"ssh":{"alias":"b"}},"name":"Bee"},)"
                         R"({"id":"ssh:a","kind":{"ssh":{"alias":"a"}},"name":"a"}])"));
    // A second DefaultsStore on the same file shows the list reached the file and not only memory.
    DefaultsStore reopened(m_defaults.filePath());
    EXPECT_EQ(HostStore(reopened).load(), hosts.mid(1));
}

TEST_F(HostStoreTest, EncodesTheLocalKindAsAnEmptyObject) {
    // encode itself keeps the local host, with an empty object as its kind; only save drops it.
    EXPECT_EQ(HostStore::encode({Host::local()}).toStdString(),
              R"([{"id":"local","kind":{"local":{}},"name":"This Computer"}])");
}

// One bad element empties the whole result: the third row starts with a valid host, yet nothing is
// loaded.
TEST_F(HostStoreTest, LoadsNothingFromAnyBadValue) {
    const struct {
        const char* name;
        const char* stored;
    } rows[] = {
        {"not JSON", "[{"},
        {"not an array", R"({"id": "ssh:a"})"},
        {"kind without a recognised member",
         R"([{"id": "ssh:a", "name": "a", "kind": {"ssh": {"alias": "a"}}},
             {"id": "x", "name": "x", "kind": {"telnet": {}}}])"},
        {"kind with both members",
         R"([{"id": "x", "name": "x", "kind": {"local": {}, "ssh": {"alias": "a"}}}])"},
        {"missing name", R"([{"id": "ssh:a", "kind": {"ssh": {"alias": "a"}}}])"},
        {"alias that is no text",
         R"([{"id": "ssh:a", "name": "a", "kind": {"ssh": {"alias": 1}}}])"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        storeData(row.stored);
        EXPECT_TRUE(m_store.load().isEmpty());
    }
    // The same text stored as a string rather than as data also loads nothing.
    m_defaults.setString(QStringLiteral("remoteHosts"), QStringLiteral("[]"));
    EXPECT_TRUE(m_store.load().isEmpty()) << "a value that is not data";
}

// Extra members, at the top level or inside a kind, are ignored, and a stored local host loads
// with its stored name.
TEST_F(HostStoreTest, IgnoresUnknownMembersAndKeepsStoredLocalHosts) {
    storeData(R"([{"id": "local", "name": "Here", "kind": {"local": {"x": 1}}, "extra": true},
                  {"id": "ssh:a", "name": "A", "kind": {"ssh": {"alias": "a", "port": 22}}}])");
    const QList<Host> loaded = m_store.load();
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_TRUE(loaded[0].isLocal());
    EXPECT_EQ(loaded[0].name.toStdString(), "Here");
    EXPECT_EQ(loaded[1], Host::ssh(QStringLiteral("a"), QStringLiteral("A")));
}

// Unsafe aliases are filtered one at a time, unlike the malformed entries above. Loading drops
// only the bad host, and saving leaves out the alias with a blank, so the reload finds only "ok".
TEST_F(HostStoreTest, RefusesUnsafeAliasesWhenLoadingAndSaving) {
    storeData(
        R"([{"id": "ssh:-oProxyCommand=x", "name": "evil", "kind": {"ssh": {"alias": "-oProxyCommand=x"}}},
                  {"id": "ssh:good", "name": "good", "kind": {"ssh": {"alias": "good"}}}])");
    EXPECT_EQ(m_store.load(), QList<Host>{Host::ssh(QStringLiteral("good"))});
    m_store.save({Host::ssh(QStringLiteral("bad alias")), Host::ssh(QStringLiteral("ok"))});
    EXPECT_EQ(m_store.load(), QList<Host>{Host::ssh(QStringLiteral("ok"))});
}

// Only the words of Host lines count, with the keyword in any case and any indentation. Words with
// * or ?, the HostName line, comments, the Host=value form and any word left holding a blank, a
// control character or a shell character are dropped, while duplicates and negations stay.
TEST(SSHConfig, OffersTheConcreteAliasesOfHostLines) {
    const struct {
        const char* name;
        QString text;
        QStringList expected;
    } rows[] = {
        {"patterns, case and indentation",
         QStringLiteral("Host *\nHost web-? db1 db2\n  HOST box\nHostName db1.example.com\n"),
         {QStringLiteral("db1"), QStringLiteral("db2"), QStringLiteral("box")}},
        {"lone Host", QStringLiteral("Host\n"), {}},
        {"duplicates kept",
         QStringLiteral("Host a a\n"),
         {QStringLiteral("a"), QStringLiteral("a")}},
        {"negation kept", QStringLiteral("Host !web\n"), {QStringLiteral("!web")}},
        {"other line breaks",
         QStringLiteral("Host a\r\nHost b\rHost c\u2028Host d\x0bHost e\u0085Host f"),
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
          QStringLiteral("e"), QStringLiteral("f")}},
        {"tabs and trailing blanks",
         QStringLiteral("\tHost\ta \t b  \n"),
         {QStringLiteral("a"), QStringLiteral("b")}},
        {"comment and equals form", QStringLiteral("# Host x\nHost=y\n"), {}},
        {"unsafe aliases left out",
         QStringLiteral("Host -oProxyCommand=x ok bad\x01"),
         {QStringLiteral("ok")}},
        {"quoted words as ssh reads them",
         QStringLiteral("Host \"quoted name\" \"box\" 'semi;$(id)|x' a\\ b last\n"),
         {QStringLiteral("box"), QStringLiteral("last")}},
        {"a quote left open skips the line",
         QStringLiteral("Host ok \"open\nHost next\n"),
         {QStringLiteral("next")}},
    };
    // Line ends include \r\n, a lone \r, vertical tab, U+0085 and U+2028, and the last line needs
    // no break. A quote left open drops its whole line, not just the words after it.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SSHConfig::hostAliasesOfText(row.text), row.expected);
    }
}

// HOME points at an empty temporary folder, so the config is first missing and gives nothing. A
// valid file then gives its two aliases, and a single byte that is not UTF-8 makes the whole file
// give nothing, not just its line.
TEST(SSHConfig, ReadsTheUsersConfigAndGivesNothingForAMissingOrNonUtf8File) {
    QTemporaryDir home;
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    EXPECT_TRUE(SSHConfig::hostAliases().isEmpty());
    QDir(home.path()).mkpath(QStringLiteral(".ssh"));
    QFile config(home.path() + QStringLiteral("/.ssh/config"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("Host one two\n");
    config.close();
    EXPECT_EQ(SSHConfig::hostAliases(),
              (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    config.write("Host one \xff\n");
    config.close();
    EXPECT_TRUE(SSHConfig::hostAliases().isEmpty());
    // HOME is put back so later tests see the user's own home.
    qputenv("HOME", savedHome);
}
