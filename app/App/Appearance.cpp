/*
 * Switches the app between fixed light and dark palettes and a palette that follows the desktop
 * portal's colour-scheme setting, with the Fusion style under all of them. `apply` records the
 * chosen appearance, and every palette change goes through `setPalette`, which emits `changed`.
 * For System, `follow` first reuses the last scheme it stored, then `readPortal` asks the portal
 * again without blocking. Later changes arrive through `onSettingChanged`. `m_scheme` is stored in
 * every mode, so a later switch to System uses the last known value at once.
 */
#include "App/Appearance.hpp"

#include <QApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStyleFactory>

#include "App/LogCategories.hpp"

namespace {

// The portal's service, object path and settings interface, and the group and key of the one
// setting read and followed.
const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

// The portal wraps its value in one or two variants.
QVariant unwrapped(QVariant value) {
    // The type check stops the loop at the first value that is not itself a D-Bus variant. A plain
    // number stops at once, and one nested inside two variants is unwrapped twice.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

// Tooltips share the alternate base and the text colour. The bevel shades are derived from the
// button colour rather than given.
QPalette palette(const QColor& window, const QColor& text, const QColor& base,
                 const QColor& alternate, const QColor& button, const QColor& highlight,
                 const QColor& link, const QColor& placeholder, const QColor& disabled) {
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, alternate);
    p.setColor(QPalette::ToolTipBase, alternate);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, QColor(0xff, 0x45, 0x3a));
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, link);
    p.setColor(QPalette::LinkVisited, link);
    p.setColor(QPalette::PlaceholderText, placeholder);
    // Only the Disabled group of the three text roles gets its own colour; every other role is the
    // same in all groups.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    // Qt's lighter(130) and darker(130) scale the brightness by 130 percent, up or down, so the
    // shades keep the button's hue.
    p.setColor(QPalette::Light, button.lighter(130));
    p.setColor(QPalette::Midlight, button.lighter(115));
    p.setColor(QPalette::Mid, button.darker(130));
    p.setColor(QPalette::Dark, button.darker(160));
    p.setColor(QPalette::Shadow, Qt::black);
    return p;
}

}  // namespace

Appearance::Appearance(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)) {
    // `m_platform` is read after this, so it is the palette in effect with Fusion.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    m_platform = QApplication::palette();
    // Without the signal only the System mode loses live updates. Light and Dark still work, and
    // `readPortal` still tries a one-time read.
    if (!m_bus.connect(kPortal, kPortalPath, kSettings, QStringLiteral("SettingChanged"), this,
                       SLOT(onSettingChanged(QDBusMessage))))
        qCDebug(lcDesktop) << "not following the desktop's colour scheme:"
                           << m_bus.lastError().message();
}

QPalette Appearance::lightPalette() {
    return palette(QColor(0xf5, 0xf5, 0xf5), QColor(0x1d, 0x1d, 0x1f), Qt::white,
                   QColor(0xf0, 0xf0, 0xf2), QColor(0xec, 0xec, 0xee), QColor(0x0a, 0x64, 0xd2),
                   QColor(0x0a, 0x5c, 0xc2), QColor(0x86, 0x86, 0x8b), QColor(0xa0, 0xa0, 0xa5));
}

QPalette Appearance::darkPalette() {
    return palette(QColor(0x2a, 0x2a, 0x2c), QColor(0xe8, 0xe8, 0xea), QColor(0x1e, 0x1e, 0x20),
                   QColor(0x32, 0x32, 0x35), QColor(0x3a, 0x3a, 0x3d), QColor(0x2f, 0x7c, 0xe0),
                   QColor(0x5a, 0xa2, 0xff), QColor(0x8e, 0x8e, 0x93), QColor(0x6e, 0x6e, 0x73));
}

// Judges the palette in effect, so this also holds for the platform palette under System.
// Lightness runs from 0 to 255, so 127 and below counts as dark.
bool Appearance::isDark() const {
    return QApplication::palette().color(QPalette::Window).lightness() < 128;
}

void Appearance::apply(AppAppearance appearance) {
    // Set before the switch so that `follow`'s guard accepts the System case.
    m_applied = appearance;
    switch (appearance) {
        case AppAppearance::Light:
            return setPalette(lightPalette());
        case AppAppearance::Dark:
            return setPalette(darkPalette());
        case AppAppearance::System:
            // The stored scheme takes effect now, without waiting for the D-Bus reply; the reply
            // corrects it if the desktop changed meanwhile.
            follow(m_scheme);
            readPortal();
            return;
    }
}

void Appearance::follow(uint scheme) {
    m_scheme = scheme;
    if (m_applied != AppAppearance::System)
        return;
    // Scheme 1 gives the dark palette and 2 the light one. Anything else, 0 included, restores the
    // palette captured at construction.
    setPalette(scheme == 1 ? darkPalette() : scheme == 2 ? lightPalette() : m_platform);
}

void Appearance::setPalette(const QPalette& palette) {
    QApplication::setPalette(palette);
    emit changed();
}

void Appearance::readPortal() {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kPortal, kPortalPath, kSettings, QStringLiteral("Read"));
    call << kGroup << kKey;
    // The watcher is a child of this object, so it cannot outlive the `this` that the lambda uses.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        // Deferred, since the watcher is still emitting `finished` when this runs.
        watcher->deleteLater();
        const QDBusPendingReply<QVariant> reply = *watcher;
        // On an error, such as no portal on the bus, the palette stays as the stored scheme left
        // it.
        if (!reply.isError())
            follow(unwrapped(reply.value()).toUInt());
    });
}

// The signal's arguments are group, key and value; any other setting the portal announces is
// ignored.
void Appearance::onSettingChanged(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    if (arguments.size() == 3 && arguments[0].toString() == kGroup &&
        arguments[1].toString() == kKey)
        follow(unwrapped(arguments[2]).toUInt());
}
