// Attaches one terminal view to one daemon session and keeps it attached: it registers the
// session's output sink with the host, subscribes, feeds the snapshot and then the output that
// arrived meanwhile (oldest first), becomes ready, and sends the view's size. It attaches again
// whenever the host's connection generation changes (every successful connect), and lets go
// (`session.unsubscribe`) when it is destroyed.
//
// It also carries the view's traffic the other way: keystrokes and pastes as `session.write`,
// size changes as `session.resize` (once ready), the Clear command as `session.clear`, and it
// opens links (http, https, mailto only), puts the clipboard text programs send on the clipboard
// and rings the bell. Requests that only push state are sent without waiting and their errors
// ignored; without a connection nothing is sent. Keys and pastes are sent only while the host is
// connected: while its link is down (or still coming up) the view takes none and says so
// (`TerminalView::setInputNotice`), so nothing typed then runs later unseen.
//
// A snapshot is drawn at the session's size: when that is not the view's, the daemon takes the
// view's size first and the view subscribes again, so its rows are the session's.
//
// The snapshot and the output that waited for it are fed as a replay: the emulator's answers to
// queries in them are not sent again. A stale attach (cancelled by a newer one or by the end of
// the attachment) never feeds, never becomes ready and never reports.
//
// When the view's connection falls so far behind that the daemon drops output it has not taken
// (a slow link under a burst of output), the daemon sends the session's terminal afresh and goes
// on from there: the view starts again from that snapshot like a new attach, keeping what it
// showed in its scrollback above a faint "… output skipped …" line, so no line of two halves
// reads as output and the screen is the session's again; the line also shows over the rows until
// the user types (`TerminalView::restartAfterGap`).
//
// Owned by a `TerminalPane`; GUI thread.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

#include "Model/Hosts/HostConnection.hpp"
#include "Views/Terminal/PivraTerminalView.hpp"

class TerminalAttachment : public QObject {
    Q_OBJECT

  public:
    TerminalAttachment(HostConnection& host, QString sessionId, PivraTerminalView& view,
                       QObject* parent = nullptr);
    ~TerminalAttachment() override;

    // Attaches (again) for the host's current generation; `takeFocus` focuses the view once the
    // snapshot is in.
    void attach(bool takeFocus);
    // Whether the attach under way gives the view the focus when it is done.
    void setFocusOnAttach(bool on) { m_focusPending = on; }
    // One output chunk of the session (the sink registered with the host).
    void receive(const QByteArray& bytes);
    // The session's terminal afresh, after output this view never got (the host's snapshot sink).
    void receiveSnapshot(const QByteArray& screen);

    bool isReady() const { return m_ready; }
    std::optional<qint64> attachedGeneration() const { return m_attachedGeneration; }
    const QString& sessionId() const { return m_sessionId; }

  signals:
    // A message for the user (the attach or a transfer failed).
    void errorOccurred(const QString& message);
    // The snapshot and the waiting output are in.
    void ready();

  private:
    bool isLinkUp() const;
    // The view takes keys while the link is up, and says why not otherwise.
    void followLink();
    void sendBytes(const QByteArray& bytes);
    void sendSize(int cols, int rows);
    void sendClear();
    void subscribe(bool takeFocus);
    void finishAttach(quint64 token, const SubscribeResult& result);
    void resizeThenSubscribe(quint64 token);

    QPointer<HostConnection> m_host;
    QString m_sessionId;
    QPointer<PivraTerminalView> m_view;
    // What came before the attach's own snapshot was fed, in arrival order.
    struct Pending {
        QByteArray bytes;
        bool snapshot = false;
    };
    void feedPending(const Pending& pending);

    QList<Pending> m_pending;
    bool m_ready = false;
    bool m_detached = false;
    bool m_focusPending = false;
    // The attach under way has given the daemon the view's size (once per attach).
    bool m_resizedForAttach = false;
    quint64 m_attachToken = 0;
    std::optional<qint64> m_attachedGeneration;
};
