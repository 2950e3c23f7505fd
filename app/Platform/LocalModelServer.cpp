#include "Platform/LocalModelServer.hpp"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "Platform/LogCategories.hpp"
#include "Platform/OffThread.hpp"
#include "Platform/SchemaCheck.hpp"

namespace {

using Json = nlohmann::ordered_json;

constexpr qsizetype kShownErrorLength = 300;
const char* const kTooLarge = "pivraTooLarge";
constexpr qint64 kReadBuffer = 256 * 1024;

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

// The user message: the prompt, then the schema of the answer, so the model reads the properties'
// descriptions also where the server only constrains the answer's form.
QString promptWithSchema(const LanguageModel::Request& request) {
    return request.prompt +
           QStringLiteral("\n\nAnswer with one JSON object that follows this JSON schema:\n") +
           fromUtf8(request.schema.dump());
}

QByteArray chatBody(const LanguageModel::Request& request, const QString& model) {
    Json body;
    body["model"] = utf8(model);
    body["messages"] = Json::array({
        Json{{"role", "system"}, {"content", utf8(request.instructions)}},
        Json{{"role", "user"}, {"content", utf8(promptWithSchema(request))}},
    });
    body["temperature"] = request.temperature;
    body["max_tokens"] = request.maxTokens;
    body["stream"] = false;
    body["response_format"] = Json{
        {"type", "json_schema"},
        {"json_schema", Json{{"name", "answer"}, {"strict", true}, {"schema", request.schema}}}};
    return QByteArray::fromStdString(body.dump());
}

std::optional<Json> parseJson(const QByteArray& bytes) {
    Json value = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

// The JSON object of a model's answer text: the text itself, or, from a server that does not
// enforce the schema, the object inside a fenced block or between the first "{" and the last "}".
std::optional<Json> answerObject(const QString& text) {
    const QByteArray bytes = text.trimmed().toUtf8();
    if (auto whole = parseJson(bytes))
        return whole;
    const qsizetype open = bytes.indexOf('{');
    const qsizetype close = bytes.lastIndexOf('}');
    if (open < 0 || close <= open)
        return std::nullopt;
    return parseJson(bytes.mid(open, close - open + 1));
}

// A server's text as one line short enough to show.
QString shortened(const QString& text) {
    QString line = text.left(kShownErrorLength * 4).simplified();
    if (line.size() > kShownErrorLength)
        line = line.left(kShownErrorLength) + QChar(0x2026);
    return line;
}

// The message of an error reply: OpenAI's {"error": {"message": …}}, {"error": "…"} or
// {"detail": "…"}; else the body's text, shortened.
QString errorMessage(const QByteArray& body) {
    QString message;
    if (auto json = parseJson(body); json && json->is_object()) {
        const Json error = json->value("error", Json());
        if (error.is_object() && error.value("message", Json()).is_string())
            message = fromUtf8(error["message"].get<std::string>());
        else if (error.is_string())
            message = fromUtf8(error.get<std::string>());
        else if (json->value("detail", Json()).is_string())
            message = fromUtf8((*json)["detail"].get<std::string>());
    }
    if (message.isEmpty())
        message = QString::fromUtf8(body.left(kShownErrorLength * 4));
    return shortened(message);
}

// Servers word it differently: OpenAI's code "context_length_exceeded", llama.cpp's
// "exceed_context_size_error", vLLM's "maximum context length".
bool exceedsContext(int status, const QByteArray& body) {
    if (status != 400 && status != 413)
        return false;
    const QByteArray lower = body.toLower();
    for (const char* sign : {"context_length_exceeded", "exceed_context_size", "context length",
                             "context size", "context window", "maximum context"})
        if (lower.contains(sign))
            return true;
    return false;
}

}  // namespace

LocalModelServer::Config LocalModelServer::Config::fromSettings(
    const QString& address, const QString& modelName, const QProcessEnvironment& environment) {
    Config config;
    const QString overridden = environment.value(QStringLiteral("PIVRA_MODEL_URL")).trimmed();
    config.address = QUrl(overridden.isEmpty() ? address.trimmed() : overridden);
    config.modelName = modelName.trimmed();
    config.remoteAllowed = true;
    return config;
}

LocalModelServer::LocalModelServer(Config config, QObject* parent)
    : LanguageModel(parent), m_config(std::move(config)) {
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_probeDeadline.setSingleShot(true);
    connect(&m_probeDeadline, &QTimer::timeout, this, [this] {
        m_probeTimedOut = true;
        if (m_probe)
            m_probe->abort();
    });
    m_probeAgain.setSingleShot(true);
    connect(&m_probeAgain, &QTimer::timeout, this, &LocalModelServer::startProbe);
    apply(std::move(m_config));
    startProbe();
}

LocalModelServer::~LocalModelServer() {
    // Nobody hears of requests that end with the model. Every reply the manager holds is
    // deleted with it, ended ones waiting for their deferred delete among them: none may reach
    // the bodies, which are gone by then.
    for (QNetworkReply* reply : m_network.findChildren<QNetworkReply*>())
        reply->disconnect(this);
    for (const auto& pending : std::as_const(m_pending))
        if (pending->reply)
            pending->reply->abort();
    if (m_probe)
        m_probe->abort();
}

void LocalModelServer::setConfig(Config config) {
    apply(std::move(config));
    // An address being typed changes at every keystroke: the server is asked once it settles
    // (or at once by a request or a refresh).
    m_probeAgain.start(m_config.settleDelay);
}

void LocalModelServer::apply(Config config) {
    m_config = std::move(config);
    if (m_probe) {
        m_bodies.remove(m_probe);
        m_probe->disconnect(this);
        m_probe->abort();
        m_probe->deleteLater();
        m_probe = nullptr;
    }
    m_models.clear();
    m_listedModel.clear();
    m_network.setProxy(isLoopback(m_config.address.host())
                           ? QNetworkProxy(QNetworkProxy::NoProxy)
                           : QNetworkProxy(QNetworkProxy::DefaultProxy));
}

QString LocalModelServer::remoteHost() const {
    const QString host = m_config.address.host();
    return isLoopback(host) ? QString() : host;
}

QString LocalModelServer::modelInUse() const {
    return m_listedModel;
}

bool LocalModelServer::isLoopback(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

std::optional<QString> LocalModelServer::addressProblem(const QUrl& address, bool remoteAllowed) {
    const QString scheme = address.scheme();
    if (!address.isValid() || address.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return tr("The model server's address \"%1\" is not an http or https address.")
            .arg(address.toString());
    if (!remoteAllowed && !isLoopback(address.host()))
        return tr("The model server's address \"%1\" is not on this computer.")
            .arg(address.toString());
    return std::nullopt;
}

QUrl LocalModelServer::endpoint(const QString& path) const {
    QUrl url = m_config.address;
    QString base = url.path();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + QLatin1Char('/') + path);
    return url;
}

QNetworkReply* LocalModelServer::send(const QString& path, const QByteArray* body, qint64 most) {
    QNetworkRequest request(endpoint(path));
    request.setRawHeader("Accept", "application/json");
    // Asked for by name, so that the network layer unpacks nothing: with a length announced it
    // unpacked a packed answer whole, ahead of handing over a byte, a gigabyte for seconds.
    request.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply* reply;
    if (body) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        reply = m_network.post(request, *body);
    } else {
        reply = m_network.get(request);
    }
    // The body is taken as it comes, with little held unread meanwhile, so that a server sending
    // without end is stopped at its limit instead of flooding the event loop and memory first.
    reply->setReadBufferSize(kReadBuffer);
    if (body) {
        // A request with a body starts only once the event loop turns, and the network thread
        // hears of a read buffer set before that only in part: it then reads whatever the server
        // sends, as fast as it comes, into memory, never turning to its own events (not even the
        // abort), and the manager's end waits seconds for that thread. Set again after the start,
        // the buffer bounds the reads there too.
        QMetaObject::invokeMethod(
            reply, [reply] { reply->setReadBufferSize(kReadBuffer); }, Qt::QueuedConnection);
    }
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, most] {
        QByteArray& taken = m_bodies[reply];
        taken += reply->readAll();
        if (taken.size() > most) {
            reply->setProperty(kTooLarge, true);
            reply->abort();
        }
    });
    connect(reply, &QObject::destroyed, this, [this, reply] { m_bodies.remove(reply); });
    return reply;
}

// --- Availability ------------------------------------------------------------------------------

void LocalModelServer::refreshAvailability() {
    startProbe();
}

void LocalModelServer::startProbe() {
    if (m_probe)
        return;
    m_probeAgain.stop();
    if (auto problem = addressProblem(m_config.address, m_config.remoteAllowed)) {
        qCWarning(lcLanguageModel) << *problem;
        m_models.clear();
        m_listedModel.clear();
        setAvailability(Availability::Other);
        for (quint64 id : std::exchange(m_waitingForModel, {}))
            finish(id, Failure{FailureKind::Other, *problem});
        return;
    }
    m_probeTimedOut = false;
    QNetworkReply* reply = send(QStringLiteral("models"), nullptr, kMaxReplyBytes);
    m_probe = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { probeFinished(reply); });
    m_probeDeadline.start(m_config.probeTimeout);
}

void LocalModelServer::probeFinished(QNetworkReply* reply) {
    reply->deleteLater();
    if (reply != m_probe)
        return;
    m_probe = nullptr;
    m_probeDeadline.stop();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = m_bodies.take(reply) + reply->readAll();
    Availability availability = Availability::Other;
    QStringList models;
    if (status == 0) {
        availability = Availability::NoServer;
        qCDebug(lcLanguageModel) << "no model server at" << m_config.address.toString() << ":"
                                 << (m_probeTimedOut ? QStringLiteral("no answer in time")
                                                     : reply->errorString());
    } else if (status == 503) {
        availability = Availability::NotReady;
    } else if (status == 200) {
        const auto json = parseJson(body);
        if (json && json->is_object() && json->value("data", Json()).is_array()) {
            for (const Json& entry : (*json)["data"])
                if (entry.is_object() && entry.value("id", Json()).is_string())
                    models << fromUtf8(entry["id"].get<std::string>());
            availability = Availability::Available;
        } else {
            qCWarning(lcLanguageModel) << "unreadable model list from" << endpoint("models");
        }
    } else {
        qCWarning(lcLanguageModel) << "model list:" << status << errorMessage(body);
    }
    m_models = models;
    const QString& wanted = m_config.modelName;
    m_listedModel = wanted.isEmpty()          ? models.value(0)
                    : models.contains(wanted) ? wanted
                                              : QString();
    if (availability == Availability::Available && m_listedModel.isEmpty())
        availability = Availability::NoModel;
    setAvailability(availability);
    if (availability != Availability::Available)
        m_probeAgain.start(m_config.probeInterval);

    for (quint64 id : std::exchange(m_waitingForModel, {})) {
        if (availability == Availability::Available) {
            startChat(id);
            continue;
        }
        QString message;
        switch (availability) {
            case Availability::NoServer:
                message = tr("The local model server at %1 doesn't answer.")
                              .arg(m_config.address.toString());
                break;
            case Availability::NoModel:
                message = wanted.isEmpty()
                              ? tr("The local model server offers no model.")
                              : tr("The local model server has no model named \"%1\".").arg(wanted);
                break;
            case Availability::NotReady:
                message = tr("The local model is still loading. Try again in a moment.");
                break;
            default:
                message = tr("The local model server gave an answer Pivra can't read.");
        }
        finish(id, Failure{FailureKind::Other, message});
    }
}

void LocalModelServer::setAvailability(Availability availability) {
    if (availability == m_availability)
        return;
    m_availability = availability;
    emit availabilityChanged();
}

// --- Requests ----------------------------------------------------------------------------------

quint64 LocalModelServer::respond(const Request& request, Done done) {
    const quint64 id = ++m_next;
    auto pending = std::make_shared<Pending>();
    pending->request = request;
    pending->done = std::move(done);
    pending->deadline = std::make_unique<QTimer>();
    pending->deadline->setSingleShot(true);
    connect(pending->deadline.get(), &QTimer::timeout, this, [this, id] {
        const auto it = m_pending.constFind(id);
        if (it == m_pending.cend())
            return;
        (*it)->timedOut = true;
        if ((*it)->reply) {
            (*it)->reply->abort();  // ends in chatFinished, which reports the time-out
            return;
        }
        m_waitingForModel.removeAll(id);
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(m_config.callTimeout).count();
        finish(id,
               Failure{FailureKind::TimedOut, tr("The local model didn't answer within %n seconds.",
                                                 nullptr, static_cast<int>(seconds))});
    });
    pending->deadline->start(m_config.callTimeout);
    m_pending.insert(id, pending);
    // Only a model seen listed is asked; otherwise the list is read first (a server started since
    // the last look is found at once).
    if (m_availability == Availability::Available && !m_listedModel.isEmpty() && !m_probe) {
        startChat(id);
    } else {
        m_waitingForModel << id;
        startProbe();
    }
    return id;
}

void LocalModelServer::cancel(quint64 id) {
    const auto it = m_pending.constFind(id);
    if (it == m_pending.cend())
        return;
    if (QNetworkReply* reply = (*it)->reply) {
        m_bodies.remove(reply);
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    m_waitingForModel.removeAll(id);
    finish(id, Failure{FailureKind::Cancelled, tr("Cancelled.")});
}

void LocalModelServer::startChat(quint64 id) {
    const auto it = m_pending.constFind(id);
    if (it == m_pending.cend())
        return;
    const QByteArray body = chatBody((*it)->request, m_listedModel);
    QNetworkReply* reply = send(QStringLiteral("chat/completions"), &body, kMaxAnswerBytes);
    (*it)->reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, id] { chatFinished(id); });
}

void LocalModelServer::chatFinished(quint64 id) {
    const auto it = m_pending.constFind(id);
    if (it == m_pending.cend())
        return;
    const std::shared_ptr<Pending> pending = *it;
    QNetworkReply* reply = pending->reply;
    reply->deleteLater();
    // A deadline that passes while the answer is read ends the request at once.
    pending->reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (pending->timedOut || reply->property(kTooLarge).toBool() || status == 0)
        return finish(id, networkFailure(reply, pending->timedOut));
    // An answer may be a megabyte: parsing it and its text's JSON takes the GUI thread a tenth of a
    // second, so it is read on the thread pool.
    QByteArray body = m_bodies.take(reply) + reply->readAll();
    runOffThread(
        this,
        [status, body = std::move(body), schema = pending->request.schema]() mutable {
            // Let go of here, not on the GUI thread.
            const QByteArray taken = std::move(body);
            return readChat(status, taken, schema);
        },
        [this, id](ChatReading reading) {
            if (!m_pending.contains(id))
                return;  // cancelled or timed out meanwhile
            switch (reading.then) {
                case ChatReading::Then::Nothing:
                    break;
                case ChatReading::Then::NotReady:
                    setAvailability(Availability::NotReady);
                    m_probeAgain.start(m_config.probeInterval);
                    break;
                case ChatReading::Then::Probe:
                    startProbe();  // the model may be gone; the list tells
                    break;
            }
            finish(id, std::move(reading.answer));
        });
}

LocalModelServer::ChatReading LocalModelServer::readChat(int status, const QByteArray& body,
                                                         const Json& schema) {
    if (status != 200) {
        const QString message = errorMessage(body);
        qCInfo(lcLanguageModel) << "chat request failed:" << status << message;
        if (exceedsContext(status, body))
            return {Failure{FailureKind::ContextExceeded,
                            tr("The text is too long for the local model.")}};
        if (status >= 300 && status < 400)
            return {Failure{FailureKind::Other, tr("The local model server answered with a "
                                                   "redirect, which Pivra doesn't follow.")}};
        if (status == 503)
            return {Failure{FailureKind::Other,
                            tr("The local model is still loading. Try again in a moment.")},
                    ChatReading::Then::NotReady};
        return {Failure{FailureKind::Other,
                        tr("The local model server answered with an error: %1").arg(message)},
                status == 404 ? ChatReading::Then::Probe : ChatReading::Then::Nothing};
    }

    const auto completion = parseJson(body);
    const Json choice = completion && completion->is_object() &&
                                completion->value("choices", Json()).is_array() &&
                                !(*completion)["choices"].empty()
                            ? (*completion)["choices"][0]
                            : Json();
    const Json message = choice.is_object() ? choice.value("message", Json()) : Json();
    const Json content = message.is_object() ? message.value("content", Json()) : Json();
    if (!content.is_string() || content.get<std::string>().empty()) {
        if (message.is_object() && message.value("refusal", Json()).is_string())
            return {Failure{FailureKind::Other,
                            tr("The model declined to answer: %1")
                                .arg(shortened(fromUtf8(message["refusal"].get<std::string>())))}};
        return {Failure{FailureKind::NotOfSchema, tr("The model gave no answer.")}};
    }
    auto answer = answerObject(fromUtf8(content.get<std::string>()));
    if (!answer) {
        const bool cut = choice.value("finish_reason", Json()) == "length";
        return {Failure{FailureKind::NotOfSchema,
                        cut ? tr("The model's answer was cut off before it was complete.")
                            : tr("The model's answer is not JSON.")}};
    }
    if (auto problem = SchemaCheck::mismatch(*answer, schema))
        return {Failure{FailureKind::NotOfSchema, *problem}};
    return {SchemaCheck::bounded(std::move(*answer), schema)};
}

LanguageModel::Failure LocalModelServer::networkFailure(QNetworkReply* reply, bool timedOut) {
    if (timedOut) {
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(m_config.callTimeout).count();
        return {FailureKind::TimedOut, tr("The local model didn't answer within %n seconds.",
                                          nullptr, static_cast<int>(seconds))};
    }
    if (reply->property(kTooLarge).toBool())
        return {FailureKind::Other, tr("The local model server's answer is too large.")};
    qCInfo(lcLanguageModel) << "chat request failed:" << reply->errorString();
    setAvailability(Availability::NoServer);
    m_probeAgain.start(m_config.probeInterval);
    return {FailureKind::Other,
            tr("The local model server at %1 doesn't answer.").arg(m_config.address.toString())};
}

void LocalModelServer::finish(quint64 id, Answer answer) {
    const std::shared_ptr<Pending> pending = m_pending.take(id);
    if (!pending)
        return;
    pending->deadline->stop();
    // The deadline may be what ends the request: it goes once its signal has returned.
    pending->deadline.release()->deleteLater();
    QTimer::singleShot(
        0, this, [done = std::move(pending->done), answer = std::move(answer)] { done(answer); });
}
