#include "Platform/KeychainSecret.hpp"

#include <gtest/gtest.h>

#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QFile>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include "DesktopBusSupport.hpp"
#include "LinkTestSupport.hpp"

// A Secret Service of our own: it knows items by their "service" attribute, some of them locked,
// and records every search.
class FakeSecretService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Secret.Service")
  public:
    explicit FakeSecretService(QDBusConnection bus) {
        qDBusRegisterMetaType<QMap<QString, QString>>();
        registered =
            bus.registerObject("/org/freedesktop/secrets", this, QDBusConnection::ExportAllSlots) &&
            bus.registerService("org.freedesktop.secrets");
    }

    bool registered = false;
    QStringList unlocked;
    QStringList locked;
    QList<QMap<QString, QString>> searches;

  public slots:
    QList<QDBusObjectPath> SearchItems(const QMap<QString, QString>& attributes,
                                       QList<QDBusObjectPath>& lockedItems) {
        searches << attributes;
        const QString service = attributes.value("service");
        QList<QDBusObjectPath> unlockedItems;
        if (unlocked.contains(service))
            unlockedItems << QDBusObjectPath("/org/freedesktop/secrets/collection/login/1");
        if (locked.contains(service))
            lockedItems << QDBusObjectPath("/org/freedesktop/secrets/collection/login/2");
        return unlockedItems;
    }
};

namespace {

// A stand-in secret-tool on PATH that answers by the service name, as the real tool does: the
// secret on standard output and status 0, status 1 and silence when nothing is stored, status 1
// and a message when the lookup itself fails.
const char* const kStandIn = R"(#!/bin/sh
[ "$1" = lookup ] && [ "$2" = service ] || { echo "unexpected arguments: $*" >&2; exit 2; }
case "$3" in
  hex) printf '616263' ;;
  binary) printf 'a\377\000\nb\n' ;;
  json) printf '{"token":"abc"}' ;;
  empty) ;;
  missing) exit 1 ;;
  locked) echo "secret-tool: Cannot create an item in a locked collection" >&2; exit 1 ;;
  crash) kill -9 $$ ;;
  odd) exit 3 ;;
  slow) exec sleep 60 ;;
  "spaced name") printf 'spaced' ;;
  *) exit 1 ;;
esac
)";

class KeychainSecretTest : public testing::Test {
  protected:
    void SetUp() override {
        QFile tool(m_bin.path() + QStringLiteral("/secret-tool"));
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        tool.write(kStandIn);
        tool.close();
        tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
        m_savedPath = qgetenv("PATH");
        qputenv("PATH", m_bin.path().toUtf8() + ":/usr/bin:/bin");
    }
    void TearDown() override { qputenv("PATH", m_savedPath); }

    QTemporaryDir m_bin;
    QByteArray m_savedPath;
};

}  // namespace

TEST_F(KeychainSecretTest, TellsFoundNotFoundAndFailedApart) {
    using O = KeychainSecret::Outcome;
    const struct {
        const char* service;
        O outcome;
        QByteArray secret;
    } rows[] = {
        // The tool's bytes are the secret: a text of hex digits stays text, and bytes that are
        // no UTF-8 (a NUL, line ends) come back exactly.
        {"hex", O::Found, "616263"},
        {"binary", O::Found, QByteArray("a\xff\0\nb\n", 6)},
        {"json", O::Found, R"({"token":"abc"})"},
        {"empty", O::Found, ""},
        {"spaced name", O::Found, "spaced"},
        {"missing", O::NotFound, ""},
        {"locked", O::Failed, ""},
        {"odd", O::Failed, ""},
        {"crash", O::Failed, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.service);
        const auto result = KeychainSecret::read(QString::fromLatin1(row.service));
        EXPECT_EQ(result.outcome, row.outcome);
        EXPECT_EQ(result.secret, row.secret);
    }
}

TEST_F(KeychainSecretTest, ALookupThatOutlivesItsTimeoutFails) {
    const auto result = KeychainSecret::read(QStringLiteral("slow"), 500);
    EXPECT_EQ(result.outcome, KeychainSecret::Outcome::Failed);
    EXPECT_TRUE(result.secret.isEmpty());
}

TEST_F(KeychainSecretTest, FailsWhenTheToolIsMissing) {
    qputenv("PATH", m_bin.path().toUtf8() + "/nothing-here");
    EXPECT_EQ(KeychainSecret::read(QStringLiteral("hex")).outcome, KeychainSecret::Outcome::Failed);
}

TEST(KeychainSecretExistsTest, ASearchFindsLockedAndUnlockedItemsWithoutReadingThem) {
    apptest::PrivateBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << "no dbus-run-session";
    FakeSecretService service(bus.connect("service"));
    ASSERT_TRUE(service.registered);
    service.unlocked = {"open"};
    service.locked = {"closed"};
    const QDBusConnection client = bus.connect("client");
    // The search blocks; the service answers from this thread's event loop meanwhile.
    const auto exists = [&](const QString& name) {
        auto future =
            QtConcurrent::run([client, name] { return KeychainSecret::exists(client, name); });
        EXPECT_TRUE(linktest::waitUntil([&] { return future.isFinished(); }));
        return future.result();
    };
    EXPECT_TRUE(exists("open"));
    EXPECT_TRUE(exists("closed"));
    EXPECT_FALSE(exists("Claude Code-credentials"));
    ASSERT_EQ(service.searches.size(), 3);
    EXPECT_EQ(service.searches[2],
              (QMap<QString, QString>{{"service", "Claude Code-credentials"}}));

    // No Secret Service on the bus, or no bus at all: no item.
    apptest::PrivateBus empty;
    ASSERT_TRUE(empty.isRunning());
    const QDBusConnection lonely = empty.connect("client");
    EXPECT_FALSE(KeychainSecret::exists(lonely, "open"));
    EXPECT_FALSE(KeychainSecret::exists(QDBusConnection(QStringLiteral("none")), "open"));
}

#include "KeychainSecretTest.moc"
