// The look-up of a project folder's own app icon over real folders: which folders count as
// projects, which folders the walk never enters, which candidate wins, and which image of an app
// icon set or an icon theme folder is taken.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Model/Icons/ProjectIconLookup.hpp"

namespace {

// Makes each file of `files` below `root` ("a/b/" makes a folder), with `contents` for files
// named in it.
void lay(const QString& root, const QStringList& files,
         const QHash<QString, QByteArray>& contents = {}) {
    // A path ending in / only makes that folder. Any other path gets its parent folders and then
    // its contents: "x", unless contents has an entry under the same relative path.
    for (const QString& file : files) {
        const QString path = QDir(root).filePath(file);
        if (file.endsWith('/')) {
            QDir().mkpath(path);
            continue;
        }
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
        out.write(contents.value(file, "x"));
    }
}

// A Contents.json listing the images as (file, size, scale) triples; an empty text leaves the
// member out.
QByteArray contentsJson(const QList<std::tuple<QString, QString, QString>>& images) {
    // Each entry always gets idiom mac. Leaving out a member lets a case test an entry with no
    // filename, size or scale.
    QStringList entries;
    for (const auto& [file, size, scale] : images) {
        QStringList members;
        if (!file.isEmpty())
            members << QStringLiteral("\"filename\": \"%1\"").arg(file);
        if (!size.isEmpty())
            members << QStringLiteral("\"size\": \"%1\"").arg(size);
        if (!scale.isEmpty())
            members << QStringLiteral("\"scale\": \"%1\"").arg(scale);
        members << QStringLiteral("\"idiom\": \"mac\"");
        entries << "{" + members.join(", ") + "}";
    }
    return ("{\"images\": [" + entries.join(", ") + "], \"info\": {\"version\": 1}}").toUtf8();
}

// One 512x512 image named icon.png. Every Contents.json in the walk test gets it, so a set that is
// found always yields icon.png inside it.
const QByteArray kOneIcon = contentsJson({{"icon.png", "512x512", "1x"}});

}  // namespace

TEST(ProjectIconLookupTest, TheWalkFindsTheProjectsIconWhereTheRulesAllow) {
    // Each row lays out files below a fresh temporary root and searches its directory, with
    // root/home as the home folder. Home and the folders above it are not searched, but homework,
    // which only shares the start of the name, is. A marker counts in the folder or one folder
    // below it (p/ios), not deeper. Markers under node_modules, Pods or build-debug do not count,
    // and sets inside Tests or inside a workspace bundle are never candidates.
    const struct {
        const char* rule;
        QStringList files;
        QString directory;  // below the temporary root; the home folder is "home"
        // This is the file found, or nullopt. A set named AppIcon beats one with any other name at
        // any depth. Of two AppIcon sets the shallower wins even when its folder sorts later (p/z
        // over p/a/b). Sets are found down to p/a/b/c/d but not p/a/b/c/d/e, and an AppIcon.icon
        // document is passed over for an icon set. A .desktop.in file marks a project, and its
        // scalable theme icon is taken, not the -symbolic one.
        std::optional<QString> expected;
    } cases[] = {
        {"a project inside the home folder is searched",
         {"home/app/Package.swift", "home/app/Assets.xcassets/AppIcon.appiconset/Contents.json"},
         "home/app",
         "home/app/Assets.xcassets/AppIcon.appiconset/icon.png"},
        {"the home folder itself is not",
         {"home/Package.swift", "home/Assets.xcassets/AppIcon.appiconset/Contents.json"},
         "home",
         std::nullopt},
        {"nor the folder above it",
         {"Package.swift", "AppIcon.appiconset/Contents.json"},
         ".",
         std::nullopt},
        {"a sibling whose name begins like the home folder is",
         {"homework/project.yml", "homework/AppIcon.appiconset/Contents.json"},
         "homework",
         "homework/AppIcon.appiconset/icon.png"},
        {"a folder with a trailing slash and a dot is the same folder",
         {"p/App.xcodeproj/project.pbxproj", "p/AppIcon.appiconset/Contents.json"},
         "p/./",
         "p/AppIcon.appiconset/icon.png"},
        {"no marker, no search", {"p/AppIcon.appiconset/Contents.json"}, "p", std::nullopt},
        {"a marker two levels down counts",
         {"p/ios/Package.swift", "p/AppIcon.appiconset/Contents.json"},
         "p",
         "p/AppIcon.appiconset/icon.png"},
        {"a marker three levels down does not",
         {"p/a/b/Package.swift", "p/AppIcon.appiconset/Contents.json"},
         "p",
         std::nullopt},
        {"markers inside dependency folders do not count",
         {"p/node_modules/Package.swift", "p/Pods/project.yml", "p/build-debug/project.yml",
          "p/AppIcon.appiconset/Contents.json"},
         "p",
         std::nullopt},
        {"a workspace bundle is a marker, but what lies inside it is not searched",
         {"p/App.xcworkspace/contents.xcworkspacedata",
          "p/App.xcworkspace/AppIcon.appiconset/Contents.json"},
         "p",
         std::nullopt},
        {"a desktop entry marks a Linux project",
         {"p/data/org.example.App.desktop.in",
          "p/data/icons/hicolor/scalable/apps/org.example.App.svg",
          "p/data/icons/hicolor/symbolic/apps/org.example.App-symbolic.svg"},
         "p",
         "p/data/icons/hicolor/scalable/apps/org.example.App.svg"},
        {"icon sets inside Tests are never candidates",
         {"p/Package.swift", "p/Tests/AppIcon.appiconset/Contents.json"},
         "p",
         std::nullopt},
        {"an AppIcon set deep down beats another set near the top",
         {"p/Package.swift", "p/Logo.appiconset/Contents.json",
          "p/a/b/c/d/AppIcon.appiconset/Contents.json"},
         "p",
         "p/a/b/c/d/AppIcon.appiconset/icon.png"},
        {"the walk ends five levels down",
         {"p/Package.swift", "p/a/b/c/d/e/AppIcon.appiconset/Contents.json"},
         "p",
         std::nullopt},
        {"of two AppIcon sets the shallower wins",
         {"p/Package.swift", "p/a/b/AppIcon.appiconset/Contents.json",
          "p/z/AppIcon.appiconset/Contents.json"},
         "p",
         "p/z/AppIcon.appiconset/icon.png"},
        {"an icon document needs a compiler Linux lacks: the icon set is taken",
         {"p/Package.swift", "p/AppIcon.icon/icon.json", "p/a/AppIcon.appiconset/Contents.json"},
         "p",
         "p/a/AppIcon.appiconset/icon.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        QTemporaryDir root;
        QHash<QString, QByteArray> contents;
        // Only files named Contents.json get the one-image JSON; every other file holds "x".
        for (const QString& file : c.files)
            if (file.endsWith("Contents.json"))
                contents.insert(file, kOneIcon);
        lay(root.path(), c.files, contents);
        // The home folder is made for every row, even where no file lies in it, so the home path
        // always exists.
        QDir().mkpath(root.filePath("home"));
        const std::optional<QString> found =
            ProjectIconLookup::iconFile(root.filePath(c.directory), root.filePath("home"));
        const std::optional<QString> expected =
            c.expected ? std::optional(QDir::cleanPath(root.filePath(*c.expected))) : std::nullopt;
        EXPECT_EQ(found, expected);
    }
    // The filesystem root lies above the real home folder, so it is not searched.
    EXPECT_FALSE(ProjectIconLookup::iconFile("/", QDir::homePath()));
}

// An image's pixel size is its size times its scale. The largest up to 512 wins, ties go to the
// first listed, and when every size is larger the smallest is taken. In macSizes, 256@2x and
// 512@1x both come to 512 and 256@2x is listed first, while 512@2x, at 1024, is over the limit. A
// missing size counts as 1024, so b.png at 600 wins as the smaller of two images over the limit,
// and 83.5 × 2 = 167 beats 100.
TEST(ProjectIconLookupTest, AnIconSetGivesItsLargestImageUpTo512Pixels) {
    const QList<std::tuple<QString, QString, QString>> macSizes = {
        {"16.png", "16x16", "1x"},    {"16@2x.png", "16x16", "2x"},
        {"32.png", "32x32", "1x"},    {"32@2x.png", "32x32", "2x"},
        {"128.png", "128x128", "1x"}, {"128@2x.png", "128x128", "2x"},
        {"256.png", "256x256", "1x"}, {"256@2x.png", "256x256", "2x"},
        {"512.png", "512x512", "1x"}, {"512@2x.png", "512x512", "2x"}};
    const struct {
        const char* rule;
        QByteArray contents;
        std::optional<QString> expected;
    } cases[] = {
        {"the first of two 512-pixel images", contentsJson(macSizes), "256@2x.png"},
        {"only a 1024-pixel image: the smallest", contentsJson({{"big.png", "1024x1024", ""}}),
         "big.png"},
        {"no size counts 1024", contentsJson({{"a.png", "", ""}, {"b.png", "600x600", ""}}),
         "b.png"},
        {"a fractional size times its scale",
         contentsJson({{"167.png", "83.5x83.5", "2x"}, {"100.png", "100x100", "1x"}}), "167.png"},
        {"entries without a file name are dropped",
         contentsJson({{"", "512x512", "1x"}, {"small.png", "16x16", "1x"}}), "small.png"},
        {"no entry with a file name", contentsJson({{"", "512x512", "1x"}}), std::nullopt},
        {"no images list", "{\"info\": {}}", std::nullopt},
        {"a size that is not text makes the file unreadable",
         "{\"images\": [{\"filename\": \"a.png\", \"size\": 16}]}", std::nullopt},
        {"not JSON", "{", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        QTemporaryDir set;
        // Only Contents.json is written, yet a path is expected: largestImage picks from the JSON,
        // and the images it names need not exist.
        lay(set.path(), {"Contents.json"}, {{"Contents.json", c.contents}});
        const std::optional<QString> expected =
            c.expected ? std::optional(QDir(set.path()).filePath(*c.expected)) : std::nullopt;
        EXPECT_EQ(ProjectIconLookup::largestImage(set.path()), expected);
    }
}

// Theme sizes come from folder names, and a trailing @2 doubles them. 128x128@2 is 256 pixels like
// 256x256, and name order puts it first. 1024x1024 is over the limit, 48x48 is smaller, and
// -symbolic images never count.
TEST(ProjectIconLookupTest, AThemeFolderGivesItsScalableIconElseItsLargestUpTo512) {
    QTemporaryDir theme;
    lay(theme.path(), {"48x48/apps/app.png", "256x256/apps/app.png", "1024x1024/apps/app.png",
                       "128x128@2/apps/app.png", "256x256/apps/app-symbolic.png"});
    EXPECT_EQ(ProjectIconLookup::themeImage(theme.path()), theme.filePath("128x128@2/apps/app.png"))
        << "the first of the two 256-pixel icons, in name order";
    // lay adds to the same folder, so the earlier images remain. A symbolic SVG leaves the choice
    // as it was, while app.svg under scalable wins over every raster size.
    lay(theme.path(), {"scalable/apps/app-symbolic.svg"});
    EXPECT_EQ(ProjectIconLookup::themeImage(theme.path()), theme.filePath("128x128@2/apps/app.png"))
        << "a symbolic icon is no app icon";
    lay(theme.path(), {"scalable/apps/app.svg"});
    EXPECT_EQ(ProjectIconLookup::themeImage(theme.path()), theme.filePath("scalable/apps/app.svg"));
    QTemporaryDir empty;
    // A folder with no icons gives nullopt.
    EXPECT_FALSE(ProjectIconLookup::themeImage(empty.path()));
}
