/*
 * Talks to a model server over JSON and HTTP through HttpClient. A probe of the "models" endpoint
 * sets the availability and the model to use, and each request becomes one "chat/completions" POST
 * whose answer is checked against the request's schema. A request that arrives before a model has
 * been seen listed waits in m_waitingForModel until a probe ends, and is then started or failed
 * with the others. Each pending request sits in m_pending with its own deadline timer. finish is
 * the only place that removes it and schedules its done, so an id missing from m_pending is
 * ignored by every other handler.
 */
#include "Platform/LocalModelServer.hpp"

#include "Platform/LogCategories.hpp"
#include "Platform/OffThread.hpp"
#include "Platform/SchemaCheck.hpp"

namespace {

using Json = nlohmann::ordered_json;

// Error texts are cut to 300 characters. Callers first take up to four times that (1200), so
// whitespace is collapsed before the final cut.
constexpr qsizetype kShownErrorLength = 300;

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
    // Without streaming, the server sends one complete JSON reply, which readChat parses as a
    // whole.
    body["stream"] = false;
    // A strict json_schema format asks the server to keep to the schema. answerObject and
    // SchemaCheck still cover servers that don't.
    body["response_format"] = Json{
        {"type", "json_schema"},
        {"json_schema", Json{{"name", "answer"}, {"strict", true}, {"schema", request.schema}}}};
    return QByteArray::fromStdString(body.dump());
}

std::optional<Json> parseJson(const QByteArray& bytes) {
    // With exceptions off, bad input gives a discarded value instead of throwing.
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
    // For 'Sure: {"a":1} ok', open is 6 and close is 12, so the 7 bytes {"a":1} are parsed. A text
    // with no '{', or with '}' only before it, has no object.
    if (open < 0 || close <= open)
        return std::nullopt;
    return parseJson(bytes.mid(open, close - open + 1));
}

// A server's text as one line short enough to show.
QString shortened(const QString& text) {
    // A 5000-character body is first cut to 1200 characters and collapsed to one line, then cut to
    // 300 with an ellipsis appended.
    QString line = text.left(kShownErrorLength * 4).simplified();
    if (line.size() > kShownErrorLength)
        line = line.left(kShownErrorLength) + QChar(0x2026);
    return line;
}

// The message of an error reply: OpenAI's {"error": {"message": …}}, {"error": "…"} or
// {"detail": "…"}; else the body's text, shortened.
QString errorMessage(const QByteArray& body) {
    QString message;
    // The first form that matches wins: an error object with a string message, else a string
    // error, else a string detail.
    if (auto json = parseJson(body); json && json->is_object()) {
        const Json error = json->value("error", Json());
        if (error.is_object() && error.value("message", Json()).is_string())
            message = fromUtf8(error["message"].get<std::string>());
        else if (error.is_string())
            message = fromUtf8(error.get<std::string>());
        else if (json->value("detail", Json()).is_string())
            message = fromUtf8((*json)["detail"].get<std::string>());
    }
    // A body that isn't JSON, or that lacks those keys, is shown as its own text.
    if (message.isEmpty())
        message = QString::fromUtf8(body.left(kShownErrorLength * 4));
    return shortened(message);
}

// Servers word it differently: OpenAI's code "context_length_exceeded", llama.cpp's
// "exceed_context_size_error", vLLM's "maximum context length".
bool exceedsContext(int status, const QByteArray& body) {
    // Only 400 and 413 are checked, so a 500 whose body mentions the context is reported as a
    // plain error.
    if (status != 400 && status != 413)
        return false;
    // The bytes are lower-cased, so "Context Length" matches as well.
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
    // The environment variable, when it is non-empty after trimming, takes the place of the
    // address from the settings.
    const QString overridden = environment.value(QStringLiteral("PIVRA_MODEL_URL")).trimmed();
    config.address = QUrl(overridden.isEmpty() ? address.trimmed() : overridden);
    config.modelName = modelName.trimmed();
    config.remoteAllowed = true;
    return config;
}

LocalModelServer::LocalModelServer(Config config, QObject* parent)
    : LanguageModel(parent), m_config(std::move(config)), m_client(HttpClient::defaultUserAgent()) {
    // The probe deadline cancels a model list that hangs and reports it to probeFinished as a
    // TimedOut response.
    m_probeDeadline.setSingleShot(true);
    connect(&m_probeDeadline, &QTimer::timeout, this, [this] {
        if (!m_probe)
            return;
        // Clearing m_probe first leaves no probe in flight, so a later startProbe or respond can
        // start anew.
        std::exchange(m_probe, nullptr)->cancel();
        HttpClient::Response none;
        none.failure = HttpClient::Failure::TimedOut;
        none.detail = QStringLiteral("no answer in time");
        probeFinished(none);
    });
    m_probeAgain.setSingleShot(true);
    connect(&m_probeAgain, &QTimer::timeout, this, &LocalModelServer::startProbe);
    // Config is taken by value, so m_config is moved out into the parameter and then back.
    apply(std::move(m_config));
    // The first probe starts at once, so the availability is being learnt before any request
    // arrives.
    startProbe();
}

// Nobody hears of requests that end with the model: the client cancels what it started.
LocalModelServer::~LocalModelServer() = default;

void LocalModelServer::setConfig(Config config) {
    // apply forgets the listed model, so until the next probe ends respond routes each request
    // through a probe.
    apply(std::move(config));
    // An address being typed changes at every keystroke: the server is asked once it settles
    // (or at once by a request or a refresh).
    m_probeAgain.start(m_config.settleDelay);
}

void LocalModelServer::apply(Config config) {
    m_config = std::move(config);
    // Cancelling the old address's probe and clearing m_probe lets the next startProbe ask the new
    // address.
    if (m_probe)
        std::exchange(m_probe, nullptr)->cancel();
    m_models.clear();
    m_listedModel.clear();
}

QString LocalModelServer::remoteHost() const {
    const QString host = m_config.address.host();
    return isLoopback(host) ? QString() : host;
}

QString LocalModelServer::modelInUse() const {
    return m_listedModel;
}

bool LocalModelServer::isLoopback(const QString& host) {
    return HttpClient::isLoopback(host);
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

HttpTransfer* LocalModelServer::send(const QString& path, const QByteArray* body, qint64 most,
                                     HttpClient::Done done) {
    HttpClient::Request request;
    request.url = endpoint(path);
    request.headers = {{"Accept", "application/json"}};
    if (body) {
        request.post = *body;
        request.headers.emplaceBack("Content-Type", "application/json");
    }
    // An answer larger than `most` is no answer.
    request.limit = {most + 1, HttpClient::Limit::Over::Fails};
    // A 3xx status that reaches readChat is reported as a redirect that isn't followed.
    request.redirects = HttpClient::Request::Redirects::Refuse;
    return m_client.start(std::move(request), this, std::move(done));
}

// --- Availability ------------------------------------------------------------------------------

void LocalModelServer::refreshAvailability() {
    startProbe();
}

void LocalModelServer::startProbe() {
    // A probe already in flight is shared: when it ends, it serves every request waiting for the
    // model.
    if (m_probe)
        return;
    // Stopping the retry timer keeps a second probe from following right after this one.
    m_probeAgain.stop();
    if (auto problem = addressProblem(m_config.address, m_config.remoteAllowed)) {
        qCWarning(lcLanguageModel) << *problem;
        m_models.clear();
        m_listedModel.clear();
        setAvailability(Availability::Other);
        // With an unusable address, each request waiting for the model fails at once with the
        // address problem.
        for (quint64 id : std::exchange(m_waitingForModel, {}))
            finish(id, Failure{FailureKind::Other, *problem});
        return;
    }
    m_probe = send(QStringLiteral("models"), nullptr, kMaxReplyBytes,
                   [this](const HttpClient::Response& response) {
                       m_probe = nullptr;
                       probeFinished(response);
                   });
    // probeFinished stops this deadline, whichever way the probe ends.
    m_probeDeadline.start(m_config.probeTimeout);
}

// What the model list says: the availability, the models and, for a faulty server, what went
// wrong. Nothing listening is told apart from a server that took the connection and then failed.
LocalModelServer::ProbeReading LocalModelServer::readProbe(
    const HttpClient::Response& response) const {
    const QString address = m_config.address.toString();
    // A list over its size is an answer that cannot be read.
    if (response.ok() || response.failure == HttpClient::Failure::TooLarge)
        return readModelList(response.status, response.body);
    if (response.failure == HttpClient::Failure::TimedOut) {
        // The count given to tr is at least 1, so a probeTimeout under a second doesn't read as 0
        // seconds.
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(m_config.probeTimeout).count();
        return {Availability::Faulty,
                {},
                tr("The local model server at %1 didn't answer within %n seconds.", nullptr,
                   static_cast<int>(std::max<qint64>(1, seconds)))
                    .arg(address)};
    }
    // No connection is the usual state when no server runs, so it is logged only at debug level.
    if (!response.connected) {
        qCDebug(lcLanguageModel) << "no model server at" << address << ":" << response.detail;
        return {Availability::NoServer, {}, {}};
    }
    return {Availability::Faulty, {}, brokenAnswer(response)};
}

LocalModelServer::ProbeReading LocalModelServer::readModelList(int status,
                                                               const QByteArray& body) const {
    const QString address = m_config.address.toString();
    // 503 is checked first, so a loading server is NotReady whatever its body says.
    if (status == 503)
        return {Availability::NotReady, {}, {}};
    if (status != 200) {
        qCWarning(lcLanguageModel) << "model list:" << status << errorMessage(body);
        return {Availability::Faulty,
                {},
                tr("The local model server at %1 answered with an error: %2")
                    .arg(address, errorMessage(body))};
    }
    const auto json = parseJson(body);
    if (!json || !json->is_object() || !json->value("data", Json()).is_array()) {
        qCWarning(lcLanguageModel) << "unreadable model list from" << endpoint("models");
        return {
            Availability::Faulty,
            {},
            tr("The local model server at %1 sent a model list Pivra can't read.").arg(address)};
    }
    QStringList models;
    // Entries without a string id are skipped. An empty list gives Available with no models, which
    // probeFinished turns into NoModel.
    for (const Json& entry : (*json)["data"])
        if (entry.is_object() && entry.value("id", Json()).is_string())
            models << fromUtf8(entry["id"].get<std::string>());
    return {Availability::Available, models, {}};
}

QString LocalModelServer::brokenAnswer(const HttpClient::Response& response) const {
    qCInfo(lcLanguageModel) << "model server" << m_config.address.toString()
                            << "answered wrongly:" << response.detail;
    return tr("The local model server at %1 answered wrongly: %2")
        .arg(m_config.address.toString(), shortened(response.detail));
}

void LocalModelServer::probeFinished(const HttpClient::Response& response) {
    m_probeDeadline.stop();
    ProbeReading reading = readProbe(response);
    m_models = reading.models;
    const QString& wanted = m_config.modelName;
    // With no name configured, the first listed model is used; a named model must appear in the
    // list exactly. For the list [a, b]: an empty name gives a, b gives b, and c gives empty.
    m_listedModel = wanted.isEmpty()            ? m_models.value(0)
                    : m_models.contains(wanted) ? wanted
                                                : QString();
    // A reachable server without a usable model counts as NoModel, not Available.
    if (reading.availability == Availability::Available && m_listedModel.isEmpty())
        reading.availability = Availability::NoModel;
    setAvailability(reading.availability);
    // Only an unusable state schedules another probe after probeInterval; an Available server
    // isn't polled.
    if (reading.availability != Availability::Available)
        m_probeAgain.start(m_config.probeInterval);

    // One probe settles every waiting request. Each is started when a model is usable; otherwise
    // it fails with a message chosen by availability. Faulty and Other fall back to the reading's
    // fault text.
    for (quint64 id : std::exchange(m_waitingForModel, {})) {
        if (reading.availability == Availability::Available) {
            startChat(id);
            continue;
        }
        QString message = reading.fault;
        switch (reading.availability) {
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
                break;
        }
        finish(id, Failure{FailureKind::Other, message});
    }
}

void LocalModelServer::setAvailability(Availability availability) {
    // Only a real change emits the signal, so repeated probes with the same result stay quiet.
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
    // Each request gets its own callTimeout deadline, which covers both the wait for a probe and
    // the chat itself.
    pending->deadline = std::make_unique<QTimer>();
    pending->deadline->setSingleShot(true);
    connect(pending->deadline.get(), &QTimer::timeout, this, [this, id] {
        const auto it = m_pending.constFind(id);
        // The request may have finished already, in which case its id is gone from m_pending.
        if (it == m_pending.cend())
            return;
        if ((*it)->transfer)
            (*it)->transfer->cancel();
        // The id is also dropped from the waiting list, so no dead id stays there for the next
        // probe.
        m_waitingForModel.removeAll(id);
        finish(id, timedOut());
    });
    pending->deadline->start(m_config.callTimeout);
    m_pending.insert(id, pending);
    // Only a model seen listed is asked; otherwise the list is read first (a server started since
    // the last look is found at once).
    if (m_availability == Availability::Available && !m_listedModel.isEmpty() && !m_probe) {
        // Because a request must wait while a probe is in flight, it is sent against the fresh
        // list rather than the previous one.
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
    if (HttpTransfer* transfer = (*it)->transfer)
        transfer->cancel();
    m_waitingForModel.removeAll(id);
    // finish queues done, so it runs only after cancel has returned.
    finish(id, Failure{FailureKind::Cancelled, tr("Cancelled.")});
}

void LocalModelServer::startChat(quint64 id) {
    const auto it = m_pending.constFind(id);
    if (it == m_pending.cend())
        return;
    // The body names the model chosen by the last probe.
    const QByteArray body = chatBody((*it)->request, m_listedModel);
    (*it)->transfer =
        send(QStringLiteral("chat/completions"), &body, kMaxAnswerBytes,
             [this, id](HttpClient::Response response) { chatFinished(id, std::move(response)); });
}

void LocalModelServer::chatFinished(quint64 id, HttpClient::Response response) {
    const auto it = m_pending.constFind(id);
    if (it == m_pending.cend())
        return;
    const std::shared_ptr<Pending> pending = *it;
    pending->transfer = nullptr;
    // A status of 0 is handled as a network failure, even when the client reported success.
    if (!response.ok() || response.status == 0)
        return finish(id, networkFailure(response));
    const int status = response.status;
    // An answer may be a megabyte: parsing it and its text's JSON takes the GUI thread a tenth of a
    // second, so it is read on the thread pool.
    QByteArray body = std::move(response.body);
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
            // The reading says what the answer implies about the server: 503 marks it NotReady and
            // retries later, and 404 reads the model list again.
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
        // The context check comes first, because such servers answer with 400 or 413, which would
        // otherwise be a plain error.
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
        // A 404 hints that the chosen model or endpoint is gone, so only a 404 asks for a new
        // probe; other statuses leave the availability alone.
        return {Failure{FailureKind::Other,
                        tr("The local model server answered with an error: %1").arg(message)},
                status == 404 ? ChatReading::Then::Probe : ChatReading::Then::Nothing};
    }

    const auto completion = parseJson(body);
    // A missing or wrongly typed choices, message or content each falls to a null Json, so the
    // single check on content covers all of them.
    const Json choice = completion && completion->is_object() &&
                                completion->value("choices", Json()).is_array() &&
                                !(*completion)["choices"].empty()
                            ? (*completion)["choices"][0]
                            : Json();
    const Json message = choice.is_object() ? choice.value("message", Json()) : Json();
    const Json content = message.is_object() ? message.value("content", Json()) : Json();
    // An empty string counts as no answer. A refusal text is reported when the server sends one.
    if (!content.is_string() || content.get<std::string>().empty()) {
        if (message.is_object() && message.value("refusal", Json()).is_string())
            return {Failure{FailureKind::Other,
                            tr("The model declined to answer: %1")
                                .arg(shortened(fromUtf8(message["refusal"].get<std::string>())))}};
        return {Failure{FailureKind::NotOfSchema, tr("The model gave no answer.")}};
    }
    auto answer = answerObject(fromUtf8(content.get<std::string>()));
    if (!answer) {
        // A finish_reason of "length" means the token limit was reached, which tells a cut answer
        // from one that simply isn't JSON.
        const bool cut = choice.value("finish_reason", Json()) == "length";
        return {Failure{FailureKind::NotOfSchema,
                        cut ? tr("The model's answer was cut off before it was complete.")
                            : tr("The model's answer is not JSON.")}};
    }
    // The answer must match the schema first; only then is it trimmed to its maxLength and
    // maxItems bounds.
    if (auto problem = SchemaCheck::mismatch(*answer, schema))
        return {Failure{FailureKind::NotOfSchema, *problem}};
    return {SchemaCheck::bounded(std::move(*answer), schema)};
}

LanguageModel::Failure LocalModelServer::timedOut() const {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(m_config.callTimeout).count();
    return {FailureKind::TimedOut, tr("The local model didn't answer within %n seconds.", nullptr,
                                      static_cast<int>(seconds))};
}

LanguageModel::Failure LocalModelServer::networkFailure(const HttpClient::Response& response) {
    // An oversized answer is reported as such and leaves the availability unchanged.
    if (response.failure == HttpClient::Failure::TooLarge)
        return {FailureKind::Other, tr("The local model server's answer is too large.")};
    // A connected server that failed triggers a probe. One that wasn't reached is marked NoServer
    // at once and probed again after probeInterval.
    if (response.connected) {
        // The server is there but failed this answer; the model list tells how it is now.
        startProbe();
        return {FailureKind::Other, brokenAnswer(response)};
    }
    qCInfo(lcLanguageModel) << "chat request failed:" << response.detail;
    setAvailability(Availability::NoServer);
    m_probeAgain.start(m_config.probeInterval);
    return {FailureKind::Other,
            tr("The local model server at %1 doesn't answer.").arg(m_config.address.toString())};
}

void LocalModelServer::finish(quint64 id, Answer answer) {
    // take removes the entry, so a second finish for the same id, from a deadline, cancel or late
    // reply, does nothing.
    const std::shared_ptr<Pending> pending = m_pending.take(id);
    if (!pending)
        return;
    pending->deadline->stop();
    // The deadline may be what ends the request: it goes once its signal has returned.
    pending->deadline.release()->deleteLater();
    // A zero-delay single shot keeps done from running inside respond, cancel or the deadline's
    // own slot.
    QTimer::singleShot(
        0, this, [done = std::move(pending->done), answer = std::move(answer)] { done(answer); });
}
