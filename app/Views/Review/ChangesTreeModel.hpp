// The rows of the Changes window's sidebar: the "Overview" entry with the number of findings that
// deserve attention, then the folder tree of the changed files (folders before files, single-child
// chains collapsed). A file row carries its `DiffFile` (under `FileRow::FileRole`, so the changed-
// file row paints it) and its review mark; a folder row sums its files' line counts and tells
// whether every one of them is viewed.
//
// Rebuilt when the set of changed paths changes; marks and counts are read again on every change
// of the diff or of the review marks. Reads a `ChangesBrowserModel`, which must outlive it. GUI
// thread.
#pragma once

#include <QAbstractItemModel>

#include <memory>
#include <vector>

#include "Model/Review/ReviewStore.hpp"

class ChangesBrowserModel;
struct DiffTree;

class ChangesTreeModel : public QAbstractItemModel {
    Q_OBJECT
  public:
    enum class Kind { Overview, Folder, File };
    enum Role {
        IdRole = Qt::UserRole + 20,  // the selection value: overview id, folder id or path
        KindRole,                    // Kind as int
        MarkRole,                    // ReviewMark as int (files)
        CanMarkRole,                 // bool (files)
        AllViewedRole,               // bool (folders)
        AdditionsRole,               // qint64 (folders: sums)
        DeletionsRole,
        BadgeRole,  // int: the Overview's attention count
    };

    explicit ChangesTreeModel(ChangesBrowserModel& browser, QObject* parent = nullptr);
    ~ChangesTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The row of a selection value (overview id, path or folder id), or an invalid index.
    QModelIndex indexOf(const QString& id) const;
    // Every folder row, for restoring which are open.
    QList<QModelIndex> folderIndexes() const;

    // The localised texts of a review mark: the toggle's help and its accessible label.
    static QString toggleHelp(ReviewMark mark);
    static QString markLabel(ReviewMark mark);
    // Why a file whose diff the daemon cut cannot be marked.
    static QString cannotMarkHelp();

  private:
    struct Node;
    void rebuild();
    const Node* node(const QModelIndex& index) const;
    QModelIndex indexOf(const Node* node) const;
    void refreshMarks();

    ChangesBrowserModel& m_browser;
    std::unique_ptr<Node> m_root;
};
