// The app folder: the folder of the app's executable. It holds the daemon `pivrad` and the tool
// `pivra` beside the app, `resources/` below it (remote builds under resources/remote/linux-<cpu>/,
// grammars, catalogs) and `Info.json` with the app's identifier and version. The build tree lays
// the same folder out, so the app runs from the build. Reads files only; any thread.
#pragma once

#include <QString>

#include <optional>

struct AppInfo {
    QString identifier;  // names the app's configuration, data and cache folders
    QString name;
    QString version;
    QString build;  // the build number; empty when Info.json has none
};

class AppFolder {
  public:
    explicit AppFolder(QString path) : m_path(std::move(path)) {}

    // The folder of the running executable (needs the QCoreApplication).
    static AppFolder current();

    const QString& path() const { return m_path; }
    QString resourcesPath() const;
    // The app's icon named `identifier`, in the icon theme layout under resources/icons (the
    // path, whether or not the file is there).
    QString iconFile(const QString& identifier) const;

    // The executable file `name` beside the app, when there is one.
    std::optional<QString> auxiliaryExecutable(const QString& name) const;

    // Info.json's values; each one missing or unreadable falls back to the values this build was
    // made with.
    AppInfo info() const;

  private:
    QString m_path;
};
