#include "Model/WindowNotices.hpp"

#include <QStringList>

namespace {

// So many names are listed; the rest are counted.
constexpr int kListedNames = 5;

QString namesOf(const QList<SessionInfo>& sessions) {
    QStringList names;
    for (int i = 0; i < sessions.size() && i < kListedNames; ++i)
        names << sessions[i].name;
    QString text = names.join(QStringLiteral(", "));
    const int rest = int(sessions.size()) - int(names.size());
    if (rest > 0)
        text += WindowNotices::tr(" and %n more", nullptr, rest);
    return text;
}

}  // namespace

quint64 WindowNotices::add(const QString& text) {
    const quint64 id = m_nextID++;
    m_notices.append({id, text});
    emit noticesChanged();
    return id;
}

bool WindowNotices::setText(quint64 id, const QString& text) {
    for (Notice& notice : m_notices) {
        if (notice.id != id)
            continue;
        if (notice.text != text) {
            notice.text = text;
            emit noticesChanged();
        }
        return true;
    }
    return false;
}

void WindowNotices::dismiss(quint64 id) {
    const auto removed = m_notices.removeIf([id](const Notice& notice) { return notice.id == id; });
    if (removed > 0)
        emit noticesChanged();
}

QString WindowNotices::settingsReset(const QString& setAsidePath) {
    return tr("Your settings couldn't be read, so Pivra started with new ones. The old settings "
              "file is kept at %1.")
        .arg(setAsidePath);
}

QString WindowNotices::settingsUnopenable(const QString& filePath, const QString& cause) {
    return tr("Your settings file %1 can't be opened (%2), so Pivra started with default "
              "settings. Changes to settings can't be saved until the file can be opened again.")
        .arg(filePath, cause);
}

QString WindowNotices::sessionsEnded(const QList<SessionInfo>& ended, const QString& hostName,
                                     bool local) {
    const int count = int(ended.size());
    if (local)
        return tr("%n session(s) ended when the background service stopped: %1", nullptr, count)
            .arg(namesOf(ended));
    return tr("%n session(s) on %1 ended when its background service stopped: %2", nullptr, count)
        .arg(hostName, namesOf(ended));
}
