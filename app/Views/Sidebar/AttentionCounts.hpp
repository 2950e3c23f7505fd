// The attention pills of a header: the number of sessions that need input (orange) and of those
// that are done (green), each only when at least 1, with its tooltip. Placed directly into the
// header's row. GUI thread.
#pragma once

#include <QWidget>

class QLabel;

class AttentionCounts : public QWidget {
    Q_OBJECT

  public:
    explicit AttentionCounts(QWidget* parent = nullptr);

    void setCounts(int blocked, int done);
    QLabel* blockedPill() const { return m_blocked; }
    QLabel* donePill() const { return m_done; }

  private:
    static void fillPill(QLabel* pill, int count, const QColor& colour, const QString& tooltip);

    QLabel* m_blocked;
    QLabel* m_done;
};
