// The windows' style: Fusion, with the borders of fields, checkboxes and radio buttons drawn in
// `Theme::controlBorder`, which stands out at least 3:1 from the window and from a field's inside
// in both appearances (Fusion darkens the window colour for them, which all but vanishes in dark).
// A focused field keeps Fusion's highlight. GUI thread.
//
// Installed with `install`, which also lets widgets with a style sheet of their own keep following
// the palette: by default Qt copies the whole palette into such a widget when it is polished, so
// it keeps the colours of the appearance it was first shown in (dark text on a dark window after a
// switch), and Tint's rules never hear of the switch.
#pragma once

#include <QProxyStyle>

class AppStyle : public QProxyStyle {
    Q_OBJECT
  public:
    AppStyle();

    // Makes this the application's style (once) and makes style sheets add to the palette a widget
    // inherits instead of replacing it. Before the first window is shown.
    static void install();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
};
