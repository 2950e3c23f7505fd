// The daemon speaks English; the user may not. These turn the errors a daemon or its bridge
// reports into the app's own words in the app's language, for every error the app knows (by the
// reply's code, or by the kind of failure its message names), with the daemon's detail kept after
// them. An error the app does not know, and every error while the app speaks English, reads as
// the daemon wrote it.
//
// Pure functions of their arguments and the installed translators; any thread.
#pragma once

#include <QString>

#include "Connection/LinkError.hpp"

namespace DaemonErrorText {

// The text of an error reply: "`claude` isn't on the PATH of your login shell; …" in the app's
// words, or for code 404 that the session no longer exists, with what the daemon said after it
// in parentheses.
QString ofReply(qint64 code, const QString& message);

// Whether the app has words for what the daemon's error reply `error` says, read from the
// daemon's own message (a code the app knows is not enough): `ofReply` shows them, or the
// daemon's English while the app speaks English. False for any other failure.
bool hasWords(const LinkError& error);

// Whether the daemon's error reply `error` says that the change asked for was made though the
// daemon could not save it: asking again would make it twice.
bool saysChangeWasMade(const LinkError& error);

// The error output of a bridge that ended ("Error: daemon did not come up on …" and its "Caused
// by:" lines) as one text: "Error: " taken off, each cause after the failure it explains, each
// line the app knows in its own words. What ssh wrote around it, the server's login banner
// first, is left out (SshErrorText); any other text comes back as ssh's cause.
QString ofBridge(const QString& text);

}  // namespace DaemonErrorText
