#include "Views/Sidebar/SidebarStyle.hpp"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QStyle>

namespace SidebarStyle {

namespace {

QFont sized(int pixels, QFont::Weight weight) {
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// Icon-theme names for the symbols, in the order they are tried.
const QHash<QString, QStringList>& themeNames() {
    static const QHash<QString, QStringList> names{
        {"folder", {"folder"}},
        {"folder.badge.plus", {"folder-new"}},
        {"plus", {"list-add"}},
        {"laptopcomputer", {"computer", "computer-laptop"}},
        {"server.rack", {"network-server", "network-workgroup"}},
        {"arrow.triangle.branch", {"vcs-branch", "media-playlist-shuffle"}},
        {"checkmark.circle", {"emblem-ok-symbolic", "object-select", "emblem-default"}},
        {"arrow.up.right.square", {"external-link", "go-jump", "emblem-symbolic-link"}},
        {"stethoscope", {"utilities-system-monitor", "system-run"}},
        {"stethoscope.circle", {"preferences-system", "system-run"}},
        {"arrow.clockwise", {"view-refresh"}},
        {"arrow.clockwise.circle", {"view-refresh"}},
        {"arrow.up.circle", {"go-up", "software-update-available"}},
        {"pencil", {"document-edit", "edit-rename", "accessories-text-editor"}},
        {"paintpalette", {"applications-graphics", "preferences-desktop-theme"}},
        {"doc.on.doc", {"edit-copy"}},
        {"sparkles", {"edit-clear"}},
        {"stop.circle", {"process-stop", "media-playback-stop"}},
        {"trash", {"user-trash", "edit-delete"}},
        {"minus.circle", {"list-remove"}},
        {"link", {"insert-link"}},
        {"link.badge.minus", {"edit-delete"}},
        {"arrow.up", {"go-up"}},
        {"arrow.down", {"go-down"}},
        {"textform", {"format-text-bold", "insert-text"}},
        {"key.slash", {"dialog-password", "security-low"}},
        {"xmark.circle.fill", {"dialog-error", "process-stop"}},
        {"chevron.right", {"go-next-symbolic", "go-next"}},
        {"chevron.down", {"go-down-symbolic", "go-down"}},
    };
    return names;
}

QIcon themeIcon(const QString& name) {
    // Without a desktop session Qt knows no icon theme; Adwaita is the one Debian ships.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    for (const QString& candidate : themeNames().value(name)) {
        const QIcon icon = QIcon::fromTheme(candidate);
        if (!icon.isNull())
            return icon;
    }
    return QIcon();
}

QIcon tinted(const QIcon& icon, const QColor& tint) {
    QIcon result;
    for (int size : {12, 16, 20, 24, 32}) {
        QPixmap pixmap = icon.pixmap(size, size);
        if (pixmap.isNull())
            continue;
        QPainter painter(&pixmap);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), tint);
        painter.end();
        result.addPixmap(pixmap);
    }
    return result;
}

}  // namespace

QFont sectionFont() {
    return sized(12, QFont::DemiBold);
}

QFont metadataFont() {
    return sized(11, QFont::Normal);
}

QFont nameFont(bool emphasised) {
    return sized(13, emphasised ? QFont::DemiBold : QFont::Medium);
}

QFont pillFont() {
    return sized(10, QFont::Bold);
}

bool isDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

QColor secondary(const QPalette& palette) {
    return palette.color(QPalette::PlaceholderText);
}

QColor primary(const QPalette& palette, qreal opacity) {
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(opacity);
    return color;
}

QColor orange(const QPalette& palette) {
    return isDark(palette) ? QColor(0xFF, 0x9F, 0x0A) : QColor(0xFF, 0x95, 0x00);
}

QColor green(const QPalette& palette) {
    return isDark(palette) ? QColor(0x30, 0xD1, 0x58) : QColor(0x28, 0xA7, 0x45);
}

QColor red(const QPalette& palette) {
    return isDark(palette) ? QColor(0xFF, 0x45, 0x3A) : QColor(0xFF, 0x3B, 0x30);
}

QIcon symbol(const QString& name, const QColor& tint) {
    const QIcon icon = themeIcon(name);
    if (icon.isNull() || !tint.isValid())
        return icon;
    return tinted(icon, tint);
}

QIcon glyph(const QString& name, const QPalette& palette) {
    return symbol(name, secondary(palette));
}

}  // namespace SidebarStyle
