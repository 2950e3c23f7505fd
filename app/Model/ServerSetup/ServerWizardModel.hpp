// The state of the server wizard, which adds an SSH server or checks and repairs one: its four
// steps (About, Server, Check, Ready), the typed destination and display name, the host under
// check, the connection check's outcome and the installation of the daemon on the server.
//
// `checkConnection` validates the destination (no white space, no leading "-" that ssh would read
// as an option, no control characters), adds or renames the host in the root model and runs the
// check: connect unless connected (a host connected already must show that its daemon still
// answers), wait while the host connects, then either move to Ready (a daemon of the app's
// version, or one whose version cannot be compared) or stop on the row the failure belongs to
// (`CheckState::blocked`). `install` puts the app's daemon on the server and checks again.
//
// What the wizard does to the root model outlives it: an added host stays after Cancel, and a
// connection attempt or installation it started goes on. A check still running when the user goes
// back moves the wizard to Ready when it succeeds. GUI thread only; the root model must outlive
// the wizard.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "Model/NewSessionRequest.hpp"
#include "Model/ServerSetup/ConnectionCheck.hpp"
#include "Model/ServerSetup/ServerWizardMode.hpp"

class AppModel;
class HostConnection;

class ServerWizardModel : public QObject {
    Q_OBJECT
  public:
    enum class Step { About, Server, Check, Ready };
    static constexpr int kStepCount = 4;

    // The footer's primary action on the current step.
    enum class Primary { Continue, CheckConnection, Checking, Retry, None, Ready };
    struct Footer {
        bool back = false;
        bool cancel = true;
        Primary primary = Primary::Continue;
        friend bool operator==(const Footer&, const Footer&) = default;
    };

    // `configured` are the aliases of the user's SSH configuration, offered on the Server step.
    ServerWizardModel(AppModel& model, ServerWizardMode mode, QStringList configured,
                      QObject* parent = nullptr);

    const ServerWizardMode& mode() const { return m_mode; }
    bool isRepair() const { return m_mode.kind == ServerWizardMode::Kind::Repair; }
    Step step() const { return m_step; }
    // "Continue" and "Back"; moves no check.
    void setStep(Step step);
    static QString title(Step step);
    // The steps of the step strip: all four, or without About when repairing.
    QList<Step> strip() const;
    // "Step 2 of 4, Server": the strip as one sentence (four steps also when repairing).
    QString stripDescription() const;
    Footer footer() const;

    const QString& destination() const { return m_destination; }
    void setDestination(const QString& destination);
    const QString& name() const { return m_name; }
    void setName(const QString& name);
    const std::optional<QString>& inputProblem() const { return m_inputProblem; }
    // The destination without leading and trailing spaces and tabs is not empty.
    bool canCheckConnection() const;
    const QStringList& configured() const { return m_configured; }
    // The configured aliases not yet added, narrowed to those holding the typed destination.
    QStringList offeredAliases() const;

    const std::optional<QString>& hostID() const { return m_hostID; }
    // The root model's host with `hostID`; none before a check or after the host was removed.
    HostConnection* host() const;
    // The host's name; without a host the typed name, else the trimmed destination.
    QString displayName() const;
    const CheckState& check() const { return m_check; }
    // The check stopped on a login shell that finds no sh (Blocker::Kind::ShellPath) after it
    // had stopped on it before, when its fix was shown: the fix was tried and did nothing, or
    // was not tried yet.
    bool isShellPathAgain() const { return m_shellPathChecks > 1; }
    // Then why the line did nothing, as the server's start-up file shows it, read over ssh by the
    // login shell itself (ShellPathProblem::whyInFile); empty until read, and when the file shows
    // no reason or cannot be read so.
    const QString& shellPathWhy() const { return m_shellPathWhy; }
    // The daemon is being installed on the host: by this wizard, or by anybody else (another
    // wizard, the sidebar), which the wizard then follows.
    bool isInstalling() const;
    // Why the last installation on the host failed: this wizard's, or one it followed.
    const std::optional<QString>& installError() const { return m_installError; }

    // Once, when the wizard is shown: in repair mode, goes to Check and checks the host.
    void start();
    void checkConnection();
    void runCheck();
    // Waits while the host connects, then moves to Ready or stops on a row; `then` follows
    // (also when there is no host).
    void evaluate(std::function<void()> then = {});
    // Installs or updates the daemon on the host, then checks again.
    void install();
    // The request that opens the new-session sheet on the checked host.
    NewSessionRequest sessionRequest() const;

    // Why a trimmed destination cannot be used; none when it can.
    static std::optional<QString> destinationProblem(const QString& address);
    // Leading and trailing spaces and tabs removed (line breaks stay).
    static QString trimmed(const QString& text);

  signals:
    void changed();

  private:
    void setHostID(const QString& id);
    void decide(HostConnection* host);
    void setCheck(const CheckState& check);
    void readStartupFile();

    AppModel& m_model;
    ServerWizardMode m_mode;
    QStringList m_configured;
    Step m_step = Step::About;
    QString m_destination;
    QString m_name;
    std::optional<QString> m_hostID;
    CheckState m_check;
    int m_shellPathChecks = 0;  // checks in a row that stopped on a login shell without sh
    QString m_shellPathWhy;
    quint64 m_startupReads = 0;  // the reading of the start-up file whose answer counts
    std::optional<QString> m_inputProblem;
    bool m_installing = false;
    std::optional<QString> m_installError;
    QMetaObject::Connection m_hostInstalling;
};
