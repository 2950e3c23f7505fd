// A risk level as a small capsule: "Low risk", "Medium risk" or "High risk" in white on the
// appearance's green, orange or red. GUI thread.
#pragma once

#include <QWidget>

#include "Model/Assessments/ChangeAssessment.hpp"

class RiskBadge : public QWidget {
    Q_OBJECT
  public:
    explicit RiskBadge(RiskLevel level, QWidget* parent = nullptr);

    RiskLevel level() const { return m_level; }
    static QString title(RiskLevel level);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    RiskLevel m_level;
};
