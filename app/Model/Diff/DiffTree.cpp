/*
 * `build` splits each path at '/', files the last part under its folders in a `Folder` tree, and
 * `nodes` turns that tree into `DiffTree` nodes. Within each folder, folders come before files,
 * and each group is sorted by name. A chain of folders that each hold a single folder and no files
 * becomes one node. A folder's id is "dir:" plus its path with a trailing '/'; a file's id is its
 * path exactly as given.
 */
#include "Model/Diff/DiffTree.hpp"

#include <QCollator>

#include <algorithm>
#include <map>
#include <memory>

class DiffTree::Folder {
  public:
    // A folder is made on its first use, so paths sharing "src/" share one folder.
    Folder* child(const QString& name) {
        auto& slot = m_folders[name];
        if (!slot)
            slot = std::make_unique<Folder>();
        return slot.get();
    }
    void addFile(QString name, QString path) { m_files.append({std::move(name), std::move(path)}); }

    QList<DiffTree> nodes(const QString& prefix) const {
        QList<DiffTree> folders;
        for (const auto& [name, folder] : m_folders)
            folders.append(folder->node(name, prefix));
        QList<DiffTree> files;
        for (const auto& [name, path] : m_files)
            files.append({path, name, std::nullopt});
        sortByName(folders);
        sortByName(files);
        return folders + files;
    }

  private:
    // The node of this folder, named `name` inside `prefix`, with its one-child chain collapsed.
    DiffTree node(const QString& name, const QString& prefix) const {
        QString shown = name;
        QString path = prefix + name + u'/';
        const Folder* at = this;
        // For "src/app/main.cpp" alone, "src" holds only "app", so one node named "src/app" with
        // id "dir:src/app/" results, whose only child is "main.cpp".
        while (at->m_files.isEmpty() && at->m_folders.size() == 1) {
            const auto& [childName, child] = *at->m_folders.begin();
            shown += u'/' + childName;
            path += childName + u'/';
            at = child.get();
        }
        return {QStringLiteral("dir:") + path, shown, at->nodes(path)};
    }

    static void sortByName(QList<DiffTree>& nodes) {
        // The "C" locale's collator compares code points and ignores numeric mode; English rules
        // stand in for it.
        QLocale locale;
        if (locale.language() == QLocale::C)
            locale = QLocale(QLocale::English, QLocale::UnitedStates);
        QCollator collator(locale);
        // Numeric mode puts "file2" before "file10".
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // A stable sort keeps names that the collator counts as equal in their earlier order: map
        // order for folders, input order for files.
        std::stable_sort(nodes.begin(), nodes.end(), [&](const DiffTree& a, const DiffTree& b) {
            return collator.compare(a.name, b.name) < 0;
        });
    }

    std::map<QString, std::unique_ptr<Folder>> m_folders;
    QList<std::pair<QString, QString>> m_files;
};

QList<DiffTree> DiffTree::build(const QStringList& paths) {
    Folder root;
    for (const QString& path : paths) {
        // "a//b" gives "a" and "b"; a path of only slashes gives no parts and is skipped.
        const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
        if (parts.isEmpty())
            continue;
        Folder* folder = &root;
        for (qsizetype i = 0; i + 1 < parts.size(); ++i)
            folder = folder->child(parts[i]);
        QString name = parts.back();
        // "vendor/lib/" becomes a file node named "lib/" inside "vendor", with "vendor/lib/" as
        // its id.
        if (path.endsWith(u'/'))
            name += u'/';
        folder->addFile(std::move(name), path);
    }
    return root.nodes(QString());
}

// A file yields its id; a folder yields its files in shown order, depth first.
QStringList DiffTree::files() const {
    if (!children)
        return {id};
    QStringList result;
    for (const DiffTree& child : *children)
        result += child.files();
    return result;
}

size_t qHash(const DiffTree& tree, size_t seed) {
    // Children are folded in order with the same seed, so equal trees hash equally, and reordered
    // children almost always hash differently.
    size_t h = qHashMulti(seed, tree.id, tree.name, tree.children.has_value());
    if (tree.children) {
        for (const DiffTree& child : *tree.children)
            h = qHashMulti(h, qHash(child, seed));
    }
    return h;
}
