// The row of one changed file in lists and trees: a coloured change letter (M, A, D, R, U), the
// file's name with, below it, where it came from ("from old/path") or its folder, and at the
// trailing edge the line counts, "binary", or an untracked folder's file count. The counts of a
// file whose patch the daemon cut or left out follow "cut" or "not shown".
//
// A delegate that paints rows of any model whose items carry their `DiffFile` under `FileRole`;
// an item with `NoteRole` set is a one-line note in the secondary style instead. The row's help
// text is the file's path (the badge's own over the badge), and its accessible text combines
// everything the row shows. GUI thread.
#pragma once

#include <QStyledItemDelegate>

#include "Connection/GitRecords.hpp"
#include "Model/Diff/PatchShown.hpp"

Q_DECLARE_METATYPE(DiffFile)

class FileRow : public QStyledItemDelegate {
    Q_OBJECT
  public:
    enum Role { FileRole = Qt::UserRole + 1, NoteRole };

    struct Badge {
        QString letter;
        QColor color;
        QString help;
    };

    explicit FileRow(bool showsDirectory, QObject* parent = nullptr);

    bool showsDirectory() const { return m_showsDirectory; }

    // On a selected row the badge's colour keeps 3:1 against the selection.
    static Badge badge(DiffFile::Change change, const QPalette& palette, bool selected = false);
    // `text` on one line, every character that would draw nothing or turn the text around (a line
    // feed, a right-to-left override) shown as a mark (`PrintableName`).
    static QString printable(const QString& text);
    // The name shown: the last path component, with "/" kept for a folder.
    static QString name(const DiffFile& file);
    // The second line, or empty for none.
    static QString secondLine(const DiffFile& file, bool showsDirectory);
    // For folders and binary files the trailing text; empty when the line counts are shown.
    static QString trailingText(const DiffFile& file);
    static QString accessibleText(const DiffFile& file, bool showsDirectory);
    // "cut" or "not shown" before the counts of a patch that is not whole, else empty.
    static QString shownTag(const PatchShown& shown);
    // What a patch that is not whole leaves out, with its counts and the file's; empty when whole.
    static QString shownNotice(const DiffFile& file, const PatchShown& shown);

    // Where a row of `rect` draws each part of `file`. A narrow row keeps about ten characters
    // of the name before anything else: the tag goes first, then the counts (both stay in the
    // tooltip and the accessible text); nothing overlaps the badge or the name.
    struct Geometry {
        QRect badge;
        QRect name;
        QRect second;
        QRect trailing;  // empty when the row is too narrow for it
        bool showsTrailing = false;
        bool showsTag = false;  // "cut" or "not shown" before the counts
    };
    Geometry geometry(const QRect& rect, const DiffFile& file) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  private:
    void paintNote(QPainter* painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const;

    bool m_showsDirectory;
};
