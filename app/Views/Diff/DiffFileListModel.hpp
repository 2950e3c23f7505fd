// The changed files of one diff as a flat list model for `FileRow`: one item per file in the
// diff's order (selectable, with the file under `FileRole`), then, when the daemon left part of
// the changes out, one note item "Some diffs are too large to show." that cannot be selected.
// GUI thread.
#pragma once

#include <QAbstractListModel>

#include "Connection/GitRecords.hpp"

class DiffFileListModel : public QAbstractListModel {
    Q_OBJECT
  public:
    explicit DiffFileListModel(bool showsDirectory, QObject* parent = nullptr);

    // Replaces the files; rows whose path stays are kept in place when the list of paths is the
    // same, so a selection survives a poll that changed nothing but patches.
    void setDiff(const QList<DiffFile>& files, bool truncated);
    const QList<DiffFile>& files() const { return m_files; }
    // The row of `path`, or -1.
    int rowOf(const QString& path) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    bool isNote(int row) const { return m_truncated && row == m_files.size(); }

    bool m_showsDirectory;
    QList<DiffFile> m_files;
    bool m_truncated = false;
};
