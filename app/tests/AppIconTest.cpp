// The app's icon: the desktop entry, the notifications and the windows each name one that draws.
#include <gtest/gtest.h>

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>

#include "App/PivraApp.hpp"
#include "Platform/AppFolder.hpp"
#include "Platform/DesktopNotifications.hpp"

namespace {

const QString kIdentifier = QStringLiteral(PIVRA_APP_IDENTIFIER);

// Whether the icon draws something at the sizes panels, menus and switchers ask for.
QString drawingProblem(const QIcon& icon) {
    if (icon.isNull())
        return QStringLiteral("no icon");
    for (int side : {16, 24, 48, 256}) {
        const QImage image = icon.pixmap(side, side).toImage();
        // QIcon::pixmap never returns more than the icon has, so an icon holding only a 16 px
        // image comes back 16 wide when 256 is asked.
        if (image.width() != side)
            return QStringLiteral("%1 px wide at %2").arg(image.width()).arg(side);
        // The centre pixel must be fully opaque; at 48 px that is pixel (24, 24), which a blank
        // image of the right size fails.
        if (qAlpha(image.pixel(side / 2, side / 2)) != 255)
            return QStringLiteral("transparent middle at %1").arg(side);
    }
    // An empty string means no problem, which is what the test expects.
    return QString();
}

QString desktopEntryIcon() {
    QFile entry(QStringLiteral(PIVRA_APP_DIR "/") + kIdentifier + QStringLiteral(".desktop"));
    if (!entry.open(QIODevice::ReadOnly))
        return QString();
    // The first Icon= line wins and mid(5) drops its key. An unreadable file or no such line gives
    // an empty name and so a null icon.
    for (const QByteArray& line : entry.readAll().split('\n'))
        if (line.startsWith("Icon="))
            return QString::fromUtf8(line.mid(5));
    return QString();
}

}  // namespace

TEST(AppIcon, TheDesktopEntryTheNotificationsAndTheWindowsShowOneThatDraws) {
    const QString notified =
        DesktopNotifications::appIcon(AppFolder(QStringLiteral(PIVRA_APP_DIR)), kIdentifier);
    const struct {
        const char* where;
        QIcon icon;
    } cases[] = {
        {"desktop entry", QIcon(desktopEntryIcon())},
        {"notification", QIcon(QUrl(notified).toLocalFile())},
        {"window", PivraApp::icon()},
        {"icon theme layout",
         QIcon(QStringLiteral(PIVRA_APP_DIR "/resources/icons/hicolor/scalable/apps/") +
               kIdentifier + QStringLiteral(".svg"))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawingProblem(c.icon), QString()) << c.where;
}

TEST(AppIcon, NotificationsNameTheThemesIconWhereTheAppFolderHasNone) {
    QTemporaryDir empty;
    // With no icon in the folder, the identifier itself is returned as the theme icon name.
    EXPECT_EQ(DesktopNotifications::appIcon(AppFolder(empty.path()), kIdentifier), kIdentifier);
}
