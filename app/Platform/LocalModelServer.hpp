// The app's language model on Linux: a model server speaking the OpenAI-compatible chat API (the
// local model servers people run on Linux serve it), by default on this computer's loopback
// interface. Availability comes from the server's model list (`GET <address>/models`): nothing
// listening there is NoServer, while a server that takes the connection and then hangs up, sends
// too little, garbage or an error, or nothing within `probeTimeout`, is Faulty, and the requests
// that waited for the list hear what it did, with its address. A request
// is one chat completion (`POST <address>/chat/completions`) with the instructions as the system
// message, the prompt followed by the answer's JSON schema as the user message, the temperature,
// the token limit and the schema as `response_format`; the answer's text is read as JSON and
// checked against the schema and cut to its bounds (SchemaCheck), so no text of it grows with what
// the server sends.
//
// Where it talks: the address must be http or https; a host other than this computer's loopback
// is used only when the configuration says it was chosen on purpose. Redirects are never
// followed, loopback requests bypass any proxy, and a model list larger than `kMaxReplyBytes` or
// a chat answer larger than `kMaxAnswerBytes` is cut off as a failure. Every request ends: a probe
// after `probeTimeout`, a request after `callTimeout` (TimedOut), whatever the server does.
//
// While the model is not available, the model list is asked again every `probeInterval`; a
// request that finds no server, no model or a loading one updates the availability at once. GUI
// thread only (a chat answer is parsed and checked on the thread pool); requests in flight when it
// is destroyed are dropped without an answer.
#pragma once

#include <QHash>
#include <QPointer>
#include <QProcessEnvironment>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

#include "Platform/HttpClient.hpp"
#include "Platform/LanguageModel.hpp"

class LocalModelServer final : public LanguageModel {
    Q_OBJECT

  public:
    struct Config {
        QUrl address;                // the API's base, for example http://127.0.0.1:11434/v1
        QString modelName;           // empty: the first model the server lists
        bool remoteAllowed = false;  // a host other than loopback was chosen on purpose
        std::chrono::milliseconds callTimeout = std::chrono::minutes(2);
        std::chrono::milliseconds probeTimeout = std::chrono::seconds(5);
        std::chrono::milliseconds probeInterval = std::chrono::seconds(30);
        // How long a changed configuration rests before the server is asked about it.
        std::chrono::milliseconds settleDelay = std::chrono::milliseconds(600);

        // The address and model of the settings, unless PIVRA_MODEL_URL in `environment` names
        // another address. Both are the user's own choice, so they may name another host.
        static Config fromSettings(const QString& address, const QString& modelName,
                                   const QProcessEnvironment& environment);
    };

    static constexpr qint64 kMaxReplyBytes = 8 * 1024 * 1024;
    // A chat answer asks for a few hundred tokens: one far larger is cut off before it is read.
    static constexpr qint64 kMaxAnswerBytes = 1024 * 1024;

    explicit LocalModelServer(Config config, QObject* parent = nullptr);
    ~LocalModelServer() override;

    const Config& config() const { return m_config; }
    // Requests in flight go on with the old address; the availability is asked anew once the
    // configuration has rested `settleDelay` without another change.
    void setConfig(Config config);

    Availability availability() const override { return m_availability; }
    void refreshAvailability() override;
    QString remoteHost() const override;
    QStringList models() const override { return m_models; }
    quint64 respond(const Request& request, Done done) override;
    void cancel(quint64 id) override;

    // The model requests name: the configured one, or the first one listed; empty until known.
    QString modelInUse() const;

    // Why the app does not send requests to `address`; none when it does.
    static std::optional<QString> addressProblem(const QUrl& address, bool remoteAllowed);
    // "localhost", 127.0.0.0/8 and ::1.
    static bool isLoopback(const QString& host);

  private:
    struct Pending {
        Request request;
        Done done;
        QPointer<HttpTransfer> transfer;
        std::unique_ptr<QTimer> deadline;
    };

    void apply(Config config);
    QUrl endpoint(const QString& path) const;
    // Asks `path` of the API (a POST of `body` when given) for an answer of at most `most` bytes.
    HttpTransfer* send(const QString& path, const QByteArray* body, qint64 most,
                       HttpClient::Done done);
    void startProbe();
    struct ProbeReading {
        Availability availability = Availability::Other;
        QStringList models{};
        QString fault{};  // what a faulty server did, naming its address
    };
    ProbeReading readProbe(const HttpClient::Response& response) const;
    ProbeReading readModelList(int status, const QByteArray& body) const;
    // The sentence for a server that took the connection but ended it without a whole answer.
    QString brokenAnswer(const HttpClient::Response& response) const;
    void probeFinished(const HttpClient::Response& response);
    void setAvailability(Availability availability);
    // What a chat reply says, read off the GUI thread: the answer, and what it tells of the
    // server's state.
    struct ChatReading {
        Answer answer;
        enum class Then { Nothing, NotReady, Probe } then = Then::Nothing;
    };

    void startChat(quint64 id);
    void chatFinished(quint64 id, HttpClient::Response response);
    // Any thread.
    static ChatReading readChat(int status, const QByteArray& body,
                                const nlohmann::ordered_json& schema);
    // Ends request `id` with `answer`, later on the event loop.
    void finish(quint64 id, Answer answer);
    // What a failed network exchange means, with the availability it shows.
    Failure networkFailure(const HttpClient::Response& response);
    Failure timedOut() const;

    Config m_config;
    HttpClient m_client;
    Availability m_availability = Availability::NoServer;
    QStringList m_models;
    QString m_listedModel;  // the first listed model, or the named one when it is listed
    QPointer<HttpTransfer> m_probe;
    QTimer m_probeDeadline;
    QTimer m_probeAgain;
    quint64 m_next = 0;
    QHash<quint64, std::shared_ptr<Pending>> m_pending;
    QList<quint64> m_waitingForModel;  // requests that wait for the model list
};
