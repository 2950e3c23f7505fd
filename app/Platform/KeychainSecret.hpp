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
// `read` is synchronous and blocks until the tool has ended: call it on a worker thread, never
// on the GUI thread. No state; any thread, several at once.
#pragma once

#include <QByteArray>
#include <QString>

class KeychainSecret {
  public:
    enum class Outcome { Found, NotFound, Failed };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QByteArray secret;  // set when found
    };

    static Result read(const QString& service);
};
