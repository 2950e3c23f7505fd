/*
 * Turns each request into a job shared between the caller's HttpTransfer and the shared worker.
 * `start` fills the Job with the request, the user agent and the TLS authorities, creates the
 * transfer that is the caller's handle, and then either queues the job on the engine or posts a
 * NotWeb answer. The transfer and the job point at each other through `receiver`, under the job's
 * lock, so the worker posts answers only to a transfer still alive. Cancelling sets the job's flag
 * and wakes the engine. The client keeps guarded pointers to its transfers so that its destructor
 * can cancel the live ones.
 */
#include "Platform/HttpClient.hpp"

#include <QHostAddress>
#include <QSslConfiguration>

#include <mutex>

#include "Platform/HttpEngine.hpp"

QByteArray HttpClient::Response::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

namespace {

// One worker for all the app's clients while any lives: one thread however many fetchers there
// are, and transfers to one server share its connections.
std::shared_ptr<HttpClient::Engine> sharedEngine() {
    static std::mutex lock;
    static std::weak_ptr<HttpClient::Engine> shared;
    const std::lock_guard guard(lock);
    // A weak pointer lets the engine, and its thread, end with the last client; a client created
    // after that gets a fresh engine.
    std::shared_ptr<HttpClient::Engine> engine = shared.lock();
    if (!engine) {
        engine = std::make_shared<HttpClient::Engine>();
        shared = engine;
    }
    return engine;
}

}  // namespace

HttpClient::HttpClient(QByteArray userAgent) : m_userAgent(std::move(userAgent)) {
    static std::once_flag initialized;
    // The library's global setup runs once per process, before any client makes handles, even when
    // clients are created on several threads.
    std::call_once(initialized, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_engine = sharedEngine();
}

HttpClient::~HttpClient() {
    // Transfers already delivered or cancelled have been deleted and read as null, so only those
    // still pending are cancelled.
    for (const QPointer<HttpTransfer>& transfer : std::as_const(m_started))
        if (transfer)
            transfer->cancel();
}

QByteArray HttpClient::defaultUserAgent() {
    return QByteArrayLiteral("Pivra/" PIVRA_APP_VERSION " (Linux)");
}

bool HttpClient::isWebAddress(const QUrl& url) {
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

bool HttpClient::isLoopback(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

HttpTransfer* HttpClient::start(Request request, QObject* context, Done done) {
    auto job = std::make_shared<Job>();
    // Checked before `request` is moved into the job.
    const bool web = isWebAddress(request.url);
    job->request = std::move(request);
    job->userAgent = m_userAgent;
    // What the app's TLS configuration adds to the system's authorities (the environment's, or a
    // test's own); empty when it adds none.
    job->authorities = QSslConfiguration::defaultConfiguration().caCertificates();
    auto* transfer = new HttpTransfer(context, job, m_engine, std::move(done));
    // Null entries are transfers already deleted; pruning them here keeps the list from growing
    // with every fetch.
    m_started.removeAll(nullptr);
    m_started.append(transfer);
    if (web) {
        m_engine->add(job);
    } else {
        Response refused;
        refused.failure = Failure::NotWeb;
        refused.url = job->request.url;
        // The answer is queued, so `done` never runs inside `start`; it is dropped if the transfer
        // is deleted before the queued call runs.
        QMetaObject::invokeMethod(
            transfer, [transfer, refused] { transfer->deliver(refused); }, Qt::QueuedConnection);
    }
    return transfer;
}

HttpTransfer::HttpTransfer(QObject* context, std::shared_ptr<HttpClient::Job> job,
                           std::weak_ptr<HttpClient::Engine> engine, HttpClient::Done done)
    : QObject(context),
      m_job(std::move(job)),
      m_engine(std::move(engine)),
      m_done(std::move(done)) {
    // The worker reads `receiver` under this same lock in `finish`, so it never sees a half-set
    // pointer.
    const std::lock_guard guard(m_job->lock);
    m_job->receiver = this;
}

HttpTransfer::~HttpTransfer() {
    {
        const std::lock_guard guard(m_job->lock);
        // Once this is cleared, `finish` posts nothing more; a call it already queued to this
        // object is dropped along with it by Qt.
        m_job->receiver = nullptr;
    }
    // The exchange wakes the engine only for a job not yet cancelled or answered; `deliver` sets
    // the flag, so a finished transfer wakes nothing.
    if (!m_job->cancelled.exchange(true))
        if (const auto engine = m_engine.lock())
            engine->wake();
}

void HttpTransfer::cancel() {
    // Cleared first, so an answer already queued finds no callback.
    m_done = nullptr;
    if (!m_job->cancelled.exchange(true))
        if (const auto engine = m_engine.lock())
            engine->wake();
    deleteLater();
}

void HttpTransfer::deliver(HttpClient::Response response) {
    // The exchange makes `done` run at most once. The deletion waits for the event loop, so `done`
    // may still call `cancel` on this object.
    HttpClient::Done done = std::exchange(m_done, nullptr);
    m_job->cancelled = true;  // ended: nothing to cancel
    deleteLater();
    if (done)
        done(std::move(response));
}
