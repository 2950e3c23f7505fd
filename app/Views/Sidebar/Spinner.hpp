// A small spinning arc that says work is under way (a connection attempt, an installation).
// Spins only while visible. GUI thread.
#pragma once

#include <QTimer>
#include <QWidget>

class Spinner : public QWidget {
    Q_OBJECT

  public:
    explicit Spinner(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QTimer m_timer;
    int m_angle = 0;
};
