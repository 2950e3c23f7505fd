// Reads the version of a daemon build (`pivrad --version`, its last word) once, on a worker
// thread, under a time-out, so that the GUI thread never waits for a slow or stuck build. Until
// the answer is in, and when there is none (no build, a failed start, the time-out), the version
// is unknown.
//
// `bundled()` is the reader of the build the app carries: made and started on first use (the
// app's start-up calls `startBundled()` early; the host connections' standard services use it),
// and kept for the run, so the build is asked once per run, not once per host.
//
// Lives on the GUI thread; `finished` is emitted there, once, whether a version was found or not.
#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class DaemonVersionReader : public QObject {
    Q_OBJECT
  public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{10000};

    // `daemonPath` empty: nothing to read; the reader finishes without a version when started.
    explicit DaemonVersionReader(QString daemonPath,
                                 std::chrono::milliseconds timeout = kDefaultTimeout,
                                 QObject* parent = nullptr);
    ~DaemonVersionReader() override;

    // Begins the read; later calls do nothing. Never blocks.
    void start();
    bool isFinished() const { return m_finished; }
    // None while reading, and when the build gave no version.
    const std::optional<QString>& version() const { return m_version; }

    // The app's own build (the `pivrad` beside the app), started on first use.
    static std::shared_ptr<DaemonVersionReader> bundled();
    // The start-up's one call: begins reading the bundled version now.
    static void startBundled();

  signals:
    void finished();

  private:
    void deliver(std::optional<QString> version);

    QString m_daemonPath;
    std::chrono::milliseconds m_timeout;
    bool m_started = false;
    bool m_finished = false;
    std::optional<QString> m_version;
};
