/*
 * Draws the app's windows with Fusion through a proxy style. After Fusion has painted a line edit,
 * spin box, combo box, checkbox or radio button, it paints that control's outline again in
 * Theme::controlBorder. Fusion always draws first, so the new border lies on top of its frame. A
 * focused field skips the redraw and keeps Fusion's highlight; checkboxes and radio buttons have
 * their focus flag cleared, so their border is always redrawn.
 */
#include "Design/AppStyle.hpp"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include "Design/Theme.hpp"

namespace {

enum class Shape { Box, Round };

// Fusion's outline of a control, redrawn in the border colour.
void drawBorder(const QStyleOption* option, QPainter* painter, Shape shape, qreal radius) {
    if (option->state.testFlag(QStyle::State_HasFocus))
        return;  // the focus highlight is the border then
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    QColor border = Theme::controlBorder(Theme::isDark(option->palette));
    if (!option->state.testFlag(QStyle::State_Enabled))
        border.setAlphaF(0.5);
    painter->setPen(QPen(border, 1));
    painter->setBrush(Qt::NoBrush);
    // The half-pixel inset puts the 1-pixel pen on pixel centres, so the antialiased outline stays
    // one sharp pixel wide inside the control's rect.
    const QRectF bounds = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    if (shape == Shape::Round)
        painter->drawEllipse(bounds);
    else
        painter->drawRoundedRect(bounds, radius, radius);
    painter->restore();
}

}  // namespace

// QProxyStyle takes ownership of the Fusion base style it is given.
AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void AppStyle::install() {
    // A style sheet then sets only the colours it names; every other role keeps following the
    // parent's and the application's palette through an appearance switch.
    QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles);
    // Checking the current style keeps a second call, such as the one from
    // Theme::applyToApplication, from replacing an AppStyle already installed; QApplication takes
    // ownership of the new one.
    if (!qobject_cast<AppStyle*>(QApplication::style()))
        QApplication::setStyle(new AppStyle);
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                             QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    switch (element) {
        case PE_FrameLineEdit:
            drawBorder(option, painter, Shape::Box, 2);
            break;
        case PE_IndicatorCheckBox:
        case PE_IndicatorItemViewItemCheck: {
            QStyleOption box(*option);
            // Clearing focus on a copy makes drawBorder paint the box even while the checkbox has
            // focus.
            box.state &= ~State_HasFocus;  // a checkbox shows focus around its text
            drawBorder(&box, painter, Shape::Box, 1);
            break;
        }
        case PE_IndicatorRadioButton: {
            QStyleOption round(*option);
            round.state &= ~State_HasFocus;
            drawBorder(&round, painter, Shape::Round, 0);
            break;
        }
        default:
            break;
    }
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                  QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_SpinBox && option->subControls.testFlag(SC_SpinBoxFrame))
        drawBorder(option, painter, Shape::Box, 2);
    if (control == CC_ComboBox && option->subControls.testFlag(SC_ComboBoxFrame))
        drawBorder(option, painter, Shape::Box, 2);
}
