/*
 * Helpers for keyboard tests: compiled xkb keymaps and Keyboard objects cached per layout names,
 * synthetic key events that carry a native keycode and state, and a virtual X server on a free
 * display whose layout can be set. The caches are function-local statics that are never cleared,
 * so returned references stay valid for the run. XvfbServer::start must succeed before setLayout,
 * which uses the display number that start read.
 */
#include "KeyTestSupport.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <QDeadlineTimer>

#include <map>
#include <memory>
#include <string>

namespace keytest {

const XkbKeymap& layout(const char* names) {
    static std::map<std::string, XkbKeymap> layouts;
    auto it = layouts.find(names);
    if (it == layouts.end()) {
        // If compiling fails, the test fails and the default keymap stands in. It is cached under
        // the requested names, so the failure is reported only once.
        Result<XkbKeymap> compiled = XkbKeymap::fromNames({.layout = names});
        if (!compiled.ok()) {
            ADD_FAILURE() << compiled.error().fullText().toStdString();
            compiled = XkbKeymap::fromNames({});
        }
        it = layouts.emplace(names, std::move(compiled).value()).first;
    }
    return it->second;
}

Keyboard& keyboard(const char* names) {
    static std::map<std::string, std::unique_ptr<Keyboard>> keyboards;
    // operator[] makes an empty slot on the first request. A failed compile still gives a
    // Keyboard, built without a keymap.
    auto& slot = keyboards[names];
    if (!slot) {
        Result<XkbKeymap> compiled = XkbKeymap::fromNames({.layout = names});
        EXPECT_TRUE(compiled.ok()) << names;
        slot = std::make_unique<Keyboard>(compiled.ok() ? std::optional(std::move(compiled).value())
                                                        : std::nullopt);
    }
    return *slot;
}

QKeyEvent keyPress(int qtKey, Qt::KeyboardModifiers modifiers, std::uint32_t keycode,
                   std::uint32_t state, std::uint32_t keysym) {
    // The keycode goes in as the native scan code, the keysym as the native virtual key and the
    // state as the native modifiers; a release always has state 0.
    return QKeyEvent(QEvent::KeyPress, qtKey, modifiers, keycode, keysym, state);
}

QKeyEvent keyRelease(int qtKey, Qt::KeyboardModifiers modifiers, std::uint32_t keycode,
                     std::uint32_t keysym) {
    return QKeyEvent(QEvent::KeyRelease, qtKey, modifiers, keycode, keysym, 0);
}

XvfbServer::~XvfbServer() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        // Asks Xvfb to stop and waits up to 10 seconds before killing it.
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
}

bool XvfbServer::start() {
    // Xvfb picks a free display and writes its number to the descriptor of -displayfd, which
    // the child inherits; the reading end stays ours.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        m_failure = QStringLiteral("pipe failed");
        return false;
    }
    // pipe2 sets close-on-exec on both ends; clearing it on the writing end lets only that end
    // reach Xvfb.
    fcntl(fds[1], F_SETFD, 0);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QString::number(fds[1]),
                     QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                     QStringLiteral("0"), QStringLiteral("320x240x24")});
    // Closing our copy of the writing end means a read sees end of file if Xvfb exits without
    // writing.
    close(fds[1]);
    if (!m_process.waitForStarted(30000)) {
        close(fds[0]);
        m_failure = QStringLiteral("Xvfb did not start: ") + m_process.errorString();
        return false;
    }
    QByteArray number;
    QDeadlineTimer deadline(30000);
    // Reads until a newline, with one 30-second deadline for the whole read. The loop stops on
    // timeout, error or end of file.
    while (!number.endsWith('\n') && !deadline.hasExpired()) {
        pollfd poller{fds[0], POLLIN, 0};
        if (poll(&poller, 1, int(deadline.remainingTime())) <= 0) {
            break;
        }
        char buffer[16];
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        number.append(buffer, got);
    }
    close(fds[0]);
    if (!number.endsWith('\n')) {
        m_failure = QStringLiteral("Xvfb named no display");
        return false;
    }
    m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    return true;
}

bool XvfbServer::setLayout(const QString& layouts) {
    QProcess setxkbmap;
    setxkbmap.setProcessChannelMode(QProcess::ForwardedChannels);
    setxkbmap.start(QStringLiteral("setxkbmap"),
                    {QStringLiteral("-display"), m_display, QStringLiteral("-layout"), layouts});
    // Success needs a normal exit with code 0 within 30 seconds.
    return setxkbmap.waitForFinished(30000) && setxkbmap.exitStatus() == QProcess::NormalExit &&
           setxkbmap.exitCode() == 0;
}

}  // namespace keytest
