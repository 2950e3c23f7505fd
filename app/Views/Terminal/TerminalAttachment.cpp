#include "Views/Terminal/TerminalAttachment.hpp"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>

#include "Connection/DaemonCalls.hpp"

namespace {

bool isOpenableLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                             scheme == QLatin1String("mailto"));
}

}  // namespace

TerminalAttachment::TerminalAttachment(HostConnection& host, QString sessionId,
                                       PivraTerminalView& view, QObject* parent)
    : QObject(parent), m_host(&host), m_sessionId(std::move(sessionId)), m_view(&view) {
    connect(&view, &TerminalView::sendBytes, this, &TerminalAttachment::sendBytes);
    connect(&view, &TerminalView::terminalSizeChanged, this, &TerminalAttachment::sendSize);
    connect(&view, &TerminalView::clipboardWriteRequested, this, [](const QByteArray& bytes) {
        auto decoder = QStringDecoder(QStringDecoder::Utf8);
        const QString text = decoder.decode(bytes);
        if (!decoder.hasError())
            QApplication::clipboard()->setText(text);
    });
    connect(&view, &TerminalView::linkActivated, this, [](const QString& text) {
        const QUrl url(text, QUrl::StrictMode);
        if (isOpenableLink(url))
            QDesktopServices::openUrl(url);
    });
    connect(&view, &TerminalView::bellRang, this, [] { QApplication::beep(); });
    view.onClearScrollback = [self = QPointer<TerminalAttachment>(this)] {
        if (self)
            self->sendClear();
    };
    // Every successful connect gives a new generation: the view attaches to it.
    connect(&host, &HostConnection::generationChanged, this, [this] {
        if (m_host && m_attachedGeneration != m_host->generation())
            attach(false);
    });
    connect(&host, &HostConnection::stateChanged, this, &TerminalAttachment::followLink);
    followLink();
}

TerminalAttachment::~TerminalAttachment() {
    m_detached = true;
    ++m_attachToken;
    if (m_view)
        m_view->onClearScrollback = nullptr;
    if (m_host)
        m_host->unsubscribe(m_sessionId);
}

void TerminalAttachment::attach(bool takeFocus) {
    m_resizedForAttach = false;
    subscribe(takeFocus);
}

void TerminalAttachment::subscribe(bool takeFocus) {
    if (!m_host || m_detached)
        return;
    m_attachedGeneration = m_host->generation();
    // Focus asked for by an attach that a newer one replaced is still given.
    m_focusPending = m_focusPending || takeFocus;
    const quint64 token = ++m_attachToken;
    m_ready = false;
    m_pending.clear();
    QPointer<TerminalAttachment> self(this);
    m_host->subscribe(
        m_sessionId,
        [self](const QByteArray& bytes) {
            if (self)
                self->receive(bytes);
        },
        [self](const QByteArray& screen) {
            if (self)
                self->receiveSnapshot(screen);
        },
        nullptr,
        [self, token](LinkResult<SubscribeResult> result) {
            if (!self || self->m_detached || token != self->m_attachToken)
                return;
            if (!result) {
                emit self->errorOccurred(result.error().description());
                return;
            }
            self->finishAttach(token, result.value());
        });
}

void TerminalAttachment::finishAttach(quint64 token, const SubscribeResult& result) {
    if (!m_view || token != m_attachToken)
        return;
    if (!m_resizedForAttach &&
        (result.session.cols != m_view->columns() || result.session.rows != m_view->rows())) {
        resizeThenSubscribe(token);
        return;
    }
    auto decoded = Wire::decodeBase64(result.screen);
    const QByteArray snapshot = decoded ? decoded.value() : QByteArray();
    // A snapshot that starts with a full reset replays the session's output: the scrollback it
    // builds replaces ours, which holds the same lines. One that only redraws the screen (a
    // session without kept output) leaves our scrollback as the only record of older lines.
    if (snapshot.startsWith("\x1b"
                            "c"))
        m_view->resetTerminal();
    m_view->feed(snapshot, TerminalView::Feed::Replay);
    for (const Pending& pending : std::as_const(m_pending))
        feedPending(pending);
    m_pending.clear();
    m_ready = true;
    sendSize(m_view->columns(), m_view->rows());
    if (std::exchange(m_focusPending, false))
        m_view->setFocus(Qt::OtherFocusReason);
    emit ready();
}

// A snapshot drawn for another size than the view's does not fit it: rows the view has not got
// are drawn over its last one, while the daemon's screen, once it takes the view's size, keeps
// other rows than the view (the lower ones). So the daemon takes the view's size first and the
// view subscribes again. The first subscription's output must not reach the view then: its sink
// goes at once, and the new one comes only with the resize's reply, which the daemon sends after
// the last chunk of the first (it answers a connection's requests in order).
void TerminalAttachment::resizeThenSubscribe(quint64 token) {
    m_resizedForAttach = true;
    m_host->unsubscribe(m_sessionId);
    m_pending.clear();
    auto connection = m_host->requireConnection();
    if (!connection)
        return;
    const int cols = std::clamp(m_view->columns(), 1, 65535);
    const int rows = std::clamp(m_view->rows(), 1, 65535);
    callDaemon<Empty>(
        *connection.value(), QStringLiteral("session.resize"),
        ResizeParams{m_sessionId, static_cast<quint16>(cols), static_cast<quint16>(rows)}, this,
        [this, token](LinkResult<Empty>) {
            if (!m_detached && token == m_attachToken)
                subscribe(false);
        });
}

void TerminalAttachment::receive(const QByteArray& bytes) {
    if (!m_ready) {
        m_pending.append(Pending{bytes, false});
        return;
    }
    if (m_view)
        m_view->feed(bytes);
}

void TerminalAttachment::receiveSnapshot(const QByteArray& screen) {
    if (!m_ready) {
        m_pending.append(Pending{screen, true});
        return;
    }
    if (m_view)
        feedPending(Pending{screen, true});
}

void TerminalAttachment::feedPending(const Pending& pending) {
    if (!pending.snapshot) {
        m_view->feed(pending.bytes, TerminalView::Feed::Replay);
        return;
    }
    // Drawn on a fresh terminal as a new attach's snapshot is (also one that replays the session's
    // kept output from a reset), but what the view showed stays in its scrollback, above the line
    // that marks the output it never got.
    m_view->restartAfterGap(pending.bytes, tr("… output skipped …"));
}

bool TerminalAttachment::isLinkUp() const {
    return m_host && m_host->state() == HostConnection::State::Connected;
}

void TerminalAttachment::followLink() {
    // A link that is coming up already carries requests, but they wait unseen until it is up,
    // and are lost when it fails: keys are taken only once it is up.
    if (m_view)
        m_view->setInputNotice(isLinkUp() ? QString()
                                          : tr("Not connected. What you type now is not sent."));
}

void TerminalAttachment::sendBytes(const QByteArray& bytes) {
    if (!isLinkUp())
        return;
    auto connection = m_host->requireConnection();
    if (connection)
        (void)sendDaemon(*connection.value(), QStringLiteral("session.write"),
                         WriteParams{m_sessionId, Wire::encodeBase64(bytes)});
}

void TerminalAttachment::sendSize(int cols, int rows) {
    if (!m_ready || !m_host || cols <= 0 || rows <= 0)
        return;
    auto connection = m_host->requireConnection();
    if (connection)
        (void)sendDaemon(*connection.value(), QStringLiteral("session.resize"),
                         ResizeParams{m_sessionId, static_cast<quint16>(std::min(cols, 65535)),
                                      static_cast<quint16>(std::min(rows, 65535))});
}

void TerminalAttachment::sendClear() {
    if (!m_host)
        return;
    auto connection = m_host->requireConnection();
    if (connection)
        (void)sendDaemon(*connection.value(), QStringLiteral("session.clear"),
                         SessionRef{m_sessionId});
}
