// One tile of the icon picker's symbol grid: the symbol in the text colour on a faint square, or,
// while it is the chosen symbol, in white on the gradient of the chosen tint. Its tooltip and
// accessible name are the symbol's name; the chosen tile is checked. GUI thread.
#pragma once

#include <QAbstractButton>

#include "Model/Icons/ProjectSymbol.hpp"

class SymbolButton : public QAbstractButton {
    Q_OBJECT
  public:
    static constexpr int kSide = 40;

    SymbolButton(const QString& name, QWidget* parent = nullptr);

    const QString& name() const { return m_name; }
    void setTint(ProjectSymbol::Tint tint);

    QSize sizeHint() const override { return {kSide, kSide}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_name;
    ProjectSymbol::Tint m_tint = ProjectSymbol::Tint::Blue;
};
