// The usage block's header button: a chevron and "Usage", the whole width. The chevron points
// right while the block is compact and turns down, animated, when it shows its details; the
// accessible name says what a press does ("Expand Usage", "Collapse Usage"). GUI thread.
#pragma once

#include <QAbstractButton>

class QVariantAnimation;

class UsageExpandButton : public QAbstractButton {
    Q_OBJECT
  public:
    explicit UsageExpandButton(QWidget* parent = nullptr);

    // Turns the chevron, animated unless `animated` is false.
    void setExpanded(bool expanded, bool animated);
    bool isExpanded() const { return m_expanded; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool m_expanded = false;
    qreal m_angle = 0;  // degrees: 0 points right, 90 down
    QVariantAnimation* m_turn;
};
