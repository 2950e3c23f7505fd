#include "Connection/Host.hpp"

#include <QCoreApplication>

Host Host::local() {
    return Host{QStringLiteral("local"), QCoreApplication::translate("Host", "This Computer"),
                Kind::Local, QString()};
}

Host Host::ssh(const QString& alias, const QString& name) {
    return Host{QStringLiteral("ssh:") + alias, name.isEmpty() ? alias : name, Kind::Ssh, alias};
}

bool Host::isValidSshAlias(const QString& alias) {
    if (alias.isEmpty() || alias.startsWith(u'-')) {
        return false;
    }
    // ssh itself refuses a destination with any of these ("hostname contains invalid
    // characters"): they mean something to the shells its tokens reach.
    static const QString refusedBySsh = QStringLiteral("'`\"$\\;&<>|(){}");
    for (QChar c : alias) {
        if (c.isSpace() || c.category() == QChar::Other_Control || refusedBySsh.contains(c)) {
            return false;
        }
    }
    return true;
}

size_t qHash(const Host& host, size_t seed) {
    return qHashMulti(seed, host.id, host.name, int(host.kind), host.alias);
}
