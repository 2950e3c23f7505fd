#include "Platform/KeychainSecret.hpp"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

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

TEST_F(KeychainSecretTest, FailsWhenTheToolIsMissing) {
    qputenv("PATH", m_bin.path().toUtf8() + "/nothing-here");
    EXPECT_EQ(KeychainSecret::read(QStringLiteral("hex")).outcome, KeychainSecret::Outcome::Failed);
}
