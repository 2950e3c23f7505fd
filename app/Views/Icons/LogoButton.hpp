// One logo of the icon picker: the logo's 128-pixel PNG on a 40-pixel white tile, ringed in the
// accent colour while it is the chosen one. Its tooltip is the logo's name and the host of its
// address, its accessible name "<name> logo"; the chosen tile is checked. GUI thread.
#pragma once

#include <QAbstractButton>
#include <QImage>

#include <optional>

#include "Model/Icons/WebIconFinder.hpp"

class LogoButton : public QAbstractButton {
    Q_OBJECT
  public:
    static constexpr int kTile = 40;
    static constexpr int kPadding = 2;

    explicit LogoButton(const WebIconFinder::WebIcon& logo, QWidget* parent = nullptr);

    const WebIconFinder::WebIcon& logo() const { return m_logo; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    WebIconFinder::WebIcon m_logo;
    std::optional<QImage> m_image;  // none when the PNG does not decode
};
