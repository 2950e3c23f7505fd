// A machine whose daemon the app talks to: this computer, or a server reached through the system's
// ssh client under an SSH alias. Plain value; any thread.
//
// SSH aliases travel as ssh's destination argument, so one that ssh could read as an option
// ("-oProxyCommand=...") or that holds white space or control characters is refused wherever an
// alias enters the app (typed in, read from the host store, offered from ~/.ssh/config) and again
// before every run of ssh: `isValidSshAlias`.
#pragma once

#include <QHashFunctions>
#include <QString>

struct Host {
    enum class Kind { Local, Ssh };

    QString id;    // "local", or "ssh:" followed by the alias
    QString name;  // display name
    Kind kind = Kind::Local;
    QString alias;  // the ssh destination; empty for the local host

    // The one record of this computer; never stored.
    static Host local();
    // An SSH host as the app core adds it: id "ssh:" + alias, the name given or else the alias.
    static Host ssh(const QString& alias, const QString& name = QString());

    bool isLocal() const { return kind == Kind::Local; }

    // Not empty, no leading "-", no white space, no control characters.
    static bool isValidSshAlias(const QString& alias);

    friend bool operator==(const Host&, const Host&) = default;
};

size_t qHash(const Host& host, size_t seed = 0);
