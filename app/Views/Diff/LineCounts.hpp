// Added and removed line counts: "+12" in green, then "−3" (a real minus sign) in red, both shown
// also when zero, in the small monospaced font. A widget for headers, and the same drawing for
// list rows that paint themselves. GUI thread.
#pragma once

#include <QWidget>

class LineCounts : public QWidget {
    Q_OBJECT
  public:
    explicit LineCounts(QWidget* parent = nullptr);

    void setCounts(qint64 additions, qint64 deletions);
    qint64 additions() const { return m_additions; }
    qint64 deletions() const { return m_deletions; }

    // The two texts: "+%1" and "−%1".
    static QString additionsText(qint64 additions);
    static QString deletionsText(qint64 deletions);
    // "12 lines added, 3 removed", the first a plural of the translations
    static QString accessibleText(qint64 additions, qint64 deletions);
    static QFont font();
    // The width both texts take with their spacing.
    static int width(qint64 additions, qint64 deletions);
    // The colours of the two texts; on a selected row they keep 3:1 against the selection.
    static QColor additionsColor(const QPalette& palette, bool selected = false);
    static QColor deletionsColor(const QPalette& palette, bool selected = false);
    // Draws both texts vertically centred in `rect`, aligned to its right edge or its left.
    static void paint(QPainter& painter, const QRect& rect, const QPalette& palette,
                      qint64 additions, qint64 deletions, Qt::Alignment horizontal,
                      bool selected = false);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    qint64 m_additions = 0;
    qint64 m_deletions = 0;
};
