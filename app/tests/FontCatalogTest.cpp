// The catalog of monospaced font families: which families count, their order, "SF Mono" first,
// and change signals only for a changed list.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <atomic>

#include <QCoreApplication>

#include "LinkTestSupport.hpp"
#include "Platform/FontCatalog.hpp"

using linktest::waitUntil;
using Probe = FontCatalog::Probe;

namespace {

Probe measured(const char* family, std::vector<double> advances) {
    return Probe{QString::fromUtf8(family), false, std::move(advances), QString()};
}

}  // namespace

TEST(FontCatalog, KeepsFamiliesWithTheTraitOrEqualAdvancesInNameOrder) {
    const std::vector<Probe> probes = {
        {QStringLiteral("Mono 10"), true, std::nullopt, QString()},
        measured("Mono 2", {7.801, 7.8, 7.8, 7.8, 7.8}),
        measured("proportional", {3.1, 9.6, 11.2, 7.0, 3.0}),
        measured("zero width", {0, 0, 0, 0, 0}),
        {QStringLiteral("missing glyphs"), false, std::nullopt, QString()},
        {QStringLiteral(".Hidden Mono"), true, std::nullopt, QString()},
        {QStringLiteral("alpha mono"), true, std::nullopt, QString()},
        {QStringLiteral("Beta Mono"), true, std::nullopt, QString()},
    };
    EXPECT_EQ(FontCatalog::monospacedFamilies(probes),
              (QStringList{"alpha mono", "Beta Mono", "Mono 2", "Mono 10"}));
}

TEST(FontCatalog, ListsSFMonoFirstAndOnceAndChangesOnlyWhenTheListDoes) {
    std::atomic<int> scans = 0;
    std::atomic<bool> withExtra = false;
    FontCatalog catalog([&] {
        ++scans;
        std::vector<Probe> probes = {{QStringLiteral("SF Mono"), true, std::nullopt, QString()},
                                     {QStringLiteral("Zed Mono"), true, std::nullopt, QString()}};
        if (withExtra)
            probes.push_back({QStringLiteral("Another Mono"), true, std::nullopt, QString()});
        return probes;
    });
    EXPECT_TRUE(catalog.families().isEmpty());  // until the first scan ends
    QSignalSpy changes(&catalog, &FontCatalog::familiesChanged);
    ASSERT_TRUE(waitUntil([&] { return !catalog.families().isEmpty(); }));
    EXPECT_EQ(catalog.families(), (QStringList{"SF Mono", "Zed Mono"}));
    EXPECT_EQ(changes.size(), 1);

    QSignalSpy scansTaken(&catalog, &FontCatalog::scanned);
    catalog.reload();
    ASSERT_TRUE(waitUntil([&] { return scansTaken.size() == 1; }));
    EXPECT_EQ(changes.size(), 1);  // the same list again

    withExtra = true;
    catalog.reload();
    ASSERT_TRUE(waitUntil([&] { return changes.size() == 2; }));
    EXPECT_EQ(catalog.families(), (QStringList{"SF Mono", "Another Mono", "Zed Mono"}));
}

TEST(FontCatalog, FindsTheInstalledMonospacedFamilies) {
    const QStringList families =
        FontCatalog::monospacedFamilies(FontCatalog::probeInstalledFamilies());
    EXPECT_TRUE(families.contains(QStringLiteral("DejaVu Sans Mono")))
        << families.join(", ").toStdString();
    EXPECT_FALSE(families.contains(QStringLiteral("DejaVu Sans")));
}
