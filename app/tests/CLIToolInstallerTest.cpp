// The ~/.local/bin/pivra link on a real file system: missing, ours, another copy's (repaired), and
// anything else (never touched), and the command that makes the link by hand.
#include "Platform/CLIToolInstaller.hpp"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <filesystem>

#include "AppModelTestSupport.hpp"

using namespace apptest;
using Kind = CLIToolInstaller::Status::Kind;

namespace {

// Each test gets a home folder and an app folder under a fresh temporary folder; the app holds an
// executable pivra and an Info.json naming dev.pivra.Pivra.
class CLIToolInstallerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        home = dir.filePath("home");
        app = makeApp("apps/Pivra", "dev.pivra.Pivra");
        QDir().mkpath(home);
    }
    // An app folder with an executable `pivra` and an Info.json naming `identifier` (none when
    // empty).
    QString makeApp(const QString& relative, const QString& identifier) {
        const QString folder = dir.filePath(relative);
        QDir().mkpath(folder);
        writeScript(folder + "/pivra", "#!/bin/sh\n");
        if (!identifier.isEmpty()) {
            QFile info(folder + "/Info.json");
            EXPECT_TRUE(info.open(QIODevice::WriteOnly));
            info.write("{\"identifier\": \"" + identifier.toUtf8() + "\"}");
        }
        return folder;
    }
    // Creates .local/bin first; create_symlink stores the target exactly as given, so a relative
    // target stays relative.
    void link(const QString& target) {
        QDir().mkpath(home + "/.local/bin");
        std::filesystem::create_symlink(target.toStdString(), destination().toStdString());
    }
    QString destination() const { return home + "/.local/bin/pivra"; }
    std::unique_ptr<CLIToolInstaller> installer() {
        return std::make_unique<CLIToolInstaller>(app, home, "dev.pivra.Pivra");
    }
    // Reads the link's text without resolving it, so a test compares the target as it was written.
    QString target() const {
        return QString::fromStdString(
            std::filesystem::read_symlink(destination().toStdString()).string());
    }

    QTemporaryDir dir;
    QString home;
    QString app;
};

}  // namespace

TEST_F(CLIToolInstallerTest, AMissingLinkIsCreatedWithItsFolder) {
    auto cli = installer();
    EXPECT_EQ(cli->status().kind, Kind::Missing);
    EXPECT_TRUE(cli->canInstall());
    ASSERT_TRUE(cli->install());
    EXPECT_EQ(cli->status().kind, Kind::Installed);
    EXPECT_FALSE(cli->canInstall());
    EXPECT_EQ(target(), app + "/pivra");
}

TEST_F(CLIToolInstallerTest, LinksIntoAnotherCopyOfTheAppAreOursToRepair) {
    // Each of these counts as this app's link: a copy whose Info.json has this identifier, a
    // folder with the app's name but no identifier, or a deleted folder with that name.
    struct Case {
        const char* name;
        std::function<QString()> target;
    };
    const std::vector<Case> cases{
        {"another copy with this identifier",
         [&] { return makeApp("old/Other", "dev.pivra.Pivra") + "/pivra"; }},
        {"a copy of the same folder name without an identifier",
         [&] { return makeApp("older/Pivra", "") + "/pivra"; }},
        {"a relative link that climbs into a copy",
         [&] {
             makeApp("rel/Copy", "dev.pivra.Pivra");
             // Resolved from home/.local/bin, three steps up reach the temporary folder, and then
             // rel/Copy/pivra.
             return QString("../../../rel/Copy/pivra");
         }},
        {"a dangling link into a deleted copy of the same name",
         [&] { return dir.filePath("gone/Pivra/pivra"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(destination());
        const QString linked = c.target();
        link(linked);
        auto cli = installer();
        EXPECT_EQ(cli->status().kind, Kind::Conflict);
        // The conflict reports the link's text as written, not the resolved path.
        EXPECT_EQ(cli->status().path, linked);
        EXPECT_TRUE(cli->canInstall());
        ASSERT_TRUE(cli->install());
        EXPECT_EQ(cli->status().kind, Kind::Installed);
        EXPECT_EQ(target(), app + "/pivra");
    }
}

TEST_F(CLIToolInstallerTest, AnythingElseAtTheDestinationIsNeverTouched) {
    // A pivra in a folder with another identifier and another name isn't this app's copy.
    const QString foreign = makeApp("tools/other", "org.example.Other") + "/pivra";
    const std::vector<std::pair<const char*, std::function<void()>>> cases{
        {"a regular file",
         [&] {
             QDir().mkpath(home + "/.local/bin");
             writeScript(destination(), "#!/bin/sh\necho mine\n");
         }},
        {"a link to another program", [&] { link(foreign); }},
        {"a dangling link elsewhere", [&] { link("/nowhere/tool"); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        QFile::remove(destination());
        make();
        auto cli = installer();
        EXPECT_EQ(cli->status().kind, Kind::Conflict);
        EXPECT_FALSE(cli->canInstall());
        const auto installed = cli->install();
        ASSERT_FALSE(installed);
        EXPECT_EQ(installed.error().message(), "An unrelated file already exists at " +
                                                   destination() +
                                                   ". Move it manually before installing Pivra.");
        // The regular file or link is still there after the refused install.
        EXPECT_TRUE(QFileInfo(destination()).isSymLink() || QFileInfo(destination()).isFile());
    }
    QFile::remove(destination());
    link(foreign);
    // For a link, the conflict path is its target rather than the link itself.
    EXPECT_EQ(installer()->status().path, foreign) << "a link's conflict names its target";
}

TEST_F(CLIToolInstallerTest, AMissingHelperIsReportedAndNothingChanges) {
    QFile::remove(app + "/pivra");
    auto cli = installer();
    const auto installed = cli->install();
    ASSERT_FALSE(installed);
    EXPECT_EQ(installed.error().message(),
              "The bundled command line helper is missing. Reinstall a complete Pivra app.");
    // Nothing is created, not even the .local/bin folder.
    EXPECT_FALSE(QFileInfo::exists(home + "/.local/bin"));
}

TEST_F(CLIToolInstallerTest, TheManualCommandQuotesEveryPathForTheShell) {
    // Each single quote ends the quoted part, adds an escaped quote and starts a new part: o'neil
    // becomes 'o'\''neil'.
    CLIToolInstaller cli("/opt/it's here", "/home/o'neil", "dev.pivra.Pivra");
    EXPECT_EQ(cli.installationCommand(),
              "mkdir -p '/home/o'\\''neil/.local/bin' && ln -s '/opt/it'\\''s here/pivra' "
              "'/home/o'\\''neil/.local/bin/pivra'");
}
