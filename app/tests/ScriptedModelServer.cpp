/*
 * Plays an OpenAI-style model server on loopback for tests. Static helpers build Replies; the
 * constructor listens and starts the lifetime timer, whose end calls stop(). read() gathers each
 * connection's bytes until the head and the body its Content-Length announces are in. respond()
 * then records the request and picks a reply: the model list or its override, the next queued chat
 * reply, the default reply, or an error. write() sends it at once or after its delay; a hanging
 * reply waits for answerHanging().
 */
#include "ScriptedModelServer.hpp"

#include <QPointer>
#include <QTcpSocket>

#include <algorithm>

#include "HttpTestWire.hpp"

using Json = nlohmann::json;

namespace {

QByteArray jsonBytes(const Json& value) {
    return QByteArray::fromStdString(value.dump());
}

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The object is serialized into the message content string, so the client has to parse that text
// as JSON.
ScriptedModelServer::Reply ScriptedModelServer::answer(const nlohmann::ordered_json& answer) {
    return text(fromUtf8(answer.dump()));
}

ScriptedModelServer::Reply ScriptedModelServer::text(const QString& text,
                                                     const QString& finishReason) {
    const Json completion{
        {"id", "chatcmpl-1"},
        {"object", "chat.completion"},
        {"model", "scripted-model"},
        {"choices",
         Json::array({Json{{"index", 0},
                           {"message", {{"role", "assistant"}, {"content", text.toStdString()}}},
                           {"finish_reason", finishReason.toStdString()}}})}};
    return {200, jsonBytes(completion)};
}

ScriptedModelServer::Reply ScriptedModelServer::error(int status, const QString& message,
                                                      const QString& code) {
    Json error{{"message", message.toStdString()}, {"type", "invalid_request_error"}};
    if (!code.isEmpty())
        error["code"] = code.toStdString();
    return {status, jsonBytes(Json{{"error", error}})};
}

// Status and body stay at their defaults, since write() sends only the raw bytes.
ScriptedModelServer::Reply ScriptedModelServer::raw(const QByteArray& bytes) {
    Reply reply;
    reply.raw = bytes;
    return reply;
}

ScriptedModelServer::Reply ScriptedModelServer::contextExceeded() {
    // The numeric code 400 sits inside the error object as well as being the HTTP status.
    const Json error{{"code", 400},
                     {"message",
                      "the request exceeds the available context size, try "
                      "increasing it"},
                     {"type", "exceed_context_size_error"}};
    return {400, jsonBytes(Json{{"error", error}})};
}

ScriptedModelServer::ScriptedModelServer(std::chrono::milliseconds lifetime, quint16 port) {
    m_server.listen(QHostAddress::LocalHost, port);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            // Parented to this server so stop() can find and abort it with findChildren.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    m_lifetime.setSingleShot(true);
    connect(&m_lifetime, &QTimer::timeout, this, &ScriptedModelServer::stop);
    m_lifetime.start(lifetime);
}

ScriptedModelServer::~ScriptedModelServer() {
    stop();
}

void ScriptedModelServer::stop() {
    m_server.close();
    // abort drops each connection at once without sending what is pending, hanging ones included.
    for (QTcpSocket* socket : findChildren<QTcpSocket*>())
        socket->abort();
}

QUrl ScriptedModelServer::address() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(m_server.serverPort()));
}

LocalModelServer::Config ScriptedModelServer::config() const {
    LocalModelServer::Config config;
    config.address = address();
    config.callTimeout = std::chrono::seconds(30);
    return config;
}

QList<nlohmann::ordered_json> ScriptedModelServer::chats() const {
    QList<nlohmann::ordered_json> bodies;
    // Only the path is checked, so a chat-path request in any method counts, and a body that did
    // not parse is included as stored.
    for (const Received& request : m_received)
        if (request.path == QLatin1String("/v1/chat/completions"))
            bodies << request.body;
    return bodies;
}

QString ScriptedModelServer::prompt(qsizetype index) const {
    const QList<nlohmann::ordered_json> all = chats();
    if (index >= all.size())
        return {};
    // Index 1 of the messages array is read as the user message, and instructions() reads index 0;
    // a message without content gives an empty string.
    return fromUtf8(all[index]["messages"][1].value("content", std::string()));
}

QString ScriptedModelServer::instructions(qsizetype index) const {
    const QList<nlohmann::ordered_json> all = chats();
    if (index >= all.size())
        return {};
    return fromUtf8(all[index]["messages"][0].value("content", std::string()));
}

qsizetype ScriptedModelServer::modelListRequests() const {
    return std::count_if(m_received.cbegin(), m_received.cend(), [](const Received& request) {
        return request.path == QLatin1String("/v1/models");
    });
}

void ScriptedModelServer::read(QTcpSocket* socket) {
    // Bytes are kept in the socket's buffer property because a request may arrive over several
    // readyRead calls.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    const std::optional<QByteArray> head = httptest::requestHead(buffer);
    if (!head || socket->property("answered").toBool())
        return;
    const qsizetype headEnd = head->size();
    qsizetype length = 0;
    for (const QByteArray& line : head->split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.toLower().startsWith("content-length:"))
            length = trimmed.mid(15).trimmed().toLongLong();
    }
    // The four bytes after the head are taken as the blank line that ends it. For example, a
    // 200-byte head with Content-Length 42 needs 246 bytes before answering.
    if (buffer.size() < headEnd + 4 + length)
        return;
    // Set only now, so later data on an answered socket is ignored while a partial request keeps
    // waiting.
    socket->setProperty("answered", true);
    const auto [method, target] = httptest::methodAndTarget(*head);
    respond(socket, method, target, buffer.mid(headEnd + 4, length));
}

void ScriptedModelServer::respond(QTcpSocket* socket, const QByteArray& method,
                                  const QByteArray& path, const QByteArray& body) {
    using Ordered = nlohmann::ordered_json;
    // Parsed without exceptions: a malformed body is stored as a discarded JSON value rather than
    // failing the test.
    Ordered parsed =
        body.isEmpty() ? Ordered() : Ordered::parse(body.toStdString(), nullptr, false);
    m_received.append({QString::fromLatin1(method), QString::fromLatin1(path), parsed});
    // Any other path, and the chat path with a method other than POST, keeps this 404.
    Reply reply = error(404, QStringLiteral("no such path"));
    if (path == "/v1/models") {
        if (m_modelsReply) {
            reply = *m_modelsReply;
        } else {
            Json data = Json::array();
            for (const QString& model : m_models)
                data.push_back({{"id", model.toStdString()}, {"object", "model"}});
            reply = {200, jsonBytes(Json{{"object", "list"}, {"data", data}})};
        }
    } else if (path == "/v1/chat/completions" && method == "POST") {
        if (!m_chatReplies.empty()) {
            reply = std::move(m_chatReplies.front());
            m_chatReplies.pop_front();
        } else {
            reply = m_defaultReply.value_or(error(500, QStringLiteral("no scripted reply")));
        }
    }
    if (reply.hang) {
        // Stored as a QPointer, so a socket deleted meanwhile becomes null and answerHanging skips
        // it.
        m_hanging << socket;
        return;
    }
    if (reply.delay.count() == 0)
        return write(socket, reply);
    // The guard covers a socket that disconnects and is deleted before the delay ends; the reply
    // is captured by copy.
    QPointer<QTcpSocket> later(socket);
    QTimer::singleShot(reply.delay, this, [later, reply] {
        if (later)
            write(later, reply);
    });
}

void ScriptedModelServer::answerHanging(const Reply& reply) {
    // exchange empties the list first, so a later call does not write to the same sockets again.
    for (const QPointer<QTcpSocket>& socket : std::exchange(m_hanging, {}))
        if (socket)
            write(socket, reply);
}

void ScriptedModelServer::write(QTcpSocket* socket, const Reply& reply) {
    // Raw bytes replace the whole HTTP response; disconnectFromHost closes the connection once the
    // written data is sent.
    socket->write(reply.raw ? *reply.raw
                            : httptest::response(reply.status, "application/json", {}, reply.body));
    socket->disconnectFromHost();
}
