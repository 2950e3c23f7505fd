// One running app per user: the first process listens on a local socket in the user's runtime
// folder ($XDG_RUNTIME_DIR, private to the user, and the socket itself user-only); a later process
// hands its pivra:// links to it and exits. Each message is one line of UTF-8; an empty line only
// asks the running app to come to the front. Lines longer than 64 KiB are dropped.
//
// GUI thread only; `forward` blocks briefly (it runs before the event loop starts).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // "<runtime folder>/<identifier>.instance".
    static QString standardPath(const QString& identifier);

    // Hands the messages to a running app; false when none answers.
    bool forward(const QStringList& messages, int timeoutMs = 3000);
    // Becomes the running app; false when the socket cannot be made.
    bool listen();
    const QString& socketPath() const { return m_socketPath; }

  signals:
    void received(const QString& message);

  private:
    void accept();

    QString m_socketPath;
    QLocalServer* m_server = nullptr;
};
