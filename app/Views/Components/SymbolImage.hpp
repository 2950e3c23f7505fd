// A symbol shown on its own (the large symbols of empty states), in a colour role of the palette
// that it follows when the appearance changes. GUI thread.
#pragma once

#include <QLabel>
#include <QPalette>

class SymbolImage : public QLabel {
    Q_OBJECT
  public:
    SymbolImage(QString symbol, QPalette::ColorRole role, int size, QWidget* parent = nullptr);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void draw();

    QString m_symbol;
    QPalette::ColorRole m_role;
    int m_size;
};
