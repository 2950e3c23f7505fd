// What the server wizard is asked to do: add a new server, or repair the server with a host id.
// Identified by "add", or by the host id when repairing. Plain value.
#pragma once

#include <QString>

struct ServerWizardMode {
    enum class Kind { Add, Repair };

    Kind kind = Kind::Add;
    QString hostID;  // the server to repair; empty when adding

    static ServerWizardMode add() { return {}; }
    static ServerWizardMode repair(const QString& hostID) { return {Kind::Repair, hostID}; }
    QString id() const { return kind == Kind::Add ? QStringLiteral("add") : hostID; }

    friend bool operator==(const ServerWizardMode&, const ServerWizardMode&) = default;
};
