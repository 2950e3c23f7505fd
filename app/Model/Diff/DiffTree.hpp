// The folder tree of a diff's changed paths, for the Changes window's sidebar: folders before
// files at every level, each in the file manager's name order (case-insensitive, digits by their
// value, the current locale's rules), and a chain of folders that each hold only one subfolder
// collapsed into one node named like a path ("src/app/views").
//
// Folder ids are "dir:" + the folder's path + "/", file ids the path as given, so they never
// collide. Pure values and functions; any thread.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct DiffTree {
    QString id;
    QString name;                             // a file's last component, or a folder chain's names
    std::optional<QList<DiffTree>> children;  // folders only, never empty

    bool isFolder() const { return children.has_value(); }

    // The top-level nodes for `paths` (in the diff's order). Paths with no parts are skipped; a
    // path listed twice gives two nodes.
    static QList<DiffTree> build(const QStringList& paths);

    // The file paths at and below this node, in tree order.
    QStringList files() const;

    friend bool operator==(const DiffTree&, const DiffTree&) = default;

  private:
    class Folder;
};

size_t qHash(const DiffTree& tree, size_t seed = 0);
