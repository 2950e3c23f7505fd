// A button whose face is a row of ordinary widgets (symbols, labels), clickable over its whole
// area and by Space or Return with the keyboard focus: the usage strip's header and matches, the
// overview's path links and the feedback bar's summary. The widgets added to `row()` take no mouse
// events of their own. It draws only a focus ring; its accessible name is set by the owner.
// GUI thread.
#pragma once

#include <QAbstractButton>

class QHBoxLayout;

class RowButton : public QAbstractButton {
    Q_OBJECT
  public:
    explicit RowButton(QWidget* parent = nullptr);

    QHBoxLayout* row() const { return m_row; }
    // Adds `widget` to the row and lets its clicks through to the button.
    void add(QWidget* widget, int stretch = 0);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QHBoxLayout* m_row;
};
