// The harness of the app's tests under a real X server: a private Xvfb (its display number
// chosen by the server, so parallel runs never meet), the real `Pivra` of the build with its own
// HOME and XDG folders and the test daemon's socket, real X input through xdotool, and the app's
// test probe (`UiTestProbe`) to read widgets, terminal cells and screenshots.
//
// Test thread only (the GUI thread of the test program). Every wait has a generous deadline and
// waits for the thing itself.
#pragma once

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <optional>

#include "Connection/DaemonCalls.hpp"
#include "LinkTestSupport.hpp"

namespace uitest {

using namespace std::chrono_literals;

// Why the machine cannot run these tests (no Xvfb, no xdotool), or none.
std::optional<QString> missingTools();

// A private X server (on the display PIVRA_UI_DISPLAY names, or the first free one).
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

    // The app's home folder (the test daemon's).
    QString home() const { return m_environment.value(QStringLiteral("HOME")); }

    // Starts the app with `arguments` (for example a pivra://open link that selects a session).
    bool start(const QStringList& arguments = {});
    // Changes one variable of the app's environment; before `start`.
    void setEnvironment(const QString& name, const QString& value);
    QString environment(const QString& name) const;
    QString log() const;
    // The app's process id (0 when it does not run).
    qint64 processId() const { return m_process.processId(); }

    // One probe request; the answer, or an object with "ok" false when none came.
    QJsonObject ask(const QJsonObject& request, std::chrono::milliseconds limit = 30s);
    // The visible widget with this accessible name, or the label with this object name (a label is
    // read by its text), as `widgets` describes it; or none.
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

// The app's text for `source` in `language` ("en", "de", …; the names the tests find widgets by
// are translated too): the first translation of that source in the language's file, or the source
// itself where there is none.
QString translated(const QString& language, const QString& source);

// Clicks the middle of a widget as the probe describes it, with this mouse button.
bool clickOn(App& app, const QJsonObject& widget, const QString& button = QStringLiteral("1"));
// Clicks the middle of the visible widget with this accessible name; false when there is none.
bool clickNamed(App& app, const QString& name);
// The visible widget whose accessible name starts with `prefix` (a session row is named
// "<name>, <subtitle>, <status>, on <host>"), or none.
std::optional<QJsonObject> widgetStarting(App& app, const QString& prefix);
// Whether a widget of this accessible name is visible.
bool shown(App& app, const QString& name);
// The visible widgets of this class, as the probe describes them.
QList<QJsonObject> shownOfClass(App& app, const QString& className);
// The visible widget in the window with id `window` whose accessible name is `name` (or starts
// with it, with `prefix`), or the label of that object name. Two windows may show widgets of one
// name: in German the main window's list of changed files and the Changes window's tree are both
// "Geänderte Dateien".
std::optional<QJsonObject> widgetIn(App& app, const QString& window, const QString& name,
                                    bool prefix = false);
// The rows of a terminal grid (the probe's `terminal` answer) as the daemon's `session.screen`
// gives a screen's text: each without the blanks it ends with, and no blank rows at the bottom.
QString screenText(const QJsonObject& grid);
// Opens the Changes window of the session shown in the main window, as a user does (Show
// Changes, then Open in Window), and waits for its overview; false when a step did not come.
bool openChangesWindow(App& app);
// Sizes the open Changes window large, gives it the input focus and moves the keys down its list
// of changed files to the first file (a click into the list, then Down); the window's id, or
// empty when a step failed.
QString openFirstChangedFile(App& app);
// Starts the app on the session `id` (as its link opens it), waits for its header, then opens its
// Changes window and the first changed file as above; the window's id, or empty when a step failed.
QString openChangedFileOfSession(App& app, const QString& id);

// The process id of the app's bridge to the daemon (a child of it), or none.
std::optional<qint64> bridgeOf(const App& app);

// Puts an `ssh` of the test's own into `folder` (made when missing), for the front of the app's
// PATH: a shell script that stands in for a server, so nothing leaves this machine. False when it
// could not be written.
bool writeSsh(const QString& folder, const QByteArray& script);

// The text of `source` in `context` as the app shows it in `language` (as LANGUAGE names it): its
// finished translation in the language's translation file; the source itself in English, or with
// a failure where the file has no finished translation of it.
QString shownIn(const QString& language, const char* context, const QString& source);
// The key that chooses a menu text's item: the lower-case character after its "&", or empty.
QString accessKey(const QString& text);

// A screen reader's view of the app: a private session bus on which the app offers its
// accessibility tree over AT-SPI, and `atspi_probe.py` (pyatspi) to read it, set texts, do actions
// and hear events. `prepare` before the app starts.
class ScreenReader {
  public:
    ScreenReader() = default;
    ~ScreenReader();
    // Why the machine cannot read the tree (no python3-pyatspi, no dbus-run-session), or none.
    static std::optional<QString> missingTools();
    // Starts the bus; false when it did not come up.
    bool start();
    // Points the app at the bus and turns its accessibility on.
    void prepare(App& app) const;
    // One command of the probe script for the app's process; its answer, or "ok" false.
    QJsonObject run(const App& app, const QStringList& arguments);
    // The app's whole tree (as `atspi_probe.py tree` describes it), or an empty object.
    QJsonObject tree(const App& app);
    // Starts hearing the app's focus, selection, showing, name, description, caret and text
    // events; true once it hears.
    bool listen(const App& app);
    // The events heard so far, in order.
    QList<QJsonObject> events();

  private:
    QProcessEnvironment environment() const;

    QProcess m_bus;
    QString m_address;
    QProcess m_listener;
    QByteArray m_pending;
    QList<QJsonObject> m_events;
};

// Every node of an accessibility tree (as `ScreenReader::tree` gives it), depth first.
QList<QJsonObject> accessibleNodes(const QJsonObject& tree);

// The fixture of the tests of the real app: a private X server, a test daemon, and the test's own
// connection to that daemon (to make sessions and to read what the app did to them). Skips the
// test where the machine cannot run it.
class UiTest : public ::testing::Test {
  protected:
    void SetUp() override;

    // One request on the test's connection, waited for.
    template <class R, class P>
    LinkResult<R> request(const QString& method, const P& params) {
        std::optional<LinkResult<R>> reply;
        callDaemon<R>(*connection, method, params, [&](LinkResult<R> r) { reply = std::move(r); });
        EXPECT_TRUE(linktest::waitUntil([&] { return reply.has_value(); }));
        return reply ? std::move(*reply) : LinkResult<R>(LinkError::closed());
    }

    // A session of an interactive shell that reads no profile, named `name`, with the prompt
    // "<name>$ "; its id, or empty (with a failure) when the daemon refused it.
    QString createShell(const QString& name);
    // A git repository "shop" in the daemon's folder whose notes.txt was committed as `committed`
    // and now reads `changed`; its path (a failure is reported when git fails).
    QString changedRepository(const QByteArray& committed, const QByteArray& changed);
    // A session of /bin/sh, 100 × 30, named `name` in `folder`; its id, or empty (with a failure)
    // when the daemon refused it.
    QString shellIn(const QString& name, const QString& folder);
    // What the session's screen shows now, as the daemon reads it.
    QString screen(const QString& id);

    linktest::TestDaemon daemon;
    XServer x;
    std::shared_ptr<DaemonConnection> connection;
};

}  // namespace uitest
