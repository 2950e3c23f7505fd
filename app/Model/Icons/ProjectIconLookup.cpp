/*
 * Searches a local project folder for its app icon. `iconFile` refuses the home folder and
 * anything above it, then asks `find` for a project marker within two levels. It then asks `find`
 * for icon candidates within five levels and keeps the best by `isBetter`. The chosen candidate is
 * resolved to one image file: `largestImage` reads an icon set's Contents.json and `themeImage`
 * scans a hicolor theme's folders, both ranking sizes through `pick`.
 */
#include "Model/Icons/ProjectIconLookup.hpp"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <array>

#include "Platform/RegularFile.hpp"

namespace ProjectIconLookup {
namespace {

// Folder names the walk never enters, compared case-sensitively.
constexpr std::array<const char*, 17> kSkipped = {
    "build",        "DerivedData", "SourcePackages", "checkouts",    "Pods",    "Carthage",
    "node_modules", "Tests",       "Library",        "Applications", "Desktop", "Documents",
    "Downloads",    "Movies",      "Music",          "Pictures",     "Public"};

constexpr std::array<const char*, 2> kProjectFiles = {"project.yml", "Package.swift"};

// Desktop entries and AppStream files, also as the templates build systems fill in.
constexpr std::array<const char*, 6> kLinuxMarkerEndings = {".desktop",      ".desktop.in",
                                                            ".metainfo.xml", ".metainfo.xml.in",
                                                            ".appdata.xml",  ".appdata.xml.in"};

constexpr int kMaxPixels = 512;
constexpr qint64 kMostContentsBytes = 1024 * 1024;

bool isSkipped(const QString& name) {
    for (const char* skipped : kSkipped)
        if (name == QLatin1String(skipped))
            return true;
    // Names starting with "build" and Xcode bundles are not entered either; `find` tests for a
    // match before this, so an Xcode bundle is still found as a marker.
    return name.startsWith(QLatin1String("build")) || name.endsWith(QLatin1String(".xcodeproj")) ||
           name.endsWith(QLatin1String(".xcworkspace"));
}

bool isMarker(const QFileInfo& entry) {
    const QString name = entry.fileName();
    for (const char* file : kProjectFiles)
        if (name == QLatin1String(file))
            return true;
    for (const char* ending : kLinuxMarkerEndings)
        if (name.endsWith(QLatin1String(ending)))
            return true;
    return name.endsWith(QLatin1String(".xcodeproj")) ||
           name.endsWith(QLatin1String(".xcworkspace"));
}

bool isCandidate(const QFileInfo& entry) {
    const QString name = entry.fileName();
    return name.endsWith(QLatin1String(".appiconset")) || name.endsWith(QLatin1String(".icon")) ||
           (name == QLatin1String("hicolor") && entry.isDir());
}

// "/" stays "/"; any other path gets a trailing "/", so prefixes compare whole components.
QString asFolderText(const QString& path) {
    // Example: root "/home/u" becomes "/home/u/", so "/home/user/" does not start with it while
    // "/home/u/" does.
    return path == QLatin1String("/") ? path : path + QLatin1Char('/');
}

QString standardized(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Whether `a` is a better candidate than `b`: named AppIcon first, then the shallower.
bool isBetter(const QString& a, const QString& b) {
    const auto named = [](const QString& path) {
        return QFileInfo(path).completeBaseName() == QLatin1String("AppIcon");
    };
    if (named(a) != named(b))
        return named(a);
    return a.count(QLatin1Char('/')) < b.count(QLatin1Char('/'));
}

// The first number of "<w>x<h>" (empty pieces dropped), or none.
std::optional<double> firstSide(const QString& size) {
    // Example: "128x128" gives 128 and "83.5x83.5" gives 83.5; a first piece that is not a number
    // gives none.
    const QStringList pieces = size.split(QLatin1Char('x'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double side = pieces.first().toDouble(&ok);
    return ok ? std::optional(side) : std::nullopt;
}

struct Sized {
    QString path;
    double pixels;
};

// The largest of at most 512 pixels, else the smallest; the first of equals.
std::optional<QString> pick(const QList<Sized>& images) {
    const Sized* fitting = nullptr;
    const Sized* smallest = nullptr;
    for (const Sized& image : images) {
        if (image.pixels <= kMaxPixels && (!fitting || image.pixels > fitting->pixels))
            fitting = &image;
        if (!smallest || image.pixels < smallest->pixels)
            smallest = &image;
    }
    if (fitting)
        return fitting->path;
    if (smallest)
        return smallest->path;
    return std::nullopt;
}

QStringList appIcons(const QString& appsFolder, const QString& suffix) {
    QStringList found;
    // Files only, in name order; "-symbolic" variants such as "app-symbolic.svg" are dropped
    // below.
    const QStringList names =
        QDir(appsFolder).entryList({QStringLiteral("*") + suffix}, QDir::Files, QDir::Name);
    for (const QString& name : names)
        if (!name.endsWith(QStringLiteral("-symbolic") + suffix))
            found << QDir(appsFolder).filePath(name);
    return found;
}

}  // namespace

QStringList find(const QString& start, int depth,
                 const std::function<bool(const QFileInfo&)>& matches) {
    QStringList level{start};
    QStringList found;
    // Each pass lists every folder of the current level and gathers the folders for the next, so
    // depth 1 lists `start` alone and depth 2 also its direct subfolders.
    for (int step = 0; step < depth; ++step) {
        QStringList next;
        for (const QString& folder : level) {
            const QFileInfoList entries = QDir(folder).entryInfoList(
                QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
            for (const QFileInfo& entry : entries) {
                if (entry.fileName().startsWith(QLatin1Char('.')))
                    continue;
                // A matching entry is recorded and not entered, so no candidate is searched inside
                // another.
                if (matches(entry)) {
                    found << entry.filePath();
                    continue;
                }
                if (entry.isSymLink() || !entry.isDir() || isSkipped(entry.fileName()))
                    continue;
                next << entry.filePath();
            }
        }
        level = std::move(next);
    }
    return found;
}

std::optional<QString> iconFile(const QString& directory, const QString& home) {
    const QString root = standardized(directory);
    // Refuses the home folder itself and every folder above it, "/" included; both sides carry a
    // trailing slash.
    if (asFolderText(standardized(home)).startsWith(asFolderText(root)))
        return std::nullopt;
    // Without a marker in the folder or its direct subfolders, no candidate walk runs.
    if (find(root, 2, isMarker).isEmpty())
        return std::nullopt;
    std::optional<QString> best;
    for (const QString& candidate : find(root, 5, isCandidate)) {
        if (candidate.endsWith(QLatin1String(".icon")))
            continue;  // needs the platform's asset compiler
        if (!best || isBetter(candidate, *best))
            best = candidate;
    }
    if (!best)
        return std::nullopt;
    // Any other best candidate is a hicolor folder.
    if (best->endsWith(QLatin1String(".appiconset")))
        return largestImage(*best);
    return themeImage(*best);
}

std::optional<QString> largestImage(const QString& iconSet) {
    const std::optional<QByteArray> contents =
        RegularFile::read(QDir(iconSet).filePath(QStringLiteral("Contents.json")),
                          kMostContentsBytes, RegularFile::Overlong::Refuse);
    if (!contents)
        return std::nullopt;
    // Unparseable JSON gives an empty object, whose missing "images" fails the array test.
    const QJsonValue images =
        QJsonDocument::fromJson(*contents).object().value(QStringLiteral("images"));
    if (!images.isArray())
        return std::nullopt;
    QList<Sized> sized;
    for (const QJsonValue& value : images.toArray()) {
        // A member of another kind makes the whole file unreadable, as a strict decoder would.
        if (!value.isObject())
            return std::nullopt;
        const QJsonObject image = value.toObject();
        // Each of the three members must be absent, null or a string; any other kind rejects the
        // whole file.
        for (const char* member : {"filename", "size", "scale"}) {
            const QJsonValue field = image.value(QLatin1String(member));
            if (!field.isUndefined() && !field.isNull() && !field.isString())
                return std::nullopt;
        }
        const QString fileName = image.value(QStringLiteral("filename")).toString();
        // An image without a file name is left out of the ranking but does not reject the file.
        if (!image.value(QStringLiteral("filename")).isString())
            continue;
        // Example: size "128x128" with scale "2x" gives 256 pixels. A missing or unreadable size
        // counts as 1024, and a missing or unreadable scale as 1.
        const double side =
            firstSide(image.value(QStringLiteral("size")).toString()).value_or(1024);
        const QString scale = image.value(QStringLiteral("scale")).toString();
        bool ok = false;
        // The last character, the "x" of "2x", is chopped before parsing; an empty scale is left
        // whole and fails to parse.
        const double factor = scale.chopped(scale.isEmpty() ? 0 : 1).toDouble(&ok);
        sized.append({QDir(iconSet).filePath(fileName), side * (ok ? factor : 1)});
    }
    return pick(sized);
}

std::optional<QString> themeImage(const QString& themeFolder) {
    const QStringList scalable = appIcons(
        QDir(themeFolder).filePath(QStringLiteral("scalable/apps")), QStringLiteral(".svg"));
    // A scalable SVG wins over every sized PNG.
    if (!scalable.isEmpty())
        return scalable.first();
    // Matches folder names such as "48x48" or "48x48@2"; the first number times the optional scale
    // is the size, so "48x48@2" counts as 96.
    static const QRegularExpression sizeFolder(QStringLiteral("\\A(\\d+)x\\d+(?:@(\\d+))?\\z"));
    QList<Sized> sized;
    for (const QString& name :
         QDir(themeFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QRegularExpressionMatch match = sizeFolder.match(name);
        if (!match.hasMatch())
            continue;
        const int scale = match.captured(2).isEmpty() ? 1 : match.captured(2).toInt();
        const QStringList icons = appIcons(
            QDir(themeFolder).filePath(name + QStringLiteral("/apps")), QStringLiteral(".png"));
        // Only the first non-symbolic PNG by name in each size folder is ranked.
        if (!icons.isEmpty())
            sized.append({icons.first(), match.captured(1).toDouble() * scale});
    }
    return pick(sized);
}

}  // namespace ProjectIconLookup
