#include "Connection/DaemonConnection.hpp"

#include "Connection/RequestLine.hpp"
#include "Connection/Wire.hpp"
#include "Platform/LogCategories.hpp"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <nlohmann/json.hpp>

namespace {

// Only the last 2000 bytes of the child's error output ever make a close reason.
constexpr qsizetype kStderrTail = 2000;

// The first reading of every line: an optional unsigned id and an optional event name. A line
// that is not a JSON object, or whose members have the wrong type, has no header.
struct Header {
    std::optional<quint64> id;
    std::optional<std::string> event;
};

// The threads that make large request lines: their own, so that tools run on the global pool never
// hold an upload back.
QThreadPool* encoderPool() {
    static QThreadPool pool;
    static const bool sized = [] {
        pool.setMaxThreadCount(2);
        return true;
    }();
    Q_UNUSED(sized);
    return &pool;
}

std::optional<Header> readHeader(const QByteArray& line) {
    const auto json = nlohmann::json::parse(line.begin(), line.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    Header header;
    if (const auto it = json.find("id"); it != json.end() && !it->is_null()) {
        if (!it->is_number_unsigned())
            return std::nullopt;
        header.id = it->get<quint64>();
    }
    if (const auto it = json.find("event"); it != json.end() && !it->is_null()) {
        if (!it->is_string())
            return std::nullopt;
        header.event = it->get<std::string>();
    }
    return header;
}

}  // namespace

LinkResult<std::shared_ptr<DaemonConnection>> DaemonConnection::create(const Transport& transport,
                                                                       const LinkTools& tools) {
    auto command = bridgeCommand(transport, tools);
    if (!command)
        return command.error();
    // The last owner's release defers the deletion to the event loop, so that a connection can be
    // dropped from inside its own signal handlers.
    std::shared_ptr<DaemonConnection> connection(
        new DaemonConnection(std::move(command).value(), tools),
        [](DaemonConnection* c) { c->deleteLater(); });
    return connection;
}

DaemonConnection::DaemonConnection(BridgeCommand command, const LinkTools& tools)
    : m_process(new QProcess(this)), m_clock(tools.sleepClock()) {
    m_process->setProgram(command.program);
    m_process->setArguments(command.arguments);
    m_process->setProcessEnvironment(tools.environment);
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
}

DaemonConnection::~DaemonConnection() {
    for (auto& [id, pending] : m_pending)
        resumeLater(std::move(pending), LinkError::closed());
    m_pending.clear();
    if (m_process->state() == QProcess::NotRunning)
        return;
    // QProcess would kill the child and wait for it on the GUI thread; end it politely instead
    // and let the process object go when the child has gone.
    m_process->disconnect(this);
    m_process->setParent(nullptr);
    QObject::connect(m_process, &QProcess::finished, m_process, &QObject::deleteLater);
    m_process->terminate();
}

LinkStatus DaemonConnection::start() {
    connect(m_process, &QProcess::readyReadStandardOutput, this,
            [this] { receive(m_process->readAllStandardOutput()); });
    connect(m_process, &QProcess::readyReadStandardError, this,
            [this] { appendStderr(m_process->readAllStandardError()); });
    connect(m_process, &QProcess::finished, this,
            [this](int exitCode, QProcess::ExitStatus) { terminated(exitCode); });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::WriteError)
            writeFailed();
    });
    m_process->start(QIODevice::ReadWrite);
    // Only the exec itself is awaited: it has happened or failed once this returns.
    if (!m_process->waitForStarted(-1)) {
        const QString text = m_process->errorString();
        m_process->disconnect(this);
        return LinkError::launch(text);
    }
    return Done{};
}

void DaemonConnection::terminate(std::optional<QString> reason) {
    if (m_closed)
        return;
    if (reason)
        m_closeReason = std::move(reason);
    if (m_process->state() != QProcess::NotRunning)
        m_process->terminate();
}

QString DaemonConnection::timeoutText(int seconds) {
    return QCoreApplication::translate("DaemonConnection",
                                       "The server didn't answer within %1 seconds.")
        .arg(seconds);
}

LinkStatus DaemonConnection::send(const QString& method, const nlohmann::json& params) {
    return sendLine([method, params](quint64 id) { return Wire::requestLine(id, method, params); },
                    Encoding::Now);
}

void DaemonConnection::call(const QString& method, const nlohmann::json& params, ReplyHandler done,
                            std::optional<int> timeoutSeconds) {
    callLine([method, params](quint64 id) { return Wire::requestLine(id, method, params); },
             Encoding::Now, std::move(done), timeoutSeconds);
}

LinkStatus DaemonConnection::sendLine(LineEncoder encode, Encoding encoding) {
    if (m_closed)
        return LinkError::closed();
    const quint64 id = m_nextId++;
    return queueLine(id, std::move(encode), encoding);
}

void DaemonConnection::call(const QString& method, const nlohmann::json& params, QObject* receiver,
                            ReplyHandler done, std::optional<int> timeoutSeconds) {
    callLine([method, params](quint64 id) { return Wire::requestLine(id, method, params); },
             Encoding::Now, receiver, std::move(done), timeoutSeconds);
}

void DaemonConnection::callLine(LineEncoder encode, Encoding encoding, ReplyHandler done,
                                std::optional<int> timeoutSeconds) {
    callLine(std::move(encode), encoding, nullptr, std::move(done), timeoutSeconds);
}

void DaemonConnection::callLine(LineEncoder encode, Encoding encoding, QObject* receiver,
                                ReplyHandler done, std::optional<int> timeoutSeconds) {
    const quint64 id = m_nextId;
    auto& pending = m_pending[id];
    pending.done = std::move(done);
    pending.hasReceiver = receiver != nullptr;
    pending.receiver = receiver;
    if (auto sent = sendLine(std::move(encode), encoding); !sent) {
        resumeLater(std::move(m_pending.extract(id).mapped()), sent.error());
        return;
    }
    if (!timeoutSeconds)
        return;
    const int seconds = *timeoutSeconds;
    std::weak_ptr<DaemonConnection> weak = weak_from_this();
    pending.watchdog = m_clock.sleep(std::chrono::seconds(seconds), [weak, seconds] {
        if (auto self = weak.lock())
            self->terminate(timeoutText(seconds));
    });
}

LinkStatus DaemonConnection::queueLine(quint64 id, LineEncoder encode, Encoding encoding) {
    if (encoding == Encoding::Now) {
        QByteArray line = encode(id);
        if (m_outgoing.empty())
            return writeLine(line);
        m_outgoing.push_back({id, std::move(line)});
        return Done{};
    }
    m_outgoing.push_back({id, std::nullopt});
    // A child of this connection: a connection that is gone drops the line.
    auto* watcher = new QFutureWatcher<QByteArray>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, id] {
        watcher->deleteLater();
        lineMade(id, watcher->result());
    });
    watcher->setFuture(
        QtConcurrent::run(encoderPool(), [encode = std::move(encode), id] { return encode(id); }));
    return Done{};
}

void DaemonConnection::lineMade(quint64 id, QByteArray line) {
    for (auto& outgoing : m_outgoing) {
        if (outgoing.id == id) {
            outgoing.line = std::move(line);
            break;
        }
    }
    flushOutgoing();
}

void DaemonConnection::flushOutgoing() {
    while (!m_outgoing.empty() && m_outgoing.front().line && !m_closed) {
        Outgoing next = std::move(m_outgoing.front());
        m_outgoing.pop_front();
        if (auto written = writeLine(*next.line); !written) {
            auto node = m_pending.extract(next.id);
            if (!node.empty())
                resumeLater(std::move(node.mapped()), written.error());
        }
    }
}

LinkStatus DaemonConnection::writeLine(const QByteArray& line) {
    // QProcess buffers the write, so a stalled pipe never blocks the GUI thread.
    if (m_process->write(line) != line.size())
        return LinkError::write(m_process->errorString());
    return Done{};
}

void DaemonConnection::receive(const QByteArray& chunk) {
    m_framer.append(chunk, [this](const QByteArray& line) { dispatch(line); });
}

void DaemonConnection::dispatch(const QByteArray& line) {
    if (onEvent && Wire::readOutputLine(line)) {
        onEvent(QStringLiteral("session.output"), line);
        return;
    }
    const auto header = readHeader(line);
    if (!header)
        return;
    if (header->event) {
        if (onEvent)
            onEvent(QString::fromStdString(*header->event), line);
        return;
    }
    if (!header->id)
        return;
    auto node = m_pending.extract(*header->id);
    if (node.empty())
        return;  // a notification's reply, or one that came after its call failed
    resumeLater(std::move(node.mapped()), line);
}

void DaemonConnection::writeFailed() {
    // The bridge no longer reads its input, so no request can reach the daemon any more: the
    // connection ends, and unless the bridge says why itself, this is the reason its calls get.
    if (m_closed || m_writeFailed)
        return;
    qCInfo(lcConnection) << "writing to the bridge failed:" << m_process->errorString();
    m_writeFailed = true;
    if (m_process->state() != QProcess::NotRunning)
        m_process->terminate();
}

void DaemonConnection::appendStderr(const QByteArray& bytes) {
    m_stderrTail.append(bytes);
    if (m_stderrTail.size() > kStderrTail)
        m_stderrTail.remove(0, m_stderrTail.size() - kStderrTail);
}

void DaemonConnection::terminated(int status) {
    if (m_closed)
        return;
    // Whatever the child wrote before it ended is still in QProcess's buffers: a reply that made
    // it out is delivered, and the whole of the error output counts for the reason.
    receive(m_process->readAllStandardOutput());
    appendStderr(m_process->readAllStandardError());
    m_closed = true;
    m_process->disconnect(this);
    m_outgoing.clear();

    std::optional<QString> reason = m_closeReason;
    if (!reason) {
        const QString text = QString::fromUtf8(m_stderrTail).trimmed();
        if (!text.isEmpty())
            reason = text;
        else if (m_writeFailed)
            reason = QCoreApplication::translate(
                "DaemonConnection", "Couldn't send the request: the bridge stopped reading it.");
        else if (status != 0)
            reason = QCoreApplication::translate("DaemonConnection", "exited with status %1")
                         .arg(status);
    }
    qCDebug(lcConnection) << "bridge closed, status" << status << "reason" << reason.value_or("");

    auto pending = std::move(m_pending);
    m_pending.clear();
    for (auto& [id, waiting] : pending)
        resumeLater(std::move(waiting), LinkError::closed(reason));
    // The failed calls run later from the event loop, so the owner hears of the close first.
    if (onClose)
        onClose(reason);
}

void DaemonConnection::resumeLater(Pending waiting, Reply reply) {
    if (!waiting.done)
        return;
    // Its watchdog ends here: a call that has its answer is guarded no longer.
    waiting.watchdog.reset();
    if (waiting.hasReceiver && !waiting.receiver)
        return;
    // With the receiver as the context, a receiver destroyed before the event loop gets here
    // takes the posted call with it.
    QObject* context = waiting.hasReceiver ? waiting.receiver.data() : QCoreApplication::instance();
    QMetaObject::invokeMethod(
        context,
        [done = std::move(waiting.done), reply = std::move(reply)]() mutable {
            done(std::move(reply));
        },
        Qt::QueuedConnection);
}
