/*
 * Checks DaemonVersion on three tables, each row named in a trace. parse turns a text into signed
 * 64-bit dotted components and an optional build after one plus. The < operator orders components
 * first, then builds. relation sets a running daemon's version text against the bundled one. Each
 * table pairs inputs with the exact result expected, so a new case is one more row.
 */
#include "Model/Hosts/DaemonVersion.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The shape a parse should give. A build of nullopt means the text had no number after a plus.
struct Parsed {
    QList<qint64> components;
    std::optional<qint64> build;
};

}  // namespace

TEST(DaemonVersion, ParsesVersionTexts) {
    // Traces from these rows: "1.4.1++14" reads the second plus as the build's sign, giving build
    // 14. "+14" gives one component, 14, and no build. "-1.+2" ends the dotted part at the plus,
    // giving {-1} and build 2. A component may be as large as the largest signed 64-bit value, and
    // one more fails the parse.
    const struct {
        const char* name;
        const char* text;
        std::optional<Parsed> expected;
    } rows[] = {
        {"release with build", "1.4.1+14", Parsed{{1, 4, 1}, 14}},
        {"white space around", " 1.4.1+14\n", Parsed{{1, 4, 1}, 14}},
        {"no build", "1.4.1", Parsed{{1, 4, 1}, std::nullopt}},
        {"empty build dropped", "1.4.1+", Parsed{{1, 4, 1}, std::nullopt}},
        {"lone plus as build", "1.4.1++", std::nullopt},
        {"signed build", "1.4.1++14", Parsed{{1, 4, 1}, 14}},
        {"empty piece before the plus dropped", "+14", Parsed{{14}, std::nullopt}},
        {"empty dotted part dropped", "1..4", Parsed{{1, 4}, std::nullopt}},
        {"signed components", "-1.-2", Parsed{{-1, -2}, std::nullopt}},
        {"a plus inside the dotted part starts the build", "-1.+2", Parsed{{-1}, 2}},
        {"lone dot", ".", std::nullopt},
        {"empty", "", std::nullopt},
        {"only white space", " \n", std::nullopt},
        {"prefix", "v1.4.1", std::nullopt},
        {"pre-release", "1.4.1-beta", std::nullopt},
        {"letter component", "1.4.x", std::nullopt},
        {"two builds", "1.4.1+14+2", std::nullopt},
        {"inner blank", "1. 4", std::nullopt},
        {"beyond 64 bits", "9223372036854775808", std::nullopt},
        {"largest component", "9223372036854775807", Parsed{{9223372036854775807LL}, std::nullopt}},
    };
    // The has_value check comes first, so the dereferences below run only when both the parse and
    // the row hold a value.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto version = DaemonVersion::parse(QString::fromLatin1(row.text));
        ASSERT_EQ(version.has_value(), row.expected.has_value());
        if (version) {
            EXPECT_EQ(version->components(), row.expected->components);
            EXPECT_EQ(version->build(), row.expected->build);
        }
    }
}

TEST(DaemonVersion, OrdersComponentsThenBuilds) {
    // This dereferences the parse unchecked, so every text in this test must parse.
    const auto v = [](const char* text) {
        return *DaemonVersion::parse(QString::fromLatin1(text));
    };
    // No build sorts below build 0. Components compare as numbers, not text, so 9 < 10. Components
    // decide before builds: 1.4.9+99 is smaller than 1.5.
    const struct {
        const char* smaller;
        const char* larger;
    } rows[] = {
        {"1.4.1", "1.4.1+0"}, {"1.4.1+2", "1.4.1+14"}, {"1.9", "1.10"}, {"1.4.0+14", "1.4.1+14"},
        {"-1", "0"},          {"1.4.9+99", "1.5"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.smaller) + " < " + row.larger);
        EXPECT_TRUE(v(row.smaller) < v(row.larger));
        EXPECT_FALSE(v(row.larger) < v(row.smaller));
    }
    // Trailing zero components make no difference: neither 1.4 nor 1.4.0 is smaller than the
    // other.
    EXPECT_FALSE(v("1.4") < v("1.4.0"));
    EXPECT_FALSE(v("1.4.0") < v("1.4"));
}

TEST(DaemonVersion, RelatesTheRunningDaemonToTheAppsBuild) {
    using R = DaemonVersion::Relation;
    // Equal versions are Same, including 1.4 against 1.4.0 and text with white space around it.
    // When one side does not parse, the result is Unknown. Two texts that don't parse but are
    // identical, such as dev and dev, are Same.
    const struct {
        const char* running;
        const char* bundled;
        R expected;
    } rows[] = {
        {"1.4.1+14", "1.4.1+14", R::Same}, {"1.4.0+14", "1.4.1+14", R::Older},
        {"1.5", "1.4.9+99", R::Newer},     {"1.4", "1.4.0", R::Same},
        {"dev", "dev", R::Same},           {"dev", "1.4.1", R::Unknown},
        {"1.4.1", "dev", R::Unknown},      {" 1.4.1\n", "1.4.1", R::Same},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.running) + " vs " + row.bundled);
        EXPECT_EQ(DaemonVersion::relation(QString::fromLatin1(row.running),
                                          QString::fromLatin1(row.bundled)),
                  row.expected);
    }
}
