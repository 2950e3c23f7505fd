// Reads an agent's stored login from the user's secret store through the system's tool, so that
// the access is the tool's own. On Linux the tool is `secret-tool` (libsecret) looked up on PATH:
// `secret-tool lookup service <service>` finds the item whose "service" attribute is the name.
// secret-tool ends with status 1 both when no item exists (silently) and when the lookup fails (it
// then writes its reason to standard error), so an empty standard error with status 1 is the
// "not found" of the design, and anything else non-zero is a failure; standard error is read only
// to tell the two apart and then dropped. The tool writes the secret's bytes exactly as stored
// (a line end only on a terminal), so they are the secret as they are: no trimming, no decoding
// (the hexadecimal form that macOS's tool prints for binary secrets does not exist here).
//
// `exists` asks the Secret Service itself, over D-Bus, whether an item with that "service"
// attribute is stored, locked or not: a search hands out no secret and unlocks nothing, so it
// never prompts the user. No Secret Service on the bus (or no bus) is no item. `stamp` names the
// item found and when it was last written (its "Modified" property), so a login stored anew
// (another account, a renewal) is told from the one seen before; empty when there is none.
//
// Both are synchronous and block until the tool or the bus has answered: call them on a worker
// thread, never on the GUI thread. No state; any thread, several at once.
#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QString>

class KeychainSecret {
  public:
    enum class Outcome { Found, NotFound, Failed };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QByteArray secret;  // set when found
    };

    // A tool still running after `timeoutMs` (for example a prompt nobody answers) is ended and
    // counts as a failure; -1 waits for ever.
    static Result read(const QString& service, int timeoutMs = -1);
    static bool exists(const QDBusConnection& bus, const QString& service);
    static QByteArray stamp(const QDBusConnection& bus, const QString& service);
};
