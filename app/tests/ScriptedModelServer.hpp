// A language model server for tests, on 127.0.0.1, speaking as much of the OpenAI-compatible API
// as the app uses: `GET /v1/models` lists the models it was given (or answers a scripted reply,
// for a server that is loading), and each `POST /v1/chat/completions` takes the next scripted
// reply: an answer object, a raw answer text (malformed JSON), an error status, a delay, or no
// answer at all. It records every request it receives. No model runs anywhere.
//
// Bounded: it stops listening and drops its connections after `lifetime`, so a test that forgets
// it leaves nothing behind. Test thread only; it answers from the event loop, so the test must
// wait with `linktest::waitUntil` (or another event loop) while the app talks to it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <deque>
#include <nlohmann/json.hpp>
#include <optional>

#include "Platform/LocalModelServer.hpp"

class QTcpSocket;

class ScriptedModelServer : public QObject {
  public:
    struct Reply {
        int status = 200;
        QByteArray body;
        std::chrono::milliseconds delay{0};
        bool hang = false;  // never answers; the connection stays open
        // Sent as it stands in place of an HTTP answer, then the connection ends: a head cut
        // short, a body shorter than its Content-Length, garbage, or nothing at all.
        std::optional<QByteArray> raw = std::nullopt;
    };
    // A reply that sends `bytes` and hangs up.
    static Reply raw(const QByteArray& bytes);
    struct Received {
        QString method;
        QString path;
        nlohmann::ordered_json body;  // as sent, in its order; null for a request without one
    };

    // A chat completion whose message content is `answer` written as JSON.
    static Reply answer(const nlohmann::ordered_json& answer);
    // A chat completion whose message content is `text` as it stands.
    static Reply text(const QString& text, const QString& finishReason = QStringLiteral("stop"));
    // An error reply as OpenAI's API writes it.
    static Reply error(int status, const QString& message, const QString& code = QString());
    // The error a llama.cpp server gives for a prompt beyond the model's context.
    static Reply contextExceeded();

    // Listens on `port` (any free one for 0).
    explicit ScriptedModelServer(std::chrono::milliseconds lifetime = std::chrono::minutes(4),
                                 quint16 port = 0);
    ~ScriptedModelServer() override;

    // http://127.0.0.1:<port>/v1
    QUrl address() const;
    // The app's backend set to this server, with a time-out that suits tests.
    LocalModelServer::Config config() const;
    void setModels(const QStringList& models) { m_models = models; }
    // Replaces the model list by this reply (for example 503 while loading); none lists again.
    void setModelsReply(std::optional<Reply> reply) { m_modelsReply = std::move(reply); }
    // The replies of the next chat requests, in order; without one a request gets a 500 error.
    void enqueue(Reply reply) { m_chatReplies.push_back(std::move(reply)); }
    // Every chat request from now on gets `reply` once the queue is empty.
    void setDefaultReply(std::optional<Reply> reply) { m_defaultReply = std::move(reply); }

    const QList<Received>& received() const { return m_received; }
    // The bodies of the chat requests, in order.
    QList<nlohmann::ordered_json> chats() const;
    // The user message (the prompt and the schema note) of chat request `index`.
    QString prompt(qsizetype index) const;
    QString instructions(qsizetype index) const;
    qsizetype modelListRequests() const;
    // Answers every request left hanging so far with `reply`.
    void answerHanging(const Reply& reply);
    // Stops listening and drops every connection (what `lifetime` does by itself).
    void stop();

  private:
    void read(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const QByteArray& method, const QByteArray& path,
                 const QByteArray& body);
    static void write(QTcpSocket* socket, const Reply& reply);

    QTcpServer m_server;
    QTimer m_lifetime;
    QStringList m_models{QStringLiteral("scripted-model")};
    std::optional<Reply> m_modelsReply;
    std::deque<Reply> m_chatReplies;
    std::optional<Reply> m_defaultReply;
    QList<Received> m_received;
    QList<QPointer<QTcpSocket>> m_hanging;
};
