// The short portrait of a session's project that the language model is given when it suggests
// symbols and product names for the project's icon: the folder's name, the session's name, the
// names in the folder, recent commit subjects and the start of the README, and the prompt made of
// them.
//
// `local` reads the folder and runs git in it, so it blocks: call it on a worker thread. A folder
// on another host is described by its name and the session's name alone. Plain value; any thread.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct ProjectDescription {
    QString directoryName;
    QString sessionName;
    std::optional<QString> readme;  // its first 1,200 characters
    QStringList commits;            // newest first, each at most 100 characters
    QStringList files;              // at most 20, sorted, generic names left out

    // The description of the folder `directory` on this computer; every part it cannot read is
    // simply missing. Blocks while it lists the folder, reads the README and waits for git.
    static ProjectDescription local(const QString& directory, const QString& sessionName);
    // The description of a folder on another host, which is not read.
    static ProjectDescription remote(const QString& directory, const QString& sessionName);

    // The text the model is given.
    QString prompt() const;

    // The last component of a path ("b" for "/a/b/").
    static QString lastComponent(const QString& path);
    // The README's text: a regular file only (never a FIFO or a device), at most its first 4,800
    // bytes read, decoded as UTF-8 and cut to 1,200 characters; none when it is no regular file,
    // cannot be read or is not UTF-8.
    static std::optional<QString> readmeStart(const QString& path);
    // The subjects of the 15 newest commits that are not merges of the repository holding the
    // folder, each cut to 100 characters; none outside a repository (git is then not run).
    static QStringList recentCommits(const QString& directory);
};
