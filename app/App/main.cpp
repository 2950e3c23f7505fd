// Entry point of the Pivra app: the application object, the root window, the event loop.
#include "Views/MainWindow.hpp"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pivra"));
    QApplication::setApplicationVersion(QStringLiteral(PIVRA_APP_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(PIVRA_APP_IDENTIFIER));

    MainWindow window;
    window.show();
    return QApplication::exec();
}
