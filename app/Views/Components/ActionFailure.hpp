// What the "Action failed" alert and a session's failure banner say of a failed request: what
// went wrong and what to do, in the user's words. Messages already written for users (a lost
// connection's reason, a refusal such as "The worktree has uncommitted changes.", every reply
// DaemonErrorText has words for) stand as they are; the daemon's technical answers (a refused
// field, an unknown method, a reply that does not decode) become advice, and an internal error
// the app does not know becomes advice with the daemon's text after it.
#pragma once

#include <QCoreApplication>
#include <QString>

#include "Connection/LinkError.hpp"

class ActionFailure {
    Q_DECLARE_TR_FUNCTIONS(ActionFailure)

  public:
    static QString message(const LinkError& error);
};
