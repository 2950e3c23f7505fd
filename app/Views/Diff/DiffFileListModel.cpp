/*
 * Holds the changed files of one diff for a list view, with one extra note row at the end when the
 * diff was truncated. `setDiff` resets the model when the paths or the truncation differ.
 * Otherwise it swaps the data in place and signals that every file row changed, so views keep
 * their selection. Either way the replaced list goes to `releaseOffThread`. `rowCount`, `data` and
 * `flags` all treat row `m_files.size()` as the note whenever `m_truncated` is set, through
 * `isNote`.
 */
#include "Views/Diff/DiffFileListModel.hpp"

#include "Platform/OffThread.hpp"
#include "Views/Diff/FileRow.hpp"

DiffFileListModel::DiffFileListModel(bool showsDirectory, QObject* parent)
    : QAbstractListModel(parent), m_showsDirectory(showsDirectory) {}

void DiffFileListModel::setDiff(const QList<DiffFile>& files, bool truncated) {
    // Paths are compared in order, so the same files in a new order count as different and force a
    // reset. A change of truncation also forces one, because it adds or removes the note row.
    bool samePaths = files.size() == m_files.size() && truncated == m_truncated;
    for (qsizetype i = 0; samePaths && i < files.size(); ++i)
        samePaths = files[i].path == m_files[i].path;
    // The rows replaced may be the last hold on tens of thousands of files: a worker frees them.
    QList<DiffFile> replaced;
    if (!samePaths) {
        beginResetModel();
        // The reset brackets both the swap and `m_truncated`, so views never see the row count
        // change outside `beginResetModel`/`endResetModel`.
        replaced = std::exchange(m_files, files);
        m_truncated = truncated;
        endResetModel();
    } else {
        // Same paths and same truncation means the row count is unchanged, so only `dataChanged`
        // is needed. For example, 3 files give `dataChanged(0, 2)`, and the note row is left out
        // because its text does not depend on the files.
        replaced = std::exchange(m_files, files);
        if (!m_files.isEmpty())
            emit dataChanged(index(0), index(int(m_files.size()) - 1));
    }
    // The old list is moved in, so its last reference here ends inside `releaseOffThread` rather
    // than at the end of this function.
    releaseOffThread(std::move(replaced));
}

// Linear search: with duplicate paths the first row wins, and the note row is never returned.
int DiffFileListModel::rowOf(const QString& path) const {
    for (qsizetype i = 0; i < m_files.size(); ++i) {
        if (m_files[i].path == path)
            return int(i);
    }
    return -1;
}

int DiffFileListModel::rowCount(const QModelIndex& parent) const {
    // For example, 5 files with truncation give 6 rows, and the sixth is the note.
    return parent.isValid() ? 0 : int(m_files.size()) + (m_truncated ? 1 : 0);
}

QVariant DiffFileListModel::data(const QModelIndex& index, int role) const {
    // `rowCount()` with the default invalid parent is the top-level count, so rows past the note
    // are rejected.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (isNote(index.row())) {
        switch (role) {
            case FileRow::NoteRole:
                return true;
            case Qt::DisplayRole:
            case Qt::AccessibleTextRole:
                return tr("Some diffs are too large to show.");
            default:
                return {};
        }
    }
    // Reached only for rows below `m_files.size()`, since the note row was handled above.
    const DiffFile& file = m_files[index.row()];
    switch (role) {
        case FileRow::FileRole:
            return QVariant::fromValue(file);
        case Qt::DisplayRole:
            return FileRow::name(file);
        case Qt::ToolTipRole:
            return FileRow::printable(file.path);
        case Qt::AccessibleTextRole:
            return FileRow::accessibleText(file, m_showsDirectory);
        default:
            return {};
    }
}

Qt::ItemFlags DiffFileListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The note is enabled but not selectable, so selection passes over it.
    if (isNote(index.row()))
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
