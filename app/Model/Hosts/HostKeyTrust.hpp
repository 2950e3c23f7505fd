// Trust of SSH host keys, kept by ssh itself in the user's known-hosts files: the app stores
// nothing. `check` tells whether a server is unknown (with the fingerprints of the keys it offers
// now), already listed (so a failing connection means its key changed), or could not be checked;
// `trust` lets ssh save the server's key and keeps it only when it is one the user saw;
// `isHostKeyProblem` recognises a host-key failure in ssh's error text.
//
// Everything runs the system's ssh, ssh-keyscan and ssh-keygen by absolute path (the paths in
// `LinkTools`, a seam for tests) with argument vectors, "--" before every destination, and an
// alias check before every run. `check` and `trust` block while the tools run: call them on a
// worker thread, or through the `...Async` forms. No state; several may run at once.
#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QString>
#include <QStringList>

#include <optional>

#include "Connection/LinkTools.hpp"
#include "Platform/Result.hpp"

class HostKeyTrust {
    Q_DECLARE_TR_FUNCTIONS(HostKeyTrust)

  public:
    struct Check {
        enum class Kind {
            Unknown,  // no known-hosts file lists the server; `fingerprints` it offers now
            Changed,  // the `knownHostsFiles` list it under `knownHostsName`
            Failed,   // the check could not be made; `message` says why
        };
        Kind kind = Kind::Failed;
        QStringList fingerprints;
        QString knownHostsName;
        QString message;
        QStringList knownHostsFiles;

        static Check unknown(QStringList fingerprints) {
            return {Kind::Unknown, std::move(fingerprints), {}, {}, {}};
        }
        static Check changed(QString name, QStringList files = {}) {
            return {Kind::Changed, {}, std::move(name), {}, std::move(files)};
        }
        static Check failed(QString message) {
            return {Kind::Failed, {}, {}, std::move(message), {}};
        }
        friend bool operator==(const Check&, const Check&) = default;
    };

    // What ssh's effective configuration ("ssh -G") says about an alias.
    struct Target {
        QString host;
        int port = 22;
        QString knownHostsName;  // the key alias, else "host" or "[host]:port" off port 22
        QStringList knownHostsFiles;
        friend bool operator==(const Target&, const Target&) = default;
    };

    static Check check(const QString& alias, const LinkTools& tools);
    // Fails with "ssh didn't save the server's key." or "The server showed a different key while
    // connecting. Nothing was trusted." (after removing the saved key from every known-hosts file
    // ssh uses for the server).
    static Status trust(const QString& alias, const QStringList& fingerprints,
                        const LinkTools& tools);
    static QFuture<Check> checkAsync(const QString& alias, const LinkTools& tools);
    static QFuture<Status> trustAsync(const QString& alias, const QStringList& fingerprints,
                                      const LinkTools& tools);

    static bool isHostKeyProblem(const QString& text);

    // The parts, open for tests: reading "ssh -G" output (`home` expands a leading "~"), and the
    // fingerprint of one line of ssh-keygen's listing or find output ("SHA256:abc (ED25519)").
    static Target target(const QString& sshConfig, const QString& alias, const QString& home);
    static std::optional<QString> fingerprint(const QString& line);
};
