// The app's end of one byte stream to one daemon: a bridge child process (the app folder's
// `pivrad bridge`, or ssh running it on a server) and the wire protocol over its standard input
// and output.
//
// The connection writes request lines (`call` waits for the reply, `send` does not), cuts the
// child's output into lines, hands pushed events to `onEvent` and each reply to the call that
// waits for it, and drops replies nobody waits for. When the child ends it closes for good: it
// works out one close reason, calls `onClose` and fails every waiting call with it. A bridge that
// stops reading its input is ended, so that a failed write reaches the waiting calls as the close
// reason (unless the bridge's own error output says more). A connection is never restarted; its
// owner makes a new one for every attempt.
//
// GUI thread only: QProcess delivers output, error output and the end of the child through the
// event loop, in the order read. The lines of large requests are made on a worker thread (see
// `Encoding`); every line still leaves in the order of its id. Lines read of at least
// `kOffThreadReply` bytes are parsed on a worker thread, and a reply among them is read there by
// its call's `ReplyReader`; lines are still routed in the order read (later ones wait), and a child
// that ends meanwhile closes the connection only once they are routed. Handlers of calls always
// run from the event loop, never from inside `call`, the routing of a line or the close, and after
// `onClose` for a closing connection.
//
// Ownership: made by `create` as a shared pointer whose last release deletes the object later
// from the event loop, so an owner may drop it from inside `onClose`. A connection released while
// its child runs ends the child and fails its waiting calls with "Connection closed.".
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QProcess>

#include <any>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "Connection/LineFramer.hpp"
#include "Connection/LinkError.hpp"
#include "Connection/LinkTools.hpp"

// The answer of a typed request (DaemonCalls.hpp): the decoded result record, or why none came.
template <class R>
using DaemonReply = std::function<void(LinkResult<R>)>;

class DaemonConnection : public QObject, public std::enable_shared_from_this<DaemonConnection> {
    Q_OBJECT
  public:
    // The reply line as received (without its newline), or why none came.
    using Reply = LinkResult<QByteArray>;
    using ReplyHandler = std::function<void(Reply)>;
    // Makes the whole line of one request, its newline included, for the id it is given. Runs on
    // the GUI thread or a worker thread (see `Encoding`), so it may touch only what it holds.
    using LineEncoder = std::function<QByteArray(quint64 id)>;
    // Where a line is made: at once, on the GUI thread (small requests), or on a worker thread
    // (large ones, so that the window keeps turning while megabytes are encoded). Lines leave in
    // the order of their ids either way: a line made at once waits behind one still being made.
    enum class Encoding { Now, OffThread };

    // Lines read from the child of at least this many bytes (a diff of thousands of files) are
    // parsed, and read by their call, off the GUI thread.
    static constexpr qsizetype kOffThreadReply = 256 * 1024;

    // What a call does with its reply. `read` makes the caller's answer from the reply line and
    // its parsed value; for a large line it runs on a worker thread, so it may touch only what
    // it is given. `deliver` hands that answer, or the call's failure, to the caller from the
    // event loop.
    struct ReplyReader {
        std::function<std::any(const QByteArray& line, const nlohmann::json& value)> read;
        std::function<void(LinkResult<std::any> answer)> deliver;
    };

    // Describes the child for the transport without starting it. Fails with the missing-daemon
    // error for a local transport without a daemon executable, and with the bad-alias error for
    // an SSH alias that ssh would read as an option.
    static LinkResult<std::shared_ptr<DaemonConnection>> create(const Transport& transport,
                                                                const LinkTools& tools);
    ~DaemonConnection() override;

    // Set by the owner before `start()`. `onEvent` gets the event name and the whole line;
    // `onClose` is called once, with the close reason, when the child has ended: a reason given
    // to `terminate`, else the child's error output after the way in (`BridgeCommand::wayInEnd`),
    // else its exit status; none for a child that ended with status 0, whatever it wrote.
    std::function<void(const QString& name, const QByteArray& line)> onEvent;
    std::function<void(const std::optional<QString>& reason)> onClose;

    // Launches the child; a launch failure comes back as the platform's text and leaves the
    // connection unstarted (it never closes then). Called once.
    LinkStatus start();

    // Ends the child at the owner's request. Does nothing once closed. A reason given here becomes
    // the close reason, winning over everything the child says; the child gets SIGTERM.
    void terminate(std::optional<QString> reason = std::nullopt);

    // Writes one request line with the next id and waits for its reply. With a time-out, the whole
    // connection ends when no reply came in time: every waiting call fails with "The server didn't
    // answer within N seconds.". On a closed connection `done` gets "Connection closed.".
    void call(const QString& method, const nlohmann::json& params, ReplyHandler done,
              std::optional<int> timeoutSeconds = std::nullopt);

    // Writes one request line without waiting; the daemon's reply is dropped when it comes.
    LinkStatus send(const QString& method, const nlohmann::json& params);

    // The same with a line that `encode` makes (DaemonCalls.hpp's typed requests). A line made
    // off the GUI thread is written when it is ready; a failure to write it fails its call, and
    // `sendLine` has reported success by then.
    void callLine(LineEncoder encode, Encoding encoding, ReplyHandler done,
                  std::optional<int> timeoutSeconds = std::nullopt);
    LinkStatus sendLine(LineEncoder encode, Encoding encoding);

    // The same for a call made on behalf of `receiver` (a GUI-thread object): once the receiver
    // is destroyed its reply, or its failure, is dropped and `done` never runs. A null receiver
    // is none.
    void call(const QString& method, const nlohmann::json& params, QObject* receiver,
              ReplyHandler done, std::optional<int> timeoutSeconds = std::nullopt);
    void callLine(LineEncoder encode, Encoding encoding, QObject* receiver, ReplyHandler done,
                  std::optional<int> timeoutSeconds = std::nullopt);
    // The same with the reply read by `reader` (DaemonCalls.hpp's typed requests).
    void callLine(LineEncoder encode, Encoding encoding, QObject* receiver, ReplyReader reader,
                  std::optional<int> timeoutSeconds = std::nullopt);

    bool isClosed() const { return m_closed; }
    // Whether the owner ended the child (`terminate`, also through a call's time-out) rather than
    // the child ending by itself.
    bool wasTerminated() const { return m_terminated; }
    // The id the next request line will carry.
    quint64 nextId() const { return m_nextId; }
    // The bridge child's process id while it runs; 0 otherwise.
    qint64 processId() const { return m_process ? m_process->processId() : 0; }

    // The close text of a time-out of `seconds`.
    static QString timeoutText(int seconds);

  private:
    struct Pending {
        ReplyReader reader;
        std::unique_ptr<SleepHandle> watchdog;
        bool hasReceiver = false;
        QPointer<QObject> receiver;
    };
    // A request line waiting to be written; none while a worker still makes it.
    struct Outgoing {
        quint64 id;
        std::optional<QByteArray> line;
    };
    using ReadFunction = decltype(ReplyReader::read);
    // What a line read from the child is: a session's output, another event, a reply, or nothing
    // to route (`read` is false for a line that is no JSON object or has members of the wrong
    // type). A reply whose call was known when the line was read carries its call's answer.
    struct LineRead {
        bool valid = false;
        bool output = false;
        std::optional<quint64> id;
        std::optional<QString> event;
        std::optional<std::any> answer;
    };
    // A line read from the child, waiting for its turn to be routed; no reading while a worker
    // still parses it.
    struct Incoming {
        QByteArray line;
        std::optional<LineRead> read;
    };

    DaemonConnection(BridgeCommand command, const LinkTools& tools);
    void receive(const QByteArray& chunk);
    void dispatch(const QByteArray& line);
    void readOffThread(const QByteArray& line);
    void routeIncoming();
    void route(const QByteArray& line, LineRead read);
    // Parses `line` and reads a reply with the reader that `readerOf` finds for its id; any thread.
    static LineRead readLine(const QByteArray& line,
                             const std::function<const ReadFunction*(quint64 id)>& readerOf);
    void terminated(int status);
    void close(int status);
    void appendStderr(const QByteArray& bytes);
    void writeFailed();
    LinkStatus queueLine(quint64 id, LineEncoder encode, Encoding encoding);
    void lineMade(quint64 id, QByteArray line);
    LinkStatus writeLine(const QByteArray& line);
    void flushOutgoing();
    // Runs `done` with `reply` from the event loop, unless its receiver is gone by then.
    static void resumeLater(Pending waiting, LinkResult<std::any> answer);

    QProcess* m_process;  // child of this object until the destructor hands a live child off
    SleepClock& m_clock;
    LineFramer m_framer;
    QByteArray m_stderrTail;
    QByteArray m_wayInEnd;  // BridgeCommand's; empty once it was seen
    quint64 m_nextId = 1;
    std::map<quint64, Pending> m_pending;
    std::deque<Outgoing> m_outgoing;
    std::deque<Incoming> m_incoming;
    std::optional<int> m_exitStatus;  // the child has ended; the close waits for `m_incoming`
    bool m_closed = false;
    bool m_writeFailed = false;  // the bridge stopped reading; it is being ended
    bool m_terminated = false;
    std::optional<QString> m_closeReason;
};
