// The usage block's header button: a chevron and "Usage", the whole width. The chevron points
// right while the block is compact and turns down, animated, when it shows its details; the
// accessible name says what a press does ("Expand Usage", "Collapse Usage"). Painted in the
// colours of the palette it shows now, so it follows a live switch of the appearance, with the
// focus ring of the app's other flat buttons around the chevron and the text. GUI thread.
#pragma once

#include "Views/Components/FocusRingButton.hpp"

class QVariantAnimation;

class UsageExpandButton : public FocusRingButton {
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
