/*
 * Switches the application between the theme's light and dark palettes, and for the System choice
 * follows the desktop's colour-scheme setting over D-Bus. For System, apply first reapplies the
 * last scheme seen and then asks the settings portal asynchronously. The portal's SettingChanged
 * signal keeps feeding follow, which changes the palette only while System is applied. Every
 * change goes through setPalette, which emits changed after the application palette is set.
 */
#include "Design/Appearance.hpp"

#include <QApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include "Design/AppStyle.hpp"
#include "Design/Theme.hpp"
#include "Platform/LogCategories.hpp"

namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

// The portal wraps its value in one or two variants.
QVariant unwrapped(QVariant value) {
    // Testing the stored type, not only convertibility, stops the loop once the plain setting is
    // reached.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

}  // namespace

Appearance::Appearance(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)) {
    AppStyle::install();
    // This is captured before any palette of ours is set, so it keeps the platform's own palette
    // for follow's no-preference case.
    m_platform = QApplication::palette();
    if (!m_bus.connect(kPortal, kPortalPath, kSettings, QStringLiteral("SettingChanged"), this,
                       SLOT(onSettingChanged(QDBusMessage))))
        qCDebug(lcDesktop) << "not following the desktop's colour scheme:"
                           << m_bus.lastError().message();
}

bool Appearance::isDark() const {
    return QApplication::palette().color(QPalette::Window).lightness() < 128;
}

void Appearance::apply(AppAppearance appearance) {
    m_applied = appearance;
    switch (appearance) {
        case AppAppearance::Light:
            return setPalette(Theme::windowPalette(false));
        case AppAppearance::Dark:
            return setPalette(Theme::windowPalette(true));
        case AppAppearance::System:
            // The last known scheme is applied at once, so the window changes without waiting for
            // the portal's reply.
            follow(m_scheme);
            readPortal();
            return;
    }
}

void Appearance::follow(uint scheme) {
    // The scheme is stored even under Light or Dark, so a later switch to System uses it. Example
    // under System: scheme 0 with a dark platform palette gives the dark palette, and 2 gives
    // light whatever the platform is.
    m_scheme = scheme;
    if (m_applied != AppAppearance::System)
        return;
    // Without a preference, the platform's palette tells only whether the desktop is dark: its
    // colours (a pure blue for links, greys no text of ours was measured on) are not the theme's.
    const bool dark = scheme == 1 || (scheme != 2 && Theme::isDark(m_platform));
    setPalette(Theme::windowPalette(dark));
}

void Appearance::setPalette(const QPalette& palette) {
    QApplication::setPalette(palette);
    emit changed();
}

void Appearance::readPortal() {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kPortal, kPortalPath, kSettings, QStringLiteral("Read"));
    call << kGroup << kKey;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    // A failed read leaves the palette that follow(m_scheme) set. A non-numeric value converts to
    // 0, which means no preference.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<QVariant> reply = *watcher;
        if (!reply.isError())
            follow(unwrapped(reply.value()).toUInt());
    });
}

void Appearance::onSettingChanged(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    // SettingChanged carries namespace, key and value; changes to any other setting are ignored.
    if (arguments.size() == 3 && arguments[0].toString() == kGroup &&
        arguments[1].toString() == kKey)
        follow(unwrapped(arguments[2]).toUInt());
}
