// Sends a session's review comments to its agent: the comments as one prompt (made safe for the
// terminal), typed into the session through the daemon's "session.send" with Enter. While a send
// runs it is `sending`; a success removes exactly the comments that were in the prompt (one added
// meanwhile stays) and shows `sent` for 4 seconds; a failure keeps every comment and holds the
// error text until the next success.
//
// The send itself runs to its end even when this object is gone (the window closed): the store
// still loses the sent comments. GUI thread; the store and the clock must outlive the object.
#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <memory>
#include <optional>

#include "Model/Review/FeedbackStore.hpp"
#include "Platform/SleepClock.hpp"

class HostConnection;

class FeedbackSender : public QObject {
    Q_OBJECT
  public:
    static constexpr std::chrono::seconds kConfirmation{4};

    FeedbackSender(FeedbackStore& store, HostConnection* host, QString key,
                   SleepClock& clock = SleepClock::boot(), QObject* parent = nullptr);
    ~FeedbackSender() override;

    bool sending() const { return m_sending; }
    bool sent() const { return m_sent; }
    const std::optional<QString>& error() const { return m_error; }

    // Sends the key's comments as they are now to the session `sessionID`.
    void send(const QString& sessionID);

  signals:
    void changed();

  private:
    void finish(const std::optional<QString>& error);

    FeedbackStore& m_store;
    QPointer<HostConnection> m_host;
    QString m_key;
    SleepClock& m_clock;
    bool m_sending = false;
    bool m_sent = false;
    std::optional<QString> m_error;
    std::unique_ptr<SleepHandle> m_confirmation;
};
