/*
 * `run` keeps the pivra: arguments. It either hands them to a running instance and ends, or
 * listens for later launches and calls `start`. `start` builds everything in dependency order:
 * defaults, translators, application-wide filters, prompts, model, delegate, appearance, main
 * window with its commands, Changes windows, then the quit guard. It opens the launch links and
 * defers the delegate's background start until `exec` runs the loop. The destructor tears down in
 * the reverse order.
 */
#include "App/PivraApp.hpp"

#include <QApplication>
#include <QTimer>

#include <algorithm>

#include "App/AppDelegate.hpp"
#include "App/FocusKeptInView.hpp"
#include "App/MessageBoxPrompts.hpp"
#include "App/PlainTexts.hpp"
#include "App/QuitGuard.hpp"
#include "App/ReturnActivatesButtons.hpp"
#include "App/SessionCommands.hpp"
#include "App/ToolTipDescriptions.hpp"
#include "App/UiTestProbe.hpp"
#include "App/WindowPlacement.hpp"
#include "Design/Appearance.hpp"
#include "Model/AppModel.hpp"
#include "Model/Hosts/HostConnection.hpp"
#include "Platform/AppFolder.hpp"
#include "Platform/CertificateAuthorities.hpp"
#include "Platform/DefaultsStore.hpp"
#include "Platform/LogCategories.hpp"
#include "Platform/SingleInstance.hpp"
#include "Views/Review/ChangesWindowGroup.hpp"
#include "Views/Settings/SettingsWindow.hpp"
#include "Views/Window/ContentView.hpp"
#include "Views/Window/MainWindow.hpp"

PivraApp::PivraApp() = default;

PivraApp::~PivraApp() {
    // The windows read the model; the model's connections end their bridges.
    m_quitGuard.reset();
    // The settings window has no owner here. If it already closed and deleted itself, the pointer
    // is null and this does nothing.
    delete m_settings;
    m_changesWindows.reset();
    m_window.reset();
    m_model.reset();
}

int PivraApp::run(const QStringList& arguments) {
    QStringList links;
    // Only arguments that start with pivra: count as links; Qt's options and anything else are not
    // forwarded or opened.
    for (const QString& argument : arguments)
        if (argument.startsWith(QLatin1String("pivra:")))
            links << argument;

    const AppInfo info = AppFolder::current().info();
    m_instance = std::make_unique<SingleInstance>(SingleInstance::standardPath(info.identifier));
    // When the running app takes the links, this process ends with status 0 and builds no window.
    if (m_instance->forward(links)) {
        qCInfo(lcApp) << "handed" << links.size() << "link(s) to the running app";
        return 0;
    }
    m_instance->listen();
    start(links);
    return QApplication::exec();
}

QIcon PivraApp::icon() {
    // The identifier macro is joined to the path at compile time, giving the icon's resource path.
    return QIcon(QStringLiteral(":/app/" PIVRA_APP_IDENTIFIER ".svg"));
}

void PivraApp::start(const QStringList& links) {
    QApplication::setWindowIcon(icon());
    CertificateAuthorities::applyEnvironment();
    const AppInfo info = AppFolder::current().info();
    m_defaults = std::make_unique<DefaultsStore>(DefaultsStore::standardFilePath(info.identifier));
    // The language is read once. The model gets it through its services below, and the settings
    // window asks to relaunch for another.
    m_languageAtLaunch = AppLanguage::chosen(*m_defaults);
    if (AppLanguage::load(m_languageAtLaunch, m_translator))
        QApplication::installTranslator(&m_translator);
    else
        qCDebug(lcApp) << "no translation for" << AppLanguage::rawValue(m_languageAtLaunch);
    // Qt's own translation is sought for the language of the app's translator; a miss is logged
    // only when that translator holds a language.
    if (AppLanguage::loadQt(m_translator, m_qtTranslator))
        QApplication::installTranslator(&m_qtTranslator);
    else if (!m_translator.isEmpty())
        qCInfo(lcApp) << "no Qt translation for" << m_translator.language();

    // Filters on the application object see the events of every object. They are installed before
    // any window exists, so each label's first Polish is caught.
    QCoreApplication::instance()->installEventFilter(new ReturnActivatesButtons(this));
    // This one needs no filter: its constructor connects it to the application's focus changes.
    new FocusKeptInView(this);
    QCoreApplication::instance()->installEventFilter(new ToolTipDescriptions(this));
    QCoreApplication::instance()->installEventFilter(new PlainTexts(this));
    // The prompts exist before the model that uses them; they get their window only once the main
    // window is built.
    m_prompts = std::make_unique<MessageBoxPrompts>();
    AppModel::Services services = AppModel::Services::standard(*m_defaults);
    services.prompts = m_prompts.get();
    services.languageAtLaunch = m_languageAtLaunch;
    m_model = std::make_unique<AppModel>(std::move(services));
    // A probe is found only when a test made one as a child of the application.
    if (auto* probe = QCoreApplication::instance()->findChild<UiTestProbe*>())
        probe->setFonts(&m_model->fonts());
    m_delegate = std::make_unique<AppDelegate>();
    m_delegate->setModel(m_model.get());
    // A notification's session takes the keyboard, as a click on its row does.
    m_delegate->setActivate([this] {
        bringToFront();
        if (m_window)
            m_window->content()->focusSessionTerminal();
    });

    // Built after the model because it applies the model's appearance setting, and it applies it
    // again on every change.
    m_appearance = std::make_unique<Appearance>(QDBusConnection::sessionBus());
    m_appearance->apply(m_model->settings().appearance());
    connect(&m_model->settings(), &AppSettings::appearanceChanged, m_appearance.get(),
            [this] { m_appearance->apply(m_model->settings().appearance()); });

    m_window = std::make_unique<MainWindow>(*m_model);
    (new WindowPlacement(*m_window, *m_defaults, QStringLiteral("mainWindowGeometry")))->restore();
    // The installed commands' Quit action is kept so that the settings window can carry it too.
    m_quit =
        SessionCommands::install(*m_window, *m_model, *m_window->focusedActions(),
                                 SessionCommands::focusedTerminalOf(*m_window),
                                 [window = m_window.get()] { window->content()->switchPane(); })
            ->quitAction();
    connect(m_model.get(), &AppModel::settingsRequested, this, &PivraApp::openSettings);
    // Every Changes window carries the same menus, so its Close Window and shortcuts work there.
    m_changesWindows = std::make_unique<ChangesWindowGroup>(
        *m_model, m_window->focusedActions(), ChangesBrowser::Services(),
        [this](ChangesWindow& window) {
            // Each new Changes window gets the same commands as the main window.
            SessionCommands::install(window, *m_model, *m_window->focusedActions());
        });
    QuitGuard::Work work;
    // Only what the user could still send or copy counts: the work of a session that its host
    // still lists, or that a window still shows.
    work.unsent = [this] {
        // A feedback key counts when an open Changes window shows it. It also counts when it names
        // a session that a known host still lists. A key of a session its host dropped, shown in
        // no window, is left out.
        return int(m_model->feedback().count([this](const QString& key) {
            for (const ChangesWindow* window : m_changesWindows->windows()) {
                if (window->sessionKey() == key)
                    return true;
            }
            const auto session = ChangesBrowserModel::selectionOfKey(key);
            // A key that names no session, or a host the model does not know, is not counted.
            const HostConnection* host = session ? m_model->host(session->hostID) : nullptr;
            return host && std::any_of(host->sessions().begin(), host->sessions().end(),
                                       [&](const SessionInfo& listed) {
                                           return listed.id == session->sessionID;
                                       });
        }));
    };
    // Only Changes windows can lose comments by closing; any other window reports 0 and closes
    // without a question.
    work.lostByClosing = [](QWidget* window) {
        const auto* changes = qobject_cast<ChangesWindow*>(window);
        return changes ? changes->unsentOnlyHere() : 0;
    };
    work.discard = [](QWidget* window) {
        if (auto* changes = qobject_cast<ChangesWindow*>(window))
            changes->discardUnsent();
    };
    m_quitGuard = std::make_unique<QuitGuard>(std::move(work));
    m_prompts->setWindow(m_window.get());
    // The app quits when its last window closes.
    QApplication::setQuitOnLastWindowClosed(
        AppDelegate::applicationShouldTerminateAfterLastWindowClosed());
    m_window->show();

    // A message from another launch opens as a link when it is not empty; the app comes to the
    // front either way.
    connect(m_instance.get(), &SingleInstance::received, this, [this](const QString& message) {
        if (!message.isEmpty())
            m_model->open(message);
        bringToFront();
    });
    for (const QString& link : links)
        m_model->open(link);
    // A zero timer fires only once `exec` runs the event loop, so the background start begins
    // after the window is shown.
    QTimer::singleShot(0, m_delegate.get(),
                       [this] { m_delegate->applicationDidFinishLaunching(); });
}

void PivraApp::bringToFront() {
    if (!m_window)
        return;
    m_window->show();
    // Clears only the minimized bit, so a maximized or full-screen window keeps that state.
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->raise();
    m_window->activateWindow();
}

void PivraApp::openSettings() {
    // The pointer turns null when the window deletes itself on close, so the next request builds a
    // new one.
    if (!m_settings) {
        m_settings = new SettingsWindow(*m_model, &AppLanguage::relaunch);
        m_settings->setAttribute(Qt::WA_DeleteOnClose);
        // The settings have no menu bar; Quit's keys work there as in every window that has one.
        if (m_quit)
            m_settings->addAction(m_quit);
    }
    m_settings->present();
}
