// Entry point of the Pivra app: the options answered without a window, the application object and
// the app (PivraApp).
#include "App/ApplicationAccessible.hpp"
#include "App/CommandLine.hpp"
#include "App/PivraApp.hpp"
#include "App/UiTestProbe.hpp"

#include <QAccessible>
#include <QApplication>
#include <iostream>

int main(int argc, char** argv) {
    if (const auto status = CommandLine::answer({argv + 1, argv + argc}, std::cout))
        return *status;
    // Before the application object, whose interface screen readers ask for first.
    QAccessible::installFactory(&ApplicationAccessible::create);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pivra"));
    QApplication::setApplicationVersion(QStringLiteral(PIVRA_APP_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(PIVRA_APP_IDENTIFIER));
    UiTestProbe::startIfRequested(&application);
    PivraApp app;
    return app.run(QApplication::arguments().mid(1));
}
