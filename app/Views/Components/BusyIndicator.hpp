// A small spinning progress indicator (a connection attempt, an installation, a listing): an arc
// in the faint text colour that turns only while the widget is shown. GUI thread.
#pragma once

#include <QTimer>
#include <QWidget>

class BusyIndicator : public QWidget {
    Q_OBJECT
  public:
    explicit BusyIndicator(int size = 16, QWidget* parent = nullptr);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    int m_size;
    int m_angle = 0;
    QTimer m_timer;
};
