#include "Views/Components/SheetLook.hpp"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "Design/Theme.hpp"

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
    QColor text = paletteOf(widget).color(QPalette::WindowText);
    text.setAlphaF(Theme::isDark(paletteOf(widget)) ? 0.55 : 0.6);
    return text;
}

QColor accent(const QWidget* widget) {
    return paletteOf(widget).color(QPalette::Highlight);
}

QColor separator(const QWidget* widget) {
    QColor line = paletteOf(widget).color(QPalette::WindowText);
    line.setAlphaF(0.15);
    return line;
}

QColor controlBackground(const QWidget* widget) {
    return paletteOf(widget).color(QPalette::Base);
}

QWidget* sheetBody(QWidget* dialog, int width) {
    auto* outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto* body = new QWidget(dialog);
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
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, secondaryText(parent));
    label->setPalette(palette);
    return label;
}

}  // namespace SheetLook
