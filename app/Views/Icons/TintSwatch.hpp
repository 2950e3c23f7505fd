// One colour of the icon picker's colour row: an 18-pixel circle filled with the gradient of its
// tint, ringed while it is the chosen tint (checked). Its accessible name is the colour's name.
// GUI thread.
#pragma once

#include <QAbstractButton>

#include "Model/Icons/ProjectSymbol.hpp"

class TintSwatch : public QAbstractButton {
    Q_OBJECT
  public:
    TintSwatch(ProjectSymbol::Tint tint, QWidget* parent = nullptr);

    ProjectSymbol::Tint tint() const { return m_tint; }
    // The localised name of a tint ("Blue", "Indigo", ...).
    static QString colorName(ProjectSymbol::Tint tint);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ProjectSymbol::Tint m_tint;
};
