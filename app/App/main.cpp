// Entry point of the Pivra app: the application object, the interface language, the root window
// and the event loop.
#include "App/LogCategories.hpp"
#include "Design/Theme.hpp"
#include "Model/HostConnection.hpp"
#include "Views/MainWindow.hpp"
#include "Views/SessionBrowser.hpp"
#include "Views/UiTestProbe.hpp"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pivra"));
    QApplication::setApplicationVersion(QStringLiteral(PIVRA_APP_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(PIVRA_APP_IDENTIFIER));

    QTranslator translator;
    if (translator.load(QLocale(), QStringLiteral("pivra"), QStringLiteral("_"),
                        QStringLiteral(":/i18n"))) {
        QApplication::installTranslator(&translator);
    } else {
        qCDebug(lcApp) << "no translation for" << QLocale().name();
    }

    Theme::applyToApplication(false);
    UiTestProbe::startIfRequested(&app);
    // Until the root model exists: this computer's sessions beside the selected one's terminal.
    HostConnection localHost(Host::local(), HostConnection::Services::standard());
    MainWindow window;
    SessionBrowser::install(window, window.sessionList(), localHost);
    window.show();
    localHost.connectToDaemon();
    return QApplication::exec();
}
