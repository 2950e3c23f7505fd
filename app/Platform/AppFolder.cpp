/*
 * Builds the paths of the app folder's contents from one base path and reads its Info.json. info
 * starts from the values compiled into the build and replaces a field only with a non-empty string
 * from the file, so a missing, unparsable or partial file still yields a full AppInfo.
 */
#include "Platform/AppFolder.hpp"

#include "Platform/LogCategories.hpp"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

AppFolder AppFolder::current() {
    return AppFolder(QCoreApplication::applicationDirPath());
}

QString AppFolder::resourcesPath() const {
    return m_path + QStringLiteral("/resources");
}

QString AppFolder::iconFile(const QString& identifier) const {
    return resourcesPath() + QStringLiteral("/icons/hicolor/scalable/apps/") + identifier +
           QStringLiteral(".svg");
}

std::optional<QString> AppFolder::auxiliaryExecutable(const QString& name) const {
    const QFileInfo file(m_path + u'/' + name);
    // The name must be a regular file with execute permission; a folder or a non-executable file
    // by that name gives none.
    if (!file.isFile() || !file.isExecutable()) {
        return std::nullopt;
    }
    return file.absoluteFilePath();
}

AppInfo AppFolder::info() const {
    AppInfo info{QStringLiteral(PIVRA_APP_IDENTIFIER), QStringLiteral("Pivra"),
                 QStringLiteral(PIVRA_APP_VERSION), QString()};
    QFile file(m_path + QStringLiteral("/Info.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        return info;
    }
    const QByteArray bytes = file.readAll();
    // Parsing with exceptions turned off gives a discarded value instead of throwing, and that
    // value fails the object test below.
    const auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!json.is_object()) {
        qCWarning(lcApp) << "ignoring an unreadable" << file.fileName();
        return info;
    }
    const auto take = [&json](const char* key, QString& out) {
        const auto it = json.find(key);
        if (it != json.end() && it->is_string() && !it->get_ref<const std::string&>().empty()) {
            out = QString::fromStdString(it->get<std::string>());
        }
    };
    take("identifier", info.identifier);
    take("name", info.name);
    take("version", info.version);
    take("build", info.build);
    return info;
}
