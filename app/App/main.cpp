// Entry point of the Pivra app: the application object and the app (PivraApp).
#include "App/PivraApp.hpp"
#include "App/UiTestProbe.hpp"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pivra"));
    QApplication::setApplicationVersion(QStringLiteral(PIVRA_APP_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(PIVRA_APP_IDENTIFIER));
    UiTestProbe::startIfRequested(&application);
    PivraApp app;
    return app.run(QApplication::arguments().mid(1));
}
