/*
 * Writes a local path under the user's home folder with "~", after trimming trailing slashes from
 * the home path.
 */
#include "Views/Components/AbbreviatedPath.hpp"

#include <QDir>

QString abbreviatedPath(const QString& path, bool isLocal) {
    if (!isLocal)
        return path;
    QString home = QDir::homePath();
    while (home.size() > 1 && home.endsWith(QLatin1Char('/')))
        home.chop(1);
    if (home.isEmpty() || home == QLatin1String("/"))
        return path;
    if (path == home)
        return QStringLiteral("~");
    // The slash check stops a home of /h/a from matching /h/ab.
    if (path.startsWith(home) && path.at(home.size()) == QLatin1Char('/'))
        return QLatin1Char('~') + path.mid(home.size());
    return path;
}
