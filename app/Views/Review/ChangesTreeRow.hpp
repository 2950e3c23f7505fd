// How the Changes window's sidebar paints its rows: the "Overview" entry with its badge; a folder
// with its name, the summed line counts and a green check mark once all its files are viewed
// (the row then fades); a changed file as the changed-file row draws it (faded once viewed),
// followed by its review toggle: an empty circle (not viewed), a green filled check (viewed) or
// orange arrows (changed since viewed). A click on the toggle flips the mark and does nothing
// else; a file whose diff the daemon cut so far that a later change could go unseen has a dimmed
// toggle that does nothing.
//
// A delegate over `ChangesTreeModel`; GUI thread.
#pragma once

#include <QStyledItemDelegate>

class FileRow;

class ChangesTreeRow : public QStyledItemDelegate {
    Q_OBJECT
  public:
    explicit ChangesTreeRow(QObject* parent = nullptr);
    ~ChangesTreeRow() override;

    // Where a file row's toggle sits within the row's rectangle.
    static QRect toggleRect(const QRect& row);
    // The symbol name of a mark's toggle.
    static QString toggleSymbol(int mark);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  signals:
    // The toggle of a file row was clicked.
    void toggleClicked(const QModelIndex& index);

  protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

  private:
    void paintOverview(QPainter* painter, const QStyleOptionViewItem& option,
                       const QModelIndex& index) const;
    void paintFolder(QPainter* painter, const QStyleOptionViewItem& option,
                     const QModelIndex& index) const;
    void paintFile(QPainter* painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const;
    void paintBackground(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const;

    FileRow* m_fileRow;
};
