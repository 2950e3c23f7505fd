// The windows' style: Fusion, with the borders of fields, checkboxes and radio buttons drawn in
// `Theme::controlBorder`, which stands out at least 3:1 from the window and from a field's inside
// in both appearances (Fusion darkens the window colour for them, which all but vanishes in dark).
// A focused field keeps Fusion's highlight. GUI thread.
#pragma once

#include <QProxyStyle>

class AppStyle : public QProxyStyle {
    Q_OBJECT
  public:
    AppStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
};
