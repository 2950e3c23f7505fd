// A project's logo on a white rounded square with a faint border; without a picture, the empty
// tile. A plain drawing without an accessible name of its own. GUI thread.
#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

#include <optional>

class QPainter;

class LogoTile : public QWidget {
    Q_OBJECT
  public:
    LogoTile(const std::optional<QImage>& image, int size, QWidget* parent = nullptr);

    static void paint(QPainter& painter, const QRectF& bounds, const std::optional<QImage>& image);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::optional<QImage> m_image;
};
