/*
 * Keeps the notices shown in the main window and builds the texts the root model puts in them.
 * Each added notice takes the next id from a counter that only grows, so a dismissed id is never
 * handed out again. Changes to the list or to a text emit noticesChanged; setText with the same
 * text and dismiss with an unknown id stay silent. The static builders only return translated
 * sentences and never touch the list.
 */
#include "Model/WindowNotices.hpp"

#include <QStringList>

#include "Model/Hosts/ShellEscape.hpp"

namespace {

// So many names are listed; the rest are counted.
constexpr int kListedNames = 5;

QString namesOf(const QList<SessionInfo>& sessions) {
    QStringList names;
    // With seven sessions, the first five names are listed and " and 2 more" follows; with five or
    // fewer, no tail is added.
    for (int i = 0; i < sessions.size() && i < kListedNames; ++i)
        names << sessions[i].name;
    QString text = names.join(QStringLiteral(", "));
    const int rest = int(sessions.size()) - int(names.size());
    if (rest > 0)
        text += WindowNotices::tr(" and %n more", nullptr, rest);
    return text;
}

}  // namespace

quint64 WindowNotices::add(const QString& text, const QString& logPath) {
    // Post-increment, so the first notice gets id 1 and later ones count up from there.
    const quint64 id = m_nextID++;
    m_notices.append({id, text, logPath});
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
    // removeIf reports how many notices went, so the signal fires only when the id was actually
    // present.
    const auto removed = m_notices.removeIf([id](const Notice& notice) { return notice.id == id; });
    if (removed > 0)
        emit noticesChanged();
}

QString WindowNotices::settingsReset(const QString& setAsidePath) {
    return tr("Your settings couldn't be read, so Pivra started with new ones. The old settings "
              "file is kept at %1.")
        .arg(setAsidePath);
}

QString WindowNotices::settingsUnopenable(const QString& filePath,
                                          const DefaultsStore::OpenFailure& failure) {
    using Why = DefaultsStore::OpenFailure::Why;
    QString cause;
    QString remedy;
    switch (failure.why) {
        case Why::Folder:
            cause = tr("a folder stands in its place");
            remedy = tr("Move the folder away to set this right.");
            break;
        case Why::OtherOwner:
            cause = tr("it belongs to %1").arg(failure.detail);
            // The command carries the shell-escaped path so it can be pasted into a terminal as
            // is; $USER stays in double quotes for the shell to expand.
            remedy =
                tr("To set this right, give it back to your user: %1")
                    .arg(QStringLiteral("sudo chown \"$USER\" ") + ShellEscape::path(filePath));
            break;
        case Why::NotReadable:
            cause = tr("its permissions don't let you read it");
            remedy = tr("To set this right, let your user read and write it: %1")
                         .arg(QStringLiteral("chmod u+rw ") + ShellEscape::path(filePath));
            break;
        // This case has no remedy, so the text ends after the general explanation and the
        // failure's detail serves as the cause.
        case Why::Other:
            cause = failure.detail;
            break;
    }
    QString text = tr("Pivra can't open your settings file %1: %2. It started with default "
                      "settings, and changes to settings aren't saved until the file can be "
                      "opened again.")
                       .arg(filePath, cause);
    if (!remedy.isEmpty())
        text += QLatin1Char(' ') + remedy;
    return text;
}

QString WindowNotices::sessionsEnded(const QList<SessionInfo>& ended, const QString& hostName,
                                     bool local) {
    const int count = int(ended.size());
    // The count picks the plural form of %n; the names fill %1 here, or %2 after the host name in
    // the remote form.
    if (local)
        return tr("%n session(s) ended when the background service stopped: %1", nullptr, count)
            .arg(namesOf(ended));
    return tr("%n session(s) on %1 ended when its background service stopped: %2", nullptr, count)
        .arg(hostName, namesOf(ended));
}
