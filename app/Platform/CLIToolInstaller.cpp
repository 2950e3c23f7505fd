/*
 * Keeps one symbolic link at `~/.local/bin/pivra` that points at the `pivra` in the app folder.
 * `refresh` reads the link, resolves its target and classifies it as missing, installed or
 * conflicting, and separately records whether the target belongs to a copy of this app.
 * `canInstall` and `install` rest on that classification, and `install` reads the disk again
 * before and after changing it.
 */
#include "Platform/CLIToolInstaller.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

namespace {

const QString kToolName = QStringLiteral("pivra");

// The identifier in the Info.json of an app folder; empty when there is none to read.
QString identifierIn(const QString& folder) {
    QFile file(folder + QStringLiteral("/Info.json"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    // Parsing runs without exceptions: malformed JSON gives a discarded value, which fails the
    // object test and yields an empty identifier.
    const auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!json.is_object())
        return QString();
    const auto it = json.find("identifier");
    if (it == json.end() || !it->is_string())
        return QString();
    return QString::fromStdString(it->get<std::string>());
}

std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

}  // namespace

CLIToolInstaller::CLIToolInstaller(QString appFolder, const QString& homeFolder, QString identifier,
                                   QObject* parent)
    : QObject(parent),
      m_appFolder(QDir::cleanPath(std::move(appFolder))),
      m_identifier(std::move(identifier)),
      m_destination(QDir::cleanPath(homeFolder + QStringLiteral("/.local/bin/") + kToolName)),
      m_helper(m_appFolder + QLatin1Char('/') + kToolName) {
    refresh();
}

bool CLIToolInstaller::canInstall() const {
    switch (m_status.kind) {
        case Status::Kind::Missing:
            return true;
        case Status::Kind::Installed:
            return false;
        case Status::Kind::Conflict:
            // A link into another copy of the app may be replaced; any other item at the
            // destination may not.
            return m_ownedLink;
    }
    return false;
}

QString CLIToolInstaller::shellQuoted(const QString& text) {
    QString inner = text;
    // Each quote closes the quoted text, adds an escaped quote and reopens it, so O'Brien becomes
    // 'O'\''Brien'.
    inner.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString CLIToolInstaller::installationCommand() const {
    return QStringLiteral("mkdir -p ") + shellQuoted(QFileInfo(m_destination).path()) +
           QStringLiteral(" && ln -s ") + shellQuoted(m_helper) + QLatin1Char(' ') +
           shellQuoted(m_destination);
}

bool CLIToolInstaller::isOwned(const QString& resolved) const {
    if (resolved == m_helper)
        return true;
    const QFileInfo target(resolved);
    if (target.fileName() != kToolName)
        return false;
    const QString folder = target.path();
    const QString theirs = identifierIn(folder);
    // Both identifiers must be non-empty, so two folders that both lack an Info.json never match
    // here and fall through to the folder-name test.
    if (!theirs.isEmpty() && !m_identifier.isEmpty() && theirs == m_identifier)
        return true;
    return QFileInfo(folder).fileName() == QFileInfo(m_appFolder).fileName();
}

void CLIToolInstaller::refresh() {
    std::error_code error;
    const auto destination = fsPath(m_destination);
    const auto target = std::filesystem::read_symlink(destination, error);
    if (error) {
        // No symbolic link: anything else there is a conflict, nothing there is missing.
        std::error_code statError;
        // The status is read without following links, and a failed status query counts as nothing
        // there.
        const bool exists =
            std::filesystem::exists(std::filesystem::symlink_status(destination, statError)) &&
            !statError;
        setStatus(exists ? Status{Status::Kind::Conflict, m_destination} : Status{}, false);
        return;
    }
    const QString text = QString::fromStdString(target.string());
    // A relative target is read from the link's own folder: with the link at
    // /home/u/.local/bin/pivra, the text ../../apps/Pivra/pivra resolves to
    // /home/u/apps/Pivra/pivra.
    const QString resolved =
        QDir::cleanPath(text.startsWith(QLatin1Char('/'))
                            ? text
                            : QFileInfo(m_destination).path() + QLatin1Char('/') + text);
    const bool owned = isOwned(resolved);
    // Only an executable link to exactly this app's helper counts as installed; a link into
    // another copy stays a conflict, with its target text, even when it is owned.
    if (resolved == m_helper && QFileInfo(resolved).isExecutable())
        setStatus({Status::Kind::Installed, QString()}, owned);
    else
        setStatus({Status::Kind::Conflict, text}, owned);
}

void CLIToolInstaller::setStatus(Status status, bool owned) {
    // Ownership is stored even when the status is unchanged, since it takes no part in the
    // comparison.
    m_ownedLink = owned;
    if (status == m_status)
        return;
    m_status = std::move(status);
    emit statusChanged();
}

Result<void> CLIToolInstaller::install() {
    // Reads the disk again first, so the decision rests on its current state rather than on the
    // last refresh.
    refresh();
    if (!canInstall())
        return Error(tr("An unrelated file already exists at %1. Move it manually before "
                        "installing Pivra.")
                         .arg(m_destination));
    const QFileInfo helper(m_helper);
    if (!helper.isFile() || !helper.isExecutable())
        return Error(
            tr("The bundled command line helper is missing. Reinstall a complete Pivra "
               "app."));
    const QString folder = QFileInfo(m_destination).path();
    if (!QDir().mkpath(folder))
        return Error(tr("Could not create the folder %1.").arg(folder));
    std::error_code error;
    // create_symlink fails on an existing path, so a link of ours is removed first; an unrelated
    // item never reaches this point.
    if (m_ownedLink && (std::filesystem::remove(fsPath(m_destination), error), error))
        return Error(QString::fromStdString(error.message()));
    std::filesystem::create_symlink(fsPath(m_helper), fsPath(m_destination), error);
    // Refreshes before testing the error, so the status matches the disk even after a failed link.
    refresh();
    if (error)
        return Error(QString::fromStdString(error.message()));
    return {};
}
