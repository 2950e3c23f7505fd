// Entry point of the Pivra app: the application object, the interface language, the root window
// and the event loop.
#include "App/LogCategories.hpp"
#include "Views/MainWindow.hpp"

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

    MainWindow window;
    window.show();
    return QApplication::exec();
}
