/*
 * Checks how AppFolder, built over a folder path, finds helper executables, its resources path and
 * the info from Info.json. The folder is either the build's app folder or a temporary one filled
 * by writeFile. The build's values arrive as PIVRA_* macros and serve as the expected fallbacks.
 * The last test watches AppSettings keep a stamp in a DefaultsStore.
 */
#include "Model/Settings/AppSettings.hpp"
#include "Platform/AppFolder.hpp"
#include "Platform/DefaultsStore.hpp"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

void writeFile(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    file.setPermissions(permissions);
}

// Owner read and write only; adding ExeOwner makes a file executable for the lookup.
constexpr auto kReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}  // namespace

TEST(AppFolder, TheBuildTreeLaysOutTheAppFolderWithTheDaemonBesideTheApp) {
    const AppFolder folder(QStringLiteral(PIVRA_APP_DIR));
    const auto daemon = folder.auxiliaryExecutable(QStringLiteral("pivrad"));
    ASSERT_TRUE(daemon.has_value());
    EXPECT_EQ(daemon->toStdString(), std::string(PIVRAD_BIN));
    const AppInfo info = folder.info();
    EXPECT_EQ(info.identifier.toStdString(), "dev.pivra.Pivra");
    EXPECT_EQ(info.name.toStdString(), "Pivra");
    EXPECT_EQ(info.version.toStdString(), PIVRA_APP_VERSION);
}

TEST(AppFolder, FindsOnlyExecutableFilesBesideTheApp) {
    QTemporaryDir dir;
    writeFile(dir.path() + QStringLiteral("/pivrad"), "#!/bin/sh\n",
              kReadWrite | QFileDevice::ExeOwner);
    writeFile(dir.path() + QStringLiteral("/pivra"), "not executable", kReadWrite);
    QDir(dir.path()).mkdir(QStringLiteral("tool"));
    const AppFolder folder(dir.path());
    EXPECT_EQ(folder.auxiliaryExecutable(QStringLiteral("pivrad")),
              dir.path() + QStringLiteral("/pivrad"));
    EXPECT_FALSE(folder.auxiliaryExecutable(QStringLiteral("pivra")).has_value());
    // A plain file without the execute bit, a directory and a missing name give no path; only the
    // executable regular file is found.
    EXPECT_FALSE(folder.auxiliaryExecutable(QStringLiteral("tool")).has_value());
    EXPECT_FALSE(folder.auxiliaryExecutable(QStringLiteral("missing")).has_value());
    EXPECT_EQ(folder.resourcesPath(), dir.path() + QStringLiteral("/resources"));
}

// The same folder object sees each newer Info.json, so the info is read when asked. A field of the
// wrong type, like identifier 5, falls back alone while version "9.9" is kept. A file that does
// not parse falls back entirely.
TEST(AppFolder, FallsBackToTheBuildsValuesForAMissingOrBadInfoFile) {
    QTemporaryDir dir;
    const AppFolder folder(dir.path());
    EXPECT_EQ(folder.info().identifier.toStdString(), PIVRA_APP_IDENTIFIER);
    writeFile(dir.path() + QStringLiteral("/Info.json"),
              "{\"identifier\": 5, \"version\": \"9.9\"}", kReadWrite);
    EXPECT_EQ(folder.info().identifier.toStdString(), PIVRA_APP_IDENTIFIER);
    EXPECT_EQ(folder.info().version.toStdString(), "9.9");
    writeFile(dir.path() + QStringLiteral("/Info.json"), "[", kReadWrite);
    EXPECT_EQ(folder.info().version.toStdString(), PIVRA_APP_VERSION);
}

TEST(AppSettings, KeepsTheRegistrationStampInTheDefaultsAndSignalsItsChange) {
    QTemporaryDir dir;
    DefaultsStore defaults(dir.path() + QStringLiteral("/defaults.json"));
    AppSettings settings(defaults);
    QSignalSpy spy(&settings, &AppSettings::launchAgentRegisteredForChanged);
    EXPECT_FALSE(settings.launchAgentRegisteredFor().has_value());
    settings.setLaunchAgentRegisteredFor(QStringLiteral("1.4.1|abc"));
    // Setting the same value again emits nothing, so the spy stays at 1.
    settings.setLaunchAgentRegisteredFor(QStringLiteral("1.4.1|abc"));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(defaults.stringValue(QStringLiteral("launchAgentRegisteredFor")),
              QStringLiteral("1.4.1|abc"));
    // Writing an integer under the same key through the store also signals, and the stamp then
    // reads as absent because it is not a string.
    defaults.setInteger(QStringLiteral("launchAgentRegisteredFor"), 3);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_FALSE(settings.launchAgentRegisteredFor().has_value());
}
