/*
 * Builds the LinkError values whose text is translated or derived. `closed` and `rpc` also keep
 * the raw reason, or the daemon's code and message, beside that description, so callers can read
 * meaning from those instead of from text that may be a translation.
 */
#include "Connection/LinkError.hpp"

#include <QCoreApplication>

#include "Connection/DaemonErrorText.hpp"

LinkError LinkError::closed(std::optional<QString> reason) {
    LinkError e(
        Kind::Closed,
        reason ? *reason : QCoreApplication::translate("DaemonConnection", "Connection closed."));
    // Stored apart from the text, so closeReason() stays empty when no reason was given and does
    // not hold the default wording.
    e.m_reason = std::move(reason);
    return e;
}

LinkError LinkError::missingDaemon() {
    return {Kind::MissingDaemon, QCoreApplication::translate(
                                     "DaemonConnection", "pivrad is missing from the app bundle.")};
}

LinkError LinkError::badAlias(const QString& alias) {
    return {Kind::BadAlias,
            QCoreApplication::translate("DaemonConnection",
                                        "The SSH host \"%1\" can't be used: a host must not begin "
                                        "with \"-\" or contain spaces or control characters.")
                .arg(alias)};
}

LinkError LinkError::rpc(qint64 code, QString message) {
    LinkError e(Kind::Rpc, DaemonErrorText::ofReply(code, message));
    e.m_code = code;
    e.m_message = std::move(message);
    return e;
}
