// The harness of the app's tests under a real X server: a private Xvfb (its display number
// chosen by the server, so parallel runs never meet), the real `Pivra` of the build with its own
// HOME and XDG folders and the test daemon's socket, real X input through xdotool, and the app's
// test probe (`UiTestProbe`) to read widgets, terminal cells and screenshots.
//
// Test thread only (the GUI thread of the test program). Every wait has a generous deadline and
// waits for the thing itself.
#pragma once

#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <optional>

#include "LinkTestSupport.hpp"

namespace uitest {

using namespace std::chrono_literals;

// Why the machine cannot run these tests (no Xvfb, no xdotool), or none.
std::optional<QString> missingTools();

// A private X server.
class XServer {
  public:
    XServer() = default;
    ~XServer();
    // Starts Xvfb and waits for its display number; false with the reason in `log()`.
    bool start();
    QString display() const { return m_display; }
    QString log() const;

  private:
    QProcess m_process;
    QString m_display;
};

// The app under test, talking to `daemon`, drawing on `x`.
class App {
  public:
    App(const linktest::TestDaemon& daemon, const XServer& x);
    ~App();

    // Starts the app with `arguments` (for example a pivra://open link that selects a session).
    bool start(const QStringList& arguments = {});
    QString log() const;

    // One probe request; the answer, or an object with "ok" false when none came.
    QJsonObject ask(const QJsonObject& request, std::chrono::milliseconds limit = 30s);
    // The widget with this accessible name (as `widgets` describes it), or none.
    std::optional<QJsonObject> widget(const QString& name);
    // The grid of the terminal view with this accessible name, or none.
    std::optional<QJsonObject> terminal(const QString& name);
    // Saves the active window's picture under the build folder's artifacts; its path.
    QString screenshot(const QString& name);

    // Runs xdotool on the app's display; whether it succeeded.
    bool xdotool(const QStringList& arguments);
    // Gives the X input focus to the app's main window.
    bool focusMainWindow();

  private:
    bool connectProbe();

    QTemporaryDir m_dir;
    QString m_display;
    QProcessEnvironment m_environment;
    QProcess m_process;
    QLocalSocket m_probe;
};

// The folder where screenshots of the tests are kept.
QString artifactsFolder();

}  // namespace uitest
