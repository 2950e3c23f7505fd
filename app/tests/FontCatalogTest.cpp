// The catalog of monospaced font families: which families count, their order, "SF Mono" first,
// and change signals only for a changed list.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <atomic>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QThread>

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
    FontCatalog catalog([&](std::stop_token) {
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

// A family Qt does not list after its registration (as Type 1 fonts are never listed) is
// registered once; neither that registration nor a later scan of the same fonts starts another
// scan or registers anything again, and the family is left out as one the terminal cannot use.
TEST(FontCatalog, RegistersAFamilyOnceAndRemembersOneQtDoesNotList) {
    const QString file = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
    if (!QFile::exists(file))
        GTEST_SKIP() << "DejaVu Sans Mono is not installed";
    std::atomic<int> scans = 0;
    QSignalSpy databaseChanges(qApp, &QGuiApplication::fontDatabaseChanged);
    // The file's family is "DejaVu Sans Mono", so the name asked for never appears.
    FontCatalog catalog([&](std::stop_token) {
        ++scans;
        return std::vector<Probe>{{QStringLiteral("Never Listed Mono"), true, std::nullopt, file},
                                  {QStringLiteral("Zed Mono"), true, std::nullopt, QString()}};
    });
    QSignalSpy scansTaken(&catalog, &FontCatalog::scanned);
    ASSERT_TRUE(waitUntil([&] { return scansTaken.size() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(catalog.isScanning());
    EXPECT_EQ(scans, 1);
    EXPECT_EQ(catalog.families(), (QStringList{"SF Mono", "Zed Mono"}));
    EXPECT_TRUE(catalog.unusableFamilies().contains(QStringLiteral("Never Listed Mono")));
    const qsizetype registrations = databaseChanges.size();

    catalog.reload();
    ASSERT_TRUE(waitUntil([&] { return scansTaken.size() == 2; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(catalog.isScanning());
    EXPECT_EQ(scans, 2);
    EXPECT_EQ(databaseChanges.size(), registrations);
}

// The catalog goes while its scan still runs: the scan is told to stop and the catalog waits for
// it, so nothing of the scan is left running afterwards.
TEST(FontCatalog, StopsAndWaitsForAScanInFlightWhenDestroyed) {
    std::atomic<bool> started = false;
    std::atomic<bool> running = false;
    {
        FontCatalog catalog([&](std::stop_token stop) {
            running = true;
            started = true;
            while (!stop.stop_requested())
                QThread::msleep(1);
            running = false;
            return std::vector<Probe>{};
        });
        ASSERT_TRUE(waitUntil([&] { return started.load(); }));
    }
    EXPECT_FALSE(running);
}

TEST(FontCatalog, FindsTheInstalledMonospacedFamilies) {
    const QStringList families =
        FontCatalog::monospacedFamilies(FontCatalog::probeInstalledFamilies());
    EXPECT_TRUE(families.contains(QStringLiteral("DejaVu Sans Mono")))
        << families.join(", ").toStdString();
    EXPECT_FALSE(families.contains(QStringLiteral("DejaVu Sans")));
}
