// The app: hands its pivra:// links to an app that already runs (and ends), or becomes the running
// app: reads the user defaults, fixes this run's interface language, builds the root model, shows
// the main window with the chosen appearance and the app's icon, opens the settings window and the
// Changes windows when asked, and lets the delegate start the background work once the event loop
// runs. Owns everything it builds for the life of the process. GUI thread only.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTranslator>

#include <memory>

#include "Model/Settings/AppLanguage.hpp"

class AppDelegate;
class AppModel;
class Appearance;
class ChangesWindowGroup;
class DefaultsStore;
class MainWindow;
class MessageBoxPrompts;
class QAction;
class QuitGuard;
class SettingsWindow;
class SingleInstance;

class PivraApp : public QObject {
    Q_OBJECT
  public:
    PivraApp();
    ~PivraApp() override;

    // Runs the app with its command-line arguments (after the program name); the exit code.
    int run(const QStringList& arguments);

    // The app's icon, as every window shows it (compiled in).
    static QIcon icon();

  private:
    void start(const QStringList& links);
    void bringToFront();
    // Opens the settings window on its stored tab, or brings the open one to the front.
    void openSettings();

    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<DefaultsStore> m_defaults;
    QTranslator m_translator;
    QTranslator m_qtTranslator;
    AppLanguage::Choice m_languageAtLaunch = AppLanguage::Choice::System;
    std::unique_ptr<MessageBoxPrompts> m_prompts;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<Appearance> m_appearance;
    std::unique_ptr<MainWindow> m_window;
    QPointer<SettingsWindow> m_settings;  // deletes itself when closed
    QPointer<QAction> m_quit;             // the main window's Quit, also the settings window's
    std::unique_ptr<ChangesWindowGroup> m_changesWindows;
    std::unique_ptr<QuitGuard> m_quitGuard;  // asks before unsent comments go with the app
};
