// Finds the app icon a project folder on this computer declares for itself: the largest fitting
// image of an app icon set (an `.appiconset` folder with its "Contents.json"), or of a Linux icon
// theme folder ("hicolor", with "scalable/apps" and "<size>x<size>/apps"). A folder counts as a
// project only when a marker lies within two levels: an Xcode project or workspace,
// "project.yml", "Package.swift", or a Linux desktop entry or AppStream file. An `.icon` document
// needs the platform's asset compiler, which Linux does not have: it is passed over.
//
// Stateless functions that walk folders and read files; they may take a while, so callers run
// them on a worker thread. Any thread; every failure is simply no answer. Files are read only as
// regular files, so a FIFO in a project never holds the walk.
#pragma once

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ProjectIconLookup {

// The path of the image file that stands for the project in `directory`, or none. The home folder
// `home`, and every folder above it, are never searched.
std::optional<QString> iconFile(const QString& directory, const QString& home);

// The entries below `start` for which `matches` holds, walking `depth` levels breadth first:
// hidden entries are never listed, matches and symbolic links are never entered, nor are folders
// of build products, dependency checkouts, tests and the home folder's standard folders. Within a
// folder, entries come in name order.
QStringList find(const QString& start, int depth,
                 const std::function<bool(const QFileInfo&)>& matches);

// The image of an app icon set chosen by "Contents.json": the largest of at most 512 pixels, else
// the smallest; none when the file is unreadable or no image has a file name.
std::optional<QString> largestImage(const QString& iconSet);

// The image of an icon theme folder: its scalable app icon, else by the rule of `largestImage`
// among its sized app icons; symbolic icons are left out.
std::optional<QString> themeImage(const QString& themeFolder);

}  // namespace ProjectIconLookup
