// The outcome of the server wizard's connection check: the five stages of reaching a usable daemon
// (`CheckRow`), why a check stopped (`Blocker`), where it stopped (`CheckState`), and how each row
// reads while the check runs or after it stopped (`RowState`). `CheckState::blocked` sorts a failed
// connection's message into a row by the host's own predicates and a few texts of ssh and the
// network, in a fixed order; it never fails.
//
// Plain values and pure functions; the classification reads a `HostConnection` on the GUI thread.
#pragma once

#include <QCoreApplication>
#include <QString>

class HostConnection;

enum class CheckRow { Reach, Identity, Login, Service, Connect };
inline constexpr CheckRow allCheckRows[] = {CheckRow::Reach, CheckRow::Identity, CheckRow::Login,
                                            CheckRow::Service, CheckRow::Connect};

struct Blocker {
    enum class Kind {
        Unreachable,       // the network did not get through; `text` is the failure
        Login,             // the server refused this computer's login; `text` is the failure
        MissingService,    // no daemon on the server; `text` is the failure
        ShellPath,         // the login shell finds no sh (ShellPathProblem); `text` is the failure
        Other,             // anything else; `text` is the failure or "Not connected yet."
        HostKey,           // ssh refused the server's host key
        DifferentService,  // a daemon answered with another version than the app's
    };
    Kind kind = Kind::Other;
    QString text;

    // Whether the blocker carries a text worth showing as technical details.
    bool hasText() const { return kind != Kind::HostKey && kind != Kind::DifferentService; }
    friend bool operator==(const Blocker&, const Blocker&) = default;
};

struct CheckState {
    bool running = true;
    CheckRow row = CheckRow::Reach;  // the blocked row; meaningless while running
    Blocker blocker;

    static CheckState runningCheck() { return {}; }
    static CheckState blockedAt(CheckRow row, Blocker blocker) {
        return {false, row, std::move(blocker)};
    }
    // The blocked state of a failed connection of `host` with `message`: host key, login (the
    // host's predicates, false for this computer), a login shell that finds no sh, a missing
    // daemon (the host's predicate), then the network's texts, else "Connect to sessions".
    static CheckState blocked(const QString& message, const HostConnection& host);

    friend bool operator==(const CheckState&, const CheckState&) = default;
};

enum class RowState { Done, Checking, NeedsAttention, Waiting };

class ConnectionCheck {
    Q_DECLARE_TR_FUNCTIONS(ConnectionCheck)

  public:
    static QString title(CheckRow row);
    static QString label(RowState state);
    // While running the first row is checking and the rest wait; once blocked, the rows before
    // the blocked one are done, the blocked one needs attention, the rest wait.
    static RowState rowState(const CheckState& check, CheckRow row);
    // The texts of a network that did not get through, tested case-sensitively in this order.
    static const QStringList& unreachableTexts();
    static QString notConnectedYet();
};
