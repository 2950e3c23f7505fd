#include "Connection/DaemonConnection.hpp"

#include "Connection/RequestLine.hpp"
#include "Connection/Wire.hpp"
#include "Platform/LogCategories.hpp"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/prctl.h>

namespace {

// Only the last 2000 bytes of the child's error output ever make a close reason.
constexpr qsizetype kStderrTail = 2000;

// The threads that make large request lines and read large reply lines: their own, so that tools
// run on the global pool never hold an upload or a diff back.
QThreadPool* linkPool() {
    static QThreadPool pool;
    static const bool sized = [] {
        pool.setMaxThreadCount(2);
        return true;
    }();
    Q_UNUSED(sized);
    return &pool;
}

// The untyped calls' reading: the reply line as received.
DaemonConnection::ReplyReader lineReader(DaemonConnection::ReplyHandler done) {
    return {[](const QByteArray& line, const nlohmann::json&) { return std::any(line); },
            [done = std::move(done)](LinkResult<std::any> answer) {
                if (!answer)
                    return done(answer.error());
                done(std::any_cast<QByteArray>(std::move(answer).value()));
            }};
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
    : m_process(new QProcess(this)),
      m_clock(tools.sleepClock()),
      m_wayInEnd(std::move(command.wayInEnd)) {
    m_process->setProgram(command.program);
    m_process->setArguments(command.arguments);
    m_process->setProcessEnvironment(tools.environment);
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    // The bridge serves this app alone: it ends with the app, also when the app ends while a
    // connection object is still held (a call in flight) or the bridge ignores its closed input.
    // Runs in the child between fork and exec; prctl is async-signal-safe.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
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
    m_terminated = true;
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
    if (m_closed || m_exitStatus)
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
    callLine(std::move(encode), encoding, receiver, lineReader(std::move(done)), timeoutSeconds);
}

void DaemonConnection::callLine(LineEncoder encode, Encoding encoding, QObject* receiver,
                                ReplyReader reader, std::optional<int> timeoutSeconds) {
    const quint64 id = m_nextId;
    auto& pending = m_pending[id];
    pending.reader = std::move(reader);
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
        QtConcurrent::run(linkPool(), [encode = std::move(encode), id] { return encode(id); }));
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
    while (!m_outgoing.empty() && m_outgoing.front().line && !m_closed && !m_exitStatus) {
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
    if (line.size() >= kOffThreadReply) {
        readOffThread(line);
        return;
    }
    LineRead read = readLine(line, [this](quint64 id) -> const ReadFunction* {
        const auto it = m_pending.find(id);
        return it == m_pending.end() ? nullptr : &it->second.reader.read;
    });
    if (m_incoming.empty())
        route(line, std::move(read));
    else
        m_incoming.push_back({line, std::move(read)});
}

void DaemonConnection::readOffThread(const QByteArray& line) {
    // The reply of a call made later cannot be on this line, so the calls waiting now are all
    // the worker needs to know.
    std::map<quint64, ReadFunction> readers;
    for (const auto& [id, pending] : m_pending)
        readers.emplace(id, pending.reader.read);
    m_incoming.push_back({line, std::nullopt});
    Incoming* incoming = &m_incoming.back();
    // A child of this connection: a connection that is gone drops the line.
    auto* watcher = new QFutureWatcher<LineRead>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, incoming] {
        watcher->deleteLater();
        incoming->read = watcher->future().takeResult();
        routeIncoming();
    });
    watcher->setFuture(QtConcurrent::run(linkPool(), [line, readers = std::move(readers)] {
        return readLine(line, [&readers](quint64 id) -> const ReadFunction* {
            const auto it = readers.find(id);
            return it == readers.end() ? nullptr : &it->second;
        });
    }));
}

void DaemonConnection::routeIncoming() {
    while (!m_incoming.empty() && m_incoming.front().read) {
        Incoming next = std::move(m_incoming.front());
        m_incoming.pop_front();
        route(next.line, std::move(*next.read));
    }
    if (m_incoming.empty() && m_exitStatus && !m_closed)
        close(*m_exitStatus);
}

DaemonConnection::LineRead DaemonConnection::readLine(
    const QByteArray& line, const std::function<const ReadFunction*(quint64)>& readerOf) {
    LineRead read;
    if (Wire::readOutputLine(line)) {
        read.valid = read.output = true;
        return read;
    }
    const auto json = nlohmann::json::parse(line.begin(), line.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return read;
    if (const auto it = json.find("id"); it != json.end() && !it->is_null()) {
        if (!it->is_number_unsigned())
            return read;
        read.id = it->get<quint64>();
    }
    if (const auto it = json.find("event"); it != json.end() && !it->is_null()) {
        if (!it->is_string())
            return read;
        read.event = QString::fromStdString(it->get<std::string>());
    }
    read.valid = true;
    if (!read.event && read.id) {
        if (const ReadFunction* reader = readerOf(*read.id); reader && *reader)
            read.answer = (*reader)(line, json);
    }
    return read;
}

void DaemonConnection::route(const QByteArray& line, LineRead read) {
    if (!read.valid)
        return;
    if (read.output) {
        if (onEvent)
            onEvent(QStringLiteral("session.output"), line);
        return;
    }
    if (read.event) {
        if (onEvent)
            onEvent(*read.event, line);
        return;
    }
    // No answer: a notification's reply, one that came after its call failed, or one with the id
    // of a call not yet made when the line was read.
    if (!read.id || !read.answer)
        return;
    auto node = m_pending.extract(*read.id);
    if (node.empty())
        return;
    resumeLater(std::move(node.mapped()), std::move(*read.answer));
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
    if (!m_wayInEnd.isEmpty()) {
        // The way in is over: what came before its end line (the login's words) explains nothing
        // of how the link ends. The two streams are read in no fixed order, so only a line on
        // this one can tell where the login stopped writing on it.
        const QByteArray end = m_wayInEnd + '\n';
        if (const qsizetype at = m_stderrTail.indexOf(end); at >= 0) {
            m_stderrTail.remove(0, at + end.size());
            m_wayInEnd.clear();
        }
    }
    if (m_stderrTail.size() > kStderrTail)
        m_stderrTail.remove(0, m_stderrTail.size() - kStderrTail);
}

void DaemonConnection::terminated(int status) {
    if (m_closed || m_exitStatus)
        return;
    // Whatever the child wrote before it ended is still in QProcess's buffers: a reply that made
    // it out is delivered, and the whole of the error output counts for the reason.
    receive(m_process->readAllStandardOutput());
    appendStderr(m_process->readAllStandardError());
    m_process->disconnect(this);
    m_exitStatus = status;
    // Lines still read on a worker thread are routed before the calls fail.
    if (m_incoming.empty())
        close(status);
}

void DaemonConnection::close(int status) {
    m_closed = true;
    m_outgoing.clear();

    std::optional<QString> reason = m_closeReason;
    if (!reason) {
        // A child that ended with status 0 did its work: the daemon closed the link. What it wrote
        // on its error output (over ssh, the server's login greeting) explains nothing then.
        const QString text = status == 0 ? QString() : QString::fromUtf8(m_stderrTail).trimmed();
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

void DaemonConnection::resumeLater(Pending waiting, LinkResult<std::any> answer) {
    if (!waiting.reader.deliver)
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
        [deliver = std::move(waiting.reader.deliver), answer = std::move(answer)]() mutable {
            deliver(std::move(answer));
        },
        Qt::QueuedConnection);
}
