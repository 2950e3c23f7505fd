/*
 * Builds the Command Line settings pane around a CLIToolInstaller made from completed Options.
 * refresh redraws every row from the installer's status, canInstall and installation command, plus
 * the PATH captured from the login shell. Showing the pane re-reads the link, redraws and starts a
 * capture on a worker thread; the app becoming active only re-reads the link, and any
 * statusChanged from the installer redraws. A generation counter lets only the latest capture
 * land, and install stores its error for refresh to show until the next attempt.
 */
#include "Views/ServerSetup/CommandLineSettingsPane.hpp"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QFutureWatcher>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "Design/Theme.hpp"
#include "Platform/AppFolder.hpp"
#include "Platform/CLIToolInstaller.hpp"
#include "Platform/LoginShellPath.hpp"
#include "Views/ServerSetup/CommandBox.hpp"
#include "Views/ServerSetup/SymbolText.hpp"

namespace {

using Kind = CLIToolInstaller::Status::Kind;

// Fills each empty option; the app folder is looked up only when one of the two values it supplies
// is missing. The default login-path function picks the shell now but runs it later, off the GUI
// thread, when called.
CommandLineSettingsPane::Options completed(CommandLineSettingsPane::Options options) {
    if (options.appFolder.isEmpty() || options.identifier.isEmpty()) {
        const AppFolder folder = AppFolder::current();
        if (options.appFolder.isEmpty())
            options.appFolder = folder.path();
        if (options.identifier.isEmpty())
            options.identifier = folder.info().identifier;
    }
    if (options.homeFolder.isEmpty())
        options.homeFolder = QDir::homePath();
    if (!options.loginPath) {
        const QString shell = LoginShellPath::shell(QProcessEnvironment::systemEnvironment());
        options.loginPath = [shell] { return LoginShellPath::capture(shell); };
    }
    return options;
}

// A path or a command, read by what it shows; `name` is what the tests know it by.
QLabel* technicalLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(Theme::technicalFont());
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

}  // namespace

CommandLineSettingsPane::CommandLineSettingsPane(QWidget* parent)
    : CommandLineSettingsPane(Options{}, parent) {}

CommandLineSettingsPane::CommandLineSettingsPane(Options options, QWidget* parent)
    : QWidget(parent) {
    // Completed first because the installer is built from the folders and identifier.
    options = completed(std::move(options));
    m_installer =
        new CLIToolInstaller(options.appFolder, options.homeFolder, options.identifier, this);
    m_capture = options.loginPath;
    setAccessibleName(tr("Command Line"));
    QVBoxLayout* pane = scrollingPane(this);

    const SettingsSection tool = SettingsSection::add(
        pane, tr("Command line tool"),
        tr("The symlink points into the Pivra app folder. Moving or deleting Pivra requires "
           "repairing the link."));
    m_status = new QLabel(tool.box);
    m_status->setObjectName(QStringLiteral("Installation"));
    tool.rows->addRow(tr("Installation"), m_status);
    QLabel* destination = technicalLabel(QStringLiteral("Destination"), tool.box);
    destination->setText(m_installer->destinationPath());
    tool.rows->addRow(tr("Destination"), destination);
    m_existing = technicalLabel(QStringLiteral("Existing destination"), tool.box);
    tool.rows->addRow(m_existing);
    m_foreign = secondaryText(
        tr("Pivra will not replace this file. Move it manually before installing."), tool.box);
    tool.rows->addRow(m_foreign);
    m_install = new QPushButton(tool.box);
    tool.addButton(m_install);
    m_errorText = new SymbolText(QString(), SymbolText::Tint::Red, QString(), tool.box);
    m_errorText->setSelectable(true);
    tool.rows->addRow(m_errorText);

    m_manual = SettingsSection::add(
        pane, tr("Manual installation"),
        tr("This command creates a missing link and refuses to overwrite an existing file. Use "
           "Repair Symlink above for a previous Pivra link."));
    // No copy name, so the box shows no copy button of its own; the button below copies instead.
    m_command = new CommandBox(m_installer->installationCommand(), QString(), m_manual.box);
    m_manual.rows->addRow(m_command);
    auto* copy = new QPushButton(tr("Copy Installation Command"), m_manual.box);
    copy->setAccessibleName(tr("Copy Installation Command"));
    m_manual.addButton(copy);

    m_path = SettingsSection::add(
        pane, tr("Shell PATH"),
        tr("Add this line to your shell configuration, then open a new terminal window."));
    m_path.rows->addRow(secondaryText(
        tr("Add ~/.local/bin to your shell’s PATH to run pivra from any directory."), m_path.box));
    QLabel* line = technicalLabel(QStringLiteral("PATH line"), m_path.box);
    line->setText(QStringLiteral("export PATH=\"$HOME/.local/bin:$PATH\""));
    m_path.rows->addRow(line);
    pane->addStretch(1);

    connect(m_install, &QPushButton::clicked, this, &CommandLineSettingsPane::install);
    connect(copy, &QPushButton::clicked, this,
            [this] { copyPlainText(m_installer->installationCommand()); });
    connect(m_installer, &CLIToolInstaller::statusChanged, this, &CommandLineSettingsPane::refresh);
    // Returning to the app re-reads the link, which can change outside the app; any redraw comes
    // through statusChanged.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive)
                    m_installer->refresh();
            });
    refresh();
}

bool CommandLineSettingsPane::pathHolds(const QString& path, const QString& folder) {
    // Entries are compared whole, after splitting on ':' and dropping empty ones.
    // "/usr/bin::/home/u/.local/bin" holds "/home/u/.local/bin", but "/home/u/.local/bin/" or
    // "/home/u/.local" would not match it.
    return path.split(QLatin1Char(':'), Qt::SkipEmptyParts).contains(folder);
}

void CommandLineSettingsPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as un-minimising; only shows Qt itself
    // performs re-read the status and run the login shell again.
    if (event->spontaneous())
        return;
    m_installer->refresh();
    refresh();
    capturePath();
}

void CommandLineSettingsPane::capturePath() {
    // Each call bumps the generation that the finished handler compares against; the watcher is
    // deleted whether or not its result is used.
    const quint64 generation = ++m_captureGeneration;
    auto* watcher = new QFutureWatcher<std::optional<QString>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        // Only the capture of the latest showing counts.
        if (generation != m_captureGeneration)
            return;
        // A failed capture gives none, which keeps the Shell PATH section hidden.
        m_loginPath = watcher->result();
        refresh();
    });
    watcher->setFuture(QtConcurrent::run(m_capture));
}

void CommandLineSettingsPane::install() {
    const auto installed = m_installer->install();
    // A success clears an earlier error; a failure keeps its message on screen until the next
    // install.
    m_error = installed ? std::nullopt : std::optional<QString>(installed.error().message());
    refresh();
}

void CommandLineSettingsPane::refresh() {
    const auto& status = m_installer->status();
    switch (status.kind) {
        case Kind::Missing:
            m_status->setText(tr("Missing"));
            break;
        case Kind::Installed:
            m_status->setText(tr("Installed"));
            break;
        case Kind::Conflict:
            m_status->setText(tr("Different executable"));
            break;
    }
    const bool conflict = status.kind == Kind::Conflict;
    m_existing->setText(conflict ? tr("Existing destination: %1").arg(status.path) : QString());
    m_existing->setVisible(conflict);
    // When the installer cannot install, the button hides, and for a conflict this warning shows
    // in its place.
    m_foreign->setVisible(conflict && !m_installer->canInstall());
    const QString caption =
        status.kind == Kind::Missing ? tr("Install Symlink") : tr("Repair Symlink");
    m_install->setText(caption);
    m_install->setAccessibleName(caption);
    m_install->setVisible(m_installer->canInstall());
    m_errorText->setText(m_error.value_or(QString()));
    m_errorText->setVisible(m_error.has_value());
    m_manual.setVisible(status.kind != Kind::Installed);
    m_command->setText(m_installer->installationCommand());
    // The folder is the destination's parent, e.g. a destination ~/.local/bin/pivra gives
    // ~/.local/bin. The PATH section shows only once a captured PATH lacks it, so it stays hidden
    // before the capture arrives.
    const QString folder = QFileInfo(m_installer->destinationPath()).path();
    m_path.setVisible(m_loginPath && !pathHolds(*m_loginPath, folder));
}
