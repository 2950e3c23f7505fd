// What went wrong, from the error output of an ssh run. ssh writes there more than its own words:
// the server's login banner ("Authorized use only.", any text and markup the server's owner chose)
// comes first, during the login; what the remote command wrote and ssh's own last messages come
// after it. A message the user reads begins with the cause, so `cause` keeps the last of them: a
// bridge's error from its "Error: " line on, else ssh's own messages at the end ("Timeout, server
// box not responding.", "Permission denied (publickey)."; its warnings only when nothing else is
// there), else the last line. Details may show the whole output.
//
// Pure function; any thread.
#pragma once

#include <QString>

namespace SshErrorText {

// The cause in `standardError`, trimmed; line breaks (CR LF or LF) between its lines become LF.
QString cause(const QString& standardError);

}  // namespace SshErrorText
