// The Command Line pane of the settings window: whether ~/.local/bin/pivra links to the `pivra`
// beside the app, the button that makes or repairs the link (never replacing anything that is not
// a link of the app), the shell command that makes it by hand, and, when the user's login shell
// does not have ~/.local/bin on its PATH, the line that adds it. The link is read again when the
// pane is shown and when the app becomes active; the login shell runs once per showing, off the
// GUI thread. A self-contained widget: the settings window places it in its tab. GUI thread.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "Views/ServerSetup/SettingsSection.hpp"

class CLIToolInstaller;
class CommandBox;
class QLabel;
class QPushButton;
class SymbolText;

class CommandLineSettingsPane : public QWidget {
    Q_OBJECT

  public:
    struct Options {
        QString appFolder;   // holds `pivra`; the running app's folder when empty
        QString homeFolder;  // the user's home folder when empty
        QString identifier;  // the app's identifier; the running app's when empty
        // Runs the login shell and answers its PATH (called off the GUI thread); the user's
        // login shell when none.
        std::function<std::optional<QString>()> loginPath;
    };

    explicit CommandLineSettingsPane(QWidget* parent = nullptr);
    CommandLineSettingsPane(Options options, QWidget* parent = nullptr);

    CLIToolInstaller& installer() const { return *m_installer; }
    // The PATH captured at the last showing; none before it arrives or when the capture failed.
    const std::optional<QString>& loginPath() const { return m_loginPath; }
    // Whether `path` (a PATH value) lists `folder` exactly.
    static bool pathHolds(const QString& path, const QString& folder);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void refresh();
    void install();
    void capturePath();

    CLIToolInstaller* m_installer;
    std::function<std::optional<QString>()> m_capture;
    std::optional<QString> m_loginPath;
    std::optional<QString> m_error;
    quint64 m_captureGeneration = 0;
    QLabel* m_status;
    QLabel* m_existing;
    SymbolText* m_foreign;
    QPushButton* m_install;
    SymbolText* m_errorText;
    SettingsSection m_manual;
    CommandBox* m_command;
    SettingsSection m_path;
};
