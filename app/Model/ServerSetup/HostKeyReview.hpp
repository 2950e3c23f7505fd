// The state of the host-key panel for one SSH host: the server's key as ssh-keyscan reports it
// (unknown, with its fingerprints), or the fact that this computer already knows another key
// (changed, with the command that removes the old one), or why the key could not be fetched; and
// the trust of a key the user saw, after which the host connects again.
//
// It never edits a known-hosts file itself: `HostKeyTrust` lets ssh save the key and keeps it only
// when it is one of the fingerprints shown. The ssh tools run on the thread pool; their answers
// arrive on the GUI thread and are dropped once this object is gone. GUI thread only; the host
// must outlive the review.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>

#include "Model/Hosts/HostKeyTrust.hpp"

class HostConnection;

class HostKeyReview : public QObject {
    Q_OBJECT
  public:
    explicit HostKeyReview(HostConnection& host, QObject* parent = nullptr);

    HostConnection* host() const { return m_host; }
    // The alias every ssh command uses: the host's SSH alias, else its display name.
    QString alias() const;
    // None while the key is being fetched.
    const std::optional<HostKeyTrust::Check>& check() const { return m_check; }
    bool isTrusting() const { return m_trusting; }
    const std::optional<QString>& error() const { return m_error; }
    // The key is unknown, at least one fingerprint is shown and no trust runs.
    bool canTrust() const;
    // For a changed key: the command that removes the old key from the files that list it.
    QString removalCommand() const;

    // Fetches the server's key; the previous answer stays until the new one arrives.
    void fetch();
    // Lets ssh save the key shown, then connects the host and emits `trusted` once that attempt
    // ended, whatever its outcome. A failed trust keeps the fingerprints for another try.
    void trust();

  signals:
    void changed();
    void trusted();

  private:
    QPointer<HostConnection> m_host;
    std::optional<HostKeyTrust::Check> m_check;
    bool m_trusting = false;
    std::optional<QString> m_error;
};
