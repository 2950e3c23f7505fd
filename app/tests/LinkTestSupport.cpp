/*
 * Provides test helpers. waitUntil turns the event loop until a condition holds or a deadline
 * passes. ManualClock keeps timed wake-ups in a map it shares with their handles, and fires them
 * only when advance moves its virtual time. TestDaemon runs the daemon binary with its home,
 * runtime, state, config and temp folders inside one temporary folder, and collects its logs. The
 * remaining helpers write executable scripts, freeze a process, and build connection tools for a
 * test daemon.
 */
#include "LinkTestSupport.hpp"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

#include <signal.h>

namespace linktest {

// The condition is checked before the deadline, so one that already holds returns true even with a
// zero limit. Each pass runs a nested event loop for at most 10 ms.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    QDeadlineTimer deadline(limit);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        // Wake at least every 10 ms to look again; events wake the loop earlier.
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

bool advanceUntil(ManualClock& clock, const std::function<bool()>& done,
                  std::chrono::milliseconds step, std::chrono::milliseconds limit) {
    // Advances the clock by `step` only after a check fails, then checks again. Wake-ups therefore
    // fire in steps of `step`, bounded by the real time given in `limit`.
    return waitUntil(
        [&] {
            if (done())
                return true;
            clock.advance(step);
            return done();
        },
        limit);
}

bool stopProcess(qint64 pid) {
    // Sends SIGSTOP, then waits until every thread's /proc stat line reports state 'T'. The signal
    // is not enough, because stopping is not immediate.
    if (::kill(static_cast<pid_t>(pid), SIGSTOP) != 0)
        return false;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    return waitUntil([&] {
        const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& thread : threads) {
            QFile stat(tasks + '/' + thread + QStringLiteral("/stat"));
            if (!stat.open(QIODevice::ReadOnly))
                return false;
            // "tid (name) S ...": the name may hold spaces and parentheses, the state follows the
            // last ") ".
            const QByteArray line = stat.readLine();
            const qsizetype end = line.lastIndexOf(") ");
            // For example, in "12 (a) b) T 1" the last ") " is the one before T, so a name holding
            // ") " still works.
            if (end < 0 || line.size() <= end + 2 || line[end + 2] != 'T')
                return false;
        }
        // A task folder with no threads, as after the process has gone, does not count as stopped.
        return !threads.isEmpty();
    });
}

namespace {

// Erases its entry from the clock's map when destroyed. The weak_ptr keeps a handle that outlives
// the clock from touching a freed map.
class ManualHandle final : public SleepHandle {
  public:
    ManualHandle(std::weak_ptr<ManualClock::Entries> entries, quint64 key)
        : m_entries(std::move(entries)), m_key(key) {}
    ~ManualHandle() override {
        if (auto entries = m_entries.lock())
            entries->erase(m_key);
    }

  private:
    std::weak_ptr<ManualClock::Entries> m_entries;
    quint64 m_key;
};

}  // namespace

std::unique_ptr<SleepHandle> ManualClock::sleep(std::chrono::milliseconds delay,
                                                std::function<void()> fire) {
    // Keys increase with each call, so wake-ups due at the same time fire in the order they were
    // armed.
    const quint64 key = m_nextKey++;
    (*m_entries)[key] = Entry{m_now + delay, delay, std::move(fire)};
    return std::make_unique<ManualHandle>(m_entries, key);
}

void ManualClock::advance(std::chrono::milliseconds by) {
    // Fires due entries one at a time, earliest first, up to `target`. The time is set to each
    // entry's due time before it fires. Entries armed by a wake-up within the target also fire in
    // this same call, and posted events are delivered after each one.
    const auto target = m_now + by;
    for (;;) {
        auto next = std::min_element(m_entries->begin(), m_entries->end(), [](auto& a, auto& b) {
            return a.second.due < b.second.due ||
                   (a.second.due == b.second.due && a.first < b.first);
        });
        if (next == m_entries->end() || next->second.due > target)
            break;
        m_now = next->second.due;
        auto fire = std::move(next->second.fire);
        // Spent: its handle removes it; a wake-up may drop its own handle while it runs.
        next->second.due = std::chrono::milliseconds::max();
        next->second.fire = nullptr;
        if (fire)
            fire();
        QCoreApplication::sendPostedEvents();
    }
    m_now = target;
    QCoreApplication::sendPostedEvents();
}

std::vector<std::chrono::milliseconds> ManualClock::armedDelays() const {
    // Lists the original delay, not the due time, of each entry that has not fired yet.
    std::vector<std::chrono::milliseconds> delays;
    for (const auto& [key, entry] : *m_entries)
        if (entry.fire)
            delays.push_back(entry.delay);
    return delays;
}

TestDaemon::TestDaemon() {
    // The run folder is made owner-only because it serves as XDG_RUNTIME_DIR, which the XDG base
    // directory rules require to be private.
    for (const char* sub : {"home", "run", "state", "config", "tmp", "sock"})
        QDir(m_dir.path()).mkpath(sub);
    QFile::setPermissions(m_dir.filePath("run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_process.setProcessEnvironment(environment());
    m_process.setProgram(QStringLiteral(PIVRAD_BIN));
    m_process.setArguments({"--socket", socketPath(), "serve"});
    // Standard output truncates daemon.log, and standard error appends to the same file.
    m_process.setStandardOutputFile(m_dir.filePath("daemon.log"));
    m_process.setStandardErrorFile(m_dir.filePath("daemon.log"), QIODevice::Append);
}

TestDaemon::~TestDaemon() {
    stop();
}

QString TestDaemon::socketPath() const {
    return m_dir.filePath("sock/pivrad.sock");
}

QProcessEnvironment TestDaemon::environment() const {
    // Starts from an empty environment rather than the test's own, so the daemon sees only these
    // folders and settings.
    QProcessEnvironment env;
    env.insert("HOME", m_dir.filePath("home"));
    env.insert("XDG_RUNTIME_DIR", m_dir.filePath("run"));
    env.insert("XDG_STATE_HOME", m_dir.filePath("state"));
    env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
    env.insert("TMPDIR", m_dir.filePath("tmp"));
    env.insert("PATH", "/usr/local/bin:/usr/bin:/bin");
    env.insert("SHELL", "/bin/sh");
    env.insert("LANG", "C.UTF-8");
    env.insert("PIVRA_SOCKET", socketPath());
    env.insert("PIVRA_LOG", "debug");
    return env;
}

bool TestDaemon::start() {
    m_process.start();
    if (!m_process.waitForStarted())
        return false;
    // Waits up to 10 s for the socket file to appear.
    return waitUntil([&] { return QFileInfo(socketPath()).exists(); }, 10s);
}

void TestDaemon::stop() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Asks the daemon to end, and kills it if it has not finished within 10 s.
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    m_process.waitForFinished();
}

QString TestDaemon::log() const {
    QString text;
    // The daemon's own output, then every log file a daemon or bridge wrote below the folder.
    QDirIterator it(m_dir.path(), {"daemon.log", "pivrad.log"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            text += "== " + file.fileName() + "\n" + QString::fromUtf8(file.readAll());
    }
    return text;
}

bool writeScript(const QString& path, const QString& body) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(body.toUtf8());
    file.close();
    // Sets mode 0755 so the file can run as a program.
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                               QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                               QFileDevice::ExeGroup | QFileDevice::ReadOther |
                               QFileDevice::ExeOther);
}

QString localBridgeDaemon() {
    return QStringLiteral(PIVRAD_BIN);
}

LinkTools toolsFor(const TestDaemon& daemon, SleepClock* clock) {
    LinkTools tools;
    tools.daemonPath = localBridgeDaemon();
    // Passes the test daemon's environment, including its socket path in PIVRA_SOCKET, to the
    // connection.
    tools.environment = daemon.environment();
    tools.clock = clock;
    return tools;
}

}  // namespace linktest
