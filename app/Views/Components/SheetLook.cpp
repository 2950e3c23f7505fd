/*
 * Gives sheets their colours from a widget's palette, or from the application's palette when the
 * widget is null. It also builds the sheet body and the labels every sheet shares. Call
 * `sheetBody` on a dialog that has no layout yet, then lay the sheet's contents out on the widget
 * it returns.
 */
#include "Views/Components/SheetLook.hpp"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "Design/Theme.hpp"
#include "Views/Components/Tint.hpp"

namespace SheetLook {

namespace {

QPalette paletteOf(const QWidget* widget) {
    return widget ? widget->palette() : QApplication::palette();
}

}  // namespace

QFont headlineFont() {
    return Theme::systemFont(13, QFont::DemiBold);
}
QColor secondaryText(const QWidget* widget) {
    return Tint::secondary(paletteOf(widget));
}

QColor accent(const QWidget* widget) {
    return paletteOf(widget).color(QPalette::Highlight);
}

QColor separator(const QWidget* widget) {
    QColor line = paletteOf(widget).color(QPalette::WindowText);
    // The separator is the text colour at 15% opacity, so it follows both light and dark palettes.
    line.setAlphaF(0.15);
    return line;
}

QColor controlBackground(const QWidget* widget) {
    return paletteOf(widget).color(QPalette::Base);
}

QWidget* sheetBody(QWidget* dialog, int width) {
    auto* outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    // SetFixedSize pins the dialog to its layout's size hint, so the dialog resizes whenever the
    // body's content changes.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto* body = new QWidget(dialog);
    // Only the width is fixed, so wrapping text makes the sheet taller rather than wider.
    body->setFixedWidth(width);
    outer->addWidget(body);
    return body;
}

QLabel* titleLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(Theme::sheetTitleFont());
    label->setAccessibleName(text);
    return label;
}

QLabel* secondaryLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    Tint::text(label, Tint::secondary);
    return label;
}

}  // namespace SheetLook
