#include "Views/Components/ActionFailure.hpp"

#include <QRegularExpression>

#include "Connection/DaemonErrorText.hpp"

namespace {

// The daemon's error codes (its wire protocol's).
constexpr qint64 kUnknownMethod = -32601;
constexpr qint64 kInvalidParams = -32602;
constexpr qint64 kInternal = -32603;
constexpr qint64 kNoSession = 404;
constexpr qint64 kTimedOut = 408;

}  // namespace

QString ActionFailure::message(const LinkError& error) {
    switch (error.kind()) {
        case LinkError::Kind::Closed:
        case LinkError::Kind::MissingDaemon:
        case LinkError::Kind::BadAlias:
        case LinkError::Kind::Launch:
        case LinkError::Kind::Write:
            return error.description();
        case LinkError::Kind::Decode:
            return tr(
                "The server’s answer could not be read. Try again; if this keeps happening, "
                "open Doctor for the server and update Pivra there.");
        case LinkError::Kind::Rpc:
            break;
    }
    const QString text = error.description();
    // The daemon said what happened in words the app knows (a change made but not saved, a folder
    // that does not exist): they stand, and no advice invites a retry of what was done.
    if (DaemonErrorText::hasWords(error))
        return text;
    switch (error.code()) {
        case kInvalidParams: {
            static const QRegularExpression refusedField(
                QStringLiteral("^`([^`]*)` (is longer than|holds)"));
            const QRegularExpressionMatch refused = refusedField.match(error.daemonMessage());
            if (refused.hasMatch() && refused.captured(2).startsWith(QLatin1String("is longer")))
                return refused.captured(1) == QLatin1String("name")
                           ? tr("The name is too long. Choose a shorter name and try again.")
                           : tr("The text is too long. Shorten it and try again.");
            if (refused.hasMatch())
                return tr(
                    "The text holds a character that cannot be used here. Remove it and "
                    "try again.");
            return tr(
                "The server did not accept this request. Open Doctor for the server and "
                "update Pivra there, then try again.");
        }
        case kUnknownMethod:
            return tr(
                "The server runs an older Pivra that cannot do this. Open Doctor for the "
                "server and update Pivra there, then try again.");
        case kNoSession:
            return tr(
                "This session no longer exists on the server. It may have been removed "
                "from another window.");
        case kTimedOut:
            return tr("The server took too long to answer. Check its connection and try again.");
        case kInternal:
            // With what the daemon said, which is all there is to go by.
            return tr("Something went wrong on the server. Try again; if this keeps happening, "
                      "open Doctor for the server.") +
                   QStringLiteral(" (") + text + QLatin1Char(')');
        default:
            // The daemon's refusals in sentences (a conflict, a failed git step) speak for
            // themselves.
            return text;
    }
}
