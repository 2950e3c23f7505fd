/*
 * Builds a tree of `Node`s from the browser model's `DiffTree` list and serves it to a view as a
 * one-column item model. A synthetic root holds the Overview node first, then the top-level
 * folders and files. Each `QModelIndex` carries a raw `Node*` as its internal pointer, so any
 * index becomes stale when `rebuild` replaces the tree; the tree-changed handler wraps the rebuild
 * in a model reset for that reason. Marks, counts and badges are not cached in the nodes. They are
 * read from `ChangesBrowserModel` on each `data` call, so a diff or mark change only has to signal
 * that every row changed.
 */
#include "Views/Review/ChangesTreeModel.hpp"

#include <functional>

#include "Model/Review/ChangesBrowserModel.hpp"
#include "Views/Diff/FileRow.hpp"
#include "Views/Diff/LineCounts.hpp"

// One row of the tree, owned by its parent through `children`; the root node itself is never shown
// as a row.
struct ChangesTreeModel::Node {
    Kind kind = Kind::File;
    QString id;
    QString name;
    Node* parent = nullptr;
    // The node's position in its parent's `children`, stored so that `parent()` can build an index
    // without searching.
    int row = 0;
    std::vector<std::unique_ptr<Node>> children;
    QStringList files;  // folders: the paths at and below them, in tree order
};

namespace {

// Appends one node per `DiffTree` to `parent`, then recurses into folders depth first, so the
// nodes follow the order of `trees`.
void addNodes(ChangesTreeModel::Kind folderKind, ChangesTreeModel::Kind fileKind,
              const QList<DiffTree>& trees, auto* parent) {
    using NodeType = std::remove_pointer_t<decltype(parent)>;
    for (const DiffTree& tree : trees) {
        auto node = std::make_unique<NodeType>();
        node->kind = tree.isFolder() ? folderKind : fileKind;
        node->id = tree.id;
        node->name = tree.name;
        node->parent = parent;
        // Read before the push, so this is the node's future position. Under the root, the
        // Overview already sits at row 0, so the first tree entry gets row 1.
        node->row = int(parent->children.size());
        if (tree.isFolder()) {
            node->files = tree.files();
            addNodes(folderKind, fileKind, *tree.children, node.get());
        }
        parent->children.push_back(std::move(node));
    }
}

}  // namespace

ChangesTreeModel::ChangesTreeModel(ChangesBrowserModel& browser, QObject* parent)
    : QAbstractItemModel(parent), m_browser(browser) {
    rebuild();
    // A new set of paths replaces every `Node`. The reset tells views to drop all their indexes,
    // whose internal pointers would otherwise point into the freed tree.
    connect(&m_browser, &ChangesBrowserModel::treeChanged, this, [this] {
        beginResetModel();
        rebuild();
        endResetModel();
    });
    // The tree's shape stays the same on these changes, so the existing indexes remain valid and a
    // repaint of every row is enough.
    connect(&m_browser, &ChangesBrowserModel::diffChanged, this, &ChangesTreeModel::refreshMarks);
    connect(&m_browser, &ChangesBrowserModel::marksChanged, this, &ChangesTreeModel::refreshMarks);
}

ChangesTreeModel::~ChangesTreeModel() = default;

void ChangesTreeModel::rebuild() {
    m_root = std::make_unique<Node>();
    auto overview = std::make_unique<Node>();
    // The Overview keeps the default `row` of 0, which matches its position as the root's first
    // child.
    overview->kind = Kind::Overview;
    overview->id = ChangesBrowserModel::overviewID();
    overview->name = tr("Overview");
    overview->parent = m_root.get();
    m_root->children.push_back(std::move(overview));
    addNodes(Kind::Folder, Kind::File, m_browser.tree(), m_root.get());
}

void ChangesTreeModel::refreshMarks() {
    // Every row may show another mark, count or badge; the view repaints what it shows.
    const std::function<void(const QModelIndex&)> changed = [&](const QModelIndex& parent) {
        const int rows = rowCount(parent);
        // Recursion stops at leaves. A folder with three files emits one range for its rows 0 to 2
        // and then recurses into each of them.
        if (rows == 0)
            return;
        emit dataChanged(index(0, 0, parent), index(rows - 1, 0, parent));
        for (int row = 0; row < rows; ++row)
            changed(index(row, 0, parent));
    };
    changed(QModelIndex());
}

const ChangesTreeModel::Node* ChangesTreeModel::node(const QModelIndex& index) const {
    // An invalid index stands for the root, so `index`, `rowCount` and `indexOf(id)` can treat the
    // top level like any folder.
    return index.isValid() ? static_cast<const Node*>(index.internalPointer()) : m_root.get();
}

QModelIndex ChangesTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const Node* p = node(parent);
    // Only column 0 exists. An out-of-range row yields an invalid index and never reads past
    // `children`.
    if (column != 0 || row < 0 || row >= int(p->children.size()))
        return {};
    return createIndex(row, 0, p->children[size_t(row)].get());
}

QModelIndex ChangesTreeModel::parent(const QModelIndex& child) const {
    const Node* n = node(child);
    // Top-level rows, the Overview included, report an invalid parent as Qt requires, even though
    // their node has the root as its parent.
    if (!child.isValid() || !n->parent || n->parent == m_root.get())
        return {};
    return createIndex(n->parent->row, 0, n->parent);
}

int ChangesTreeModel::rowCount(const QModelIndex& parent) const {
    return int(node(parent)->children.size());
}

int ChangesTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

Qt::ItemFlags ChangesTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Folder rows open and close but are never the selection.
    return node(index)->kind == Kind::Folder ? Qt::ItemIsEnabled
                                             : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QModelIndex ChangesTreeModel::indexOf(const Node* target) const {
    // The root and a null node both map to the invalid index, which is how Qt represents the top
    // level.
    return target && target != m_root.get() ? createIndex(target->row, 0, const_cast<Node*>(target))
                                            : QModelIndex();
}

QModelIndex ChangesTreeModel::indexOf(const QString& id) const {
    // Pre-order search that returns the first node whose id matches; the Overview is checked
    // before any tree entry.
    const std::function<const Node*(const Node*)> find = [&](const Node* n) -> const Node* {
        for (const auto& child : n->children) {
            if (child->id == id)
                return child.get();
            if (const Node* found = find(child.get()))
                return found;
        }
        return nullptr;
    };
    return indexOf(find(m_root.get()));
}

QList<QModelIndex> ChangesTreeModel::folderIndexes() const {
    QList<QModelIndex> out;
    // Only folders are recorded and descended into; the result lists parents before their
    // subfolders.
    const std::function<void(const Node*)> walk = [&](const Node* n) {
        for (const auto& child : n->children) {
            if (child->kind == Kind::Folder) {
                out << indexOf(child.get());
                walk(child.get());
            }
        }
    };
    walk(m_root.get());
    return out;
}

QString ChangesTreeModel::toggleHelp(ReviewMark mark) {
    switch (mark) {
        case ReviewMark::Viewed:
            return tr("Viewed. Click to mark as not viewed");
        case ReviewMark::ChangedSinceViewed:
            return tr("Changed since you viewed it. Click to mark as viewed again");
        case ReviewMark::Unviewed:
            break;
    }
    return tr("Mark as viewed");
}

QString ChangesTreeModel::cannotMarkHelp() {
    return tr(
        "Git's diff of this file was cut short, so a later change could go unseen: it "
        "can't be marked as viewed");
}

QString ChangesTreeModel::markLabel(ReviewMark mark) {
    return mark == ReviewMark::Viewed ? tr("Viewed") : tr("Not viewed");
}

QVariant ChangesTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const Node* n = node(index);
    switch (role) {
        case IdRole:
            return n->id;
        case KindRole:
            return int(n->kind);
        case Qt::DisplayRole:
            return FileRow::printable(n->name);
        default:
            break;
    }
    if (n->kind == Kind::Overview) {
        if (role == BadgeRole)
            return int(m_browser.analysis().attentionCount());
        if (role == Qt::AccessibleTextRole) {
            const int count = int(m_browser.analysis().attentionCount());
            return count == 0 ? n->name : tr("Overview, %n worth a look", nullptr, count);
        }
        return {};
    }
    if (n->kind == Kind::Folder) {
        // Recomputed for every role request, so each `data` call on a folder walks all the paths
        // under it.
        qint64 additions = 0;
        qint64 deletions = 0;
        bool kept = false;
        bool allViewed = true;
        for (const QString& path : n->files) {
            const DiffFile* file = m_browser.file(path);
            // A path the browser no longer resolves adds nothing to the counts and does not block
            // "all viewed".
            if (!file)
                continue;
            kept = true;
            additions += file->additions;
            deletions += file->deletions;
            allViewed = allViewed && m_browser.mark(*file) == ReviewMark::Viewed;
        }
        switch (role) {
            case AdditionsRole:
                return additions;
            case DeletionsRole:
                return deletions;
            case AllViewedRole:
                // A folder none of whose paths resolve is not reported as all viewed. A folder
                // whose two resolvable files are both Viewed is, even if a third path is missing.
                return kept && allViewed;
            case Qt::ToolTipRole:
                return FileRow::printable(n->id.mid(4));  // the folder's path, without "dir:"
            case Qt::AccessibleTextRole: {
                QStringList parts{FileRow::printable(n->name),
                                  LineCounts::accessibleText(additions, deletions)};
                if (kept && allViewed)
                    parts << tr("All files viewed");
                return parts.join(QStringLiteral(", "));
            }
            default:
                return {};
        }
    }
    const DiffFile* file = m_browser.file(n->id);
    // A file row whose path does not resolve answers only the id, kind and name roles, so the view
    // gets no `DiffFile` to paint for it.
    if (!file)
        return {};
    const ReviewMark mark = m_browser.mark(*file);
    switch (role) {
        case FileRow::FileRole:
            return QVariant::fromValue(*file);
        case MarkRole:
            return int(mark);
        case CanMarkRole:
            return m_browser.canMark(*file);
        case Qt::ToolTipRole:
            return FileRow::printable(file->path);
        case Qt::AccessibleTextRole:
            return FileRow::accessibleText(*file, false) + QStringLiteral(", ") + markLabel(mark);
        default:
            return {};
    }
}
