/*
 * Maps a palette to the colours the usage views paint with. `secondary` and `orange` come from
 * `Theme`, while `primary` and `accent` read palette roles directly. The two level functions ask
 * `UsageFormat::level` for the band and return the caller's `below` colour in the normal band.
 * `label` and `setTextColor` bake a chosen colour into a widget's own palette, so callers must
 * reapply it when the appearance changes.
 */
#include "Views/Usage/UsageLook.hpp"

#include <QLabel>

#include "Design/Theme.hpp"
#include "Model/Usage/UsageFormat.hpp"

namespace UsageLook {

QColor secondary(const QPalette& palette) {
    return Theme::secondaryTextColor(Theme::isDark(palette));
}

QColor primary(const QPalette& palette) {
    return palette.color(QPalette::WindowText);
}

QColor accent(const QPalette& palette) {
    return palette.color(QPalette::Highlight);
}

QColor track(const QPalette& palette) {
    QColor color = palette.color(QPalette::WindowText);
    // The dark appearance gets the larger alpha, 0.16 against 0.10.
    color.setAlphaF(Theme::isDark(palette) ? 0.16 : 0.10);
    return color;
}

QColor orange(const QPalette& palette) {
    return Theme::orange(palette);
}

QColor levelColor(double percent, const QPalette& palette, const QColor& below) {
    switch (UsageFormat::level(percent)) {
        case UsageFormat::Level::Critical:
            return Theme::red(palette);
        case UsageFormat::Level::High:
            return Theme::orange(palette);
        case UsageFormat::Level::Normal:
            break;
    }
    // The normal level, and any level the switch does not name, fall through to the caller's
    // colour.
    return below;
}

QColor levelTextColor(double percent, const QPalette& palette, const QColor& below) {
    switch (UsageFormat::level(percent)) {
        case UsageFormat::Level::Critical:
            return Theme::redText(palette);
        case UsageFormat::Level::High:
            return Theme::orangeText(palette);
        case UsageFormat::Level::Normal:
            break;
    }
    return below;
}

QLabel* label(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Plain text, so markup in a window name or problem message shows literally.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    setTextColor(label, color);
    return label;
}

void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    // All three text roles are set, so labels, text widgets and buttons alike paint in `color`.
    // Roles set explicitly on a widget stay fixed when the parent's palette changes later.
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

}  // namespace UsageLook
