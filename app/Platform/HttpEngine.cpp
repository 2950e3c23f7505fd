/*
 * Runs every transfer on one thread through a libcurl multi handle. `add` queues jobs under a lock
 * and wakes the loop. Each turn of `run` starts the queued jobs with `begin`, drives all of them,
 * turns each finished one into a Response with `finish`, and releases the cancelled ones. It then
 * polls for up to a second or until woken. The callbacks `takeBody` and `progress` get the Job
 * pointer and apply the body limit and cancellation from inside the library. `release` frees a
 * job's handles and body.
 */
#include "Platform/HttpEngine.hpp"

#include <QMetaObject>

#include <algorithm>
#include <cmath>

namespace {

using Failure = HttpClient::Failure;

constexpr long kMostRedirects = 10;
// Caps how long a turn waits without a wake or socket activity, so stop, new jobs and cancel flags
// are rechecked at least this often.
constexpr auto kLongestPoll = std::chrono::milliseconds(1000);
// Without a deadline of its own, a connection attempt ends after this long.
constexpr auto kConnectTimeout = std::chrono::seconds(60);
// The most room a body of unknown length is given before its first byte.
constexpr qint64 kMostRoomUnasked = 64 * 1024 * 1024;

// The body as it unpacks, counted against its limit with what came packed; returning less than
// was given ends the transfer at once.
size_t takeBody(char* data, size_t, size_t size, void* user) {
    // `user` is the Job pointer that `begin` set as the write data.
    auto& job = *static_cast<HttpClient::Job*>(user);
    const HttpClient::Limit& limit = job.request.limit;
    // True only on the first chunk, before anything was appended.
    if (job.body.isEmpty()) {
        // The body is given its room once: growing by doubling copies it into a block twice its
        // size, so a body failing at its limit held half as much again. Room not written to is
        // only address space; a body of unknown length gets its limit's worth unless that is
        // beyond any limit the app sets, and gives back what it did not use when it ends.
        curl_off_t length = -1;
        curl_easy_getinfo(job.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        // With a limit of 1 MiB, a 2,000-byte Content-Length reserves 2,000 bytes, and a 5 MiB one
        // reserves just 1 MiB.
        if (length > 0)
            job.body.reserve(qsizetype(std::min<qint64>(length, limit.bytes)));
        else if (limit.bytes <= kMostRoomUnasked)
            job.body.reserve(qsizetype(limit.bytes));
    }
    curl_off_t came = 0;
    // `came` counts bytes as received, still packed, so a packed stream is held to the limit by
    // both counts.
    curl_easy_getinfo(job.easy, CURLINFO_SIZE_DOWNLOAD_T, &came);
    const qint64 room = limit.bytes - job.body.size();
    // Limit 100, body 90, chunk 10: room is 10 and 10 < 10 fails, so reaching the limit exactly
    // counts as over. With Cuts the 10 bytes are appended, the body ends at 100, and `cut` is set.
    if (qint64(size) < room && came < limit.bytes) {
        job.body.append(data, qsizetype(size));
        return size;
    }
    if (limit.over == HttpClient::Limit::Over::Cuts) {
        job.body.append(data, qsizetype(std::min<qint64>(qint64(size), room)));
        job.cut = true;
    } else {
        job.over = true;
    }
    // Returning 0 is less than `size`, so the library aborts with a write error; `finish` treats
    // it as success when `cut` is set.
    return 0;
}

// Also called while a transfer waits: a cancelled one ends from here.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero return aborts the transfer. It still reaches `finish`, but the cancelled transfer
    // has no callback left to answer.
    return static_cast<HttpClient::Job*>(user)->cancelled ? 1 : 0;
}

Failure failureOf(CURLcode result, const HttpClient::Job& job) {
    switch (result) {
        case CURLE_WRITE_ERROR:
        case CURLE_FILESIZE_EXCEEDED:
            // A write error without `over` did not come from the limit, so it is Other.
            // FILESIZE_EXCEEDED comes from the announced length checked in `begin`.
            return job.over || result == CURLE_FILESIZE_EXCEEDED ? Failure::TooLarge
                                                                 : Failure::Other;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return Failure::NotWeb;
        case CURLE_OPERATION_TIMEDOUT:
            return Failure::TimedOut;
        case CURLE_COULDNT_RESOLVE_HOST:
            return Failure::HostNotFound;
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
            return Failure::Unreachable;
        case CURLE_PEER_FAILED_VERIFICATION:
            return Failure::Untrusted;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
            return Failure::NotSecured;
        default:
            return Failure::Other;
    }
}

long seconds(std::chrono::milliseconds span) {
    // Rounds up to whole seconds, so 1,500 ms gives 2 and 1 ms gives 1; a positive span never
    // becomes 0.
    return long(std::ceil(double(span.count()) / 1000.0));
}

}  // namespace

HttpClient::Engine::Engine() : m_multi(curl_multi_init()) {
    // The thread starts after `m_multi` is created in the initializer list, since `run` uses it at
    // once.
    m_thread = std::thread([this] { run(); });
}

HttpClient::Engine::~Engine() {
    {
        const std::lock_guard guard(m_lock);
        // Set under `m_lock`, the same lock under which `run` checks it each turn.
        m_stopping = true;
    }
    wake();
    // Joined before cleanup, because the worker uses the multi handle until it returns.
    m_thread.join();
    curl_multi_cleanup(m_multi);
}

void HttpClient::Engine::add(std::shared_ptr<Job> job) {
    {
        const std::lock_guard guard(m_lock);
        m_incoming.push_back(std::move(job));
    }
    // Wakes the worker's poll so the job starts without waiting out kLongestPoll.
    wake();
}

void HttpClient::Engine::wake() {
    curl_multi_wakeup(m_multi);
}

void HttpClient::Engine::run() {
    for (;;) {
        std::vector<std::shared_ptr<Job>> fresh;
        {
            const std::lock_guard guard(m_lock);
            if (m_stopping)
                break;
            // Takes every queued job and leaves the queue empty, keeping the lock brief.
            fresh.swap(m_incoming);
        }
        for (const auto& job : fresh)
            if (!job->cancelled)
                begin(job);
        int active = 0;
        curl_multi_perform(m_multi, &active);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            const auto done =
                std::find_if(m_running.begin(), m_running.end(),
                             [&](const auto& job) { return job->easy == message->easy_handle; });
            if (done == m_running.end())
                continue;
            // The copy keeps the job alive after it is erased from `m_running`, for the whole of
            // `finish`.
            const std::shared_ptr<Job> job = *done;
            m_running.erase(done);
            finish(*job, message->data.result);
        }
        // Cancelled jobs still running are freed without an answer; those that finished this turn
        // are already out of the list.
        std::erase_if(m_running, [this](const std::shared_ptr<Job>& job) {
            if (!job->cancelled)
                return false;
            release(*job);
            return true;
        });
        curl_multi_poll(m_multi, nullptr, 0, int(kLongestPoll.count()), nullptr);
    }
    // On stop, jobs still running are freed and get no answer.
    for (const auto& job : m_running)
        release(*job);
    m_running.clear();
}

void HttpClient::Engine::begin(const std::shared_ptr<Job>& job) {
    CURL* easy = curl_easy_init();
    if (!easy) {
        // With no handle, `finish` takes its other branch: Other, with the library's out-of-memory
        // text.
        finish(*job, CURLE_OUT_OF_MEMORY);
        return;
    }
    job->easy = easy;
    const Request& request = job->request;
    job->url = request.url.toEncoded();
    curl_easy_setopt(easy, CURLOPT_URL, job->url.constData());
    // When the library writes a message here, `finish` prefers it to the generic text for the
    // code.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job->error);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    const bool follows = request.redirects == Request::Redirects::Follow;
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, follows ? 1L : 0L);
    // Only matters while following; with Refuse a redirect answer is returned as it is.
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMostRedirects);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, job->userAgent.constData());
    // Every encoding the library unpacks; what counts against the limit is what it unpacks to.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // Cookies for this transfer and its redirects, in memory only.
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Decided by the first host only; "*" turns off every proxy for this handle.
    if (isLoopback(request.url.host()))
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");

    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, takeBody);
    // The raw pointer stays valid while `m_running` holds the job, and `release` removes the
    // handle before the job can go.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, job.get());
    // Turns on the progress callback, which is how `progress` sees cancellation.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, job.get());
    // A body announced over a failing limit is not waited for.
    if (request.limit.over == Limit::Over::Fails)
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.limit.bytes - 1));

    if (request.timeout.count() > 0)
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(request.timeout.count()));
    if (request.idleTimeout.count() > 0) {
        // Less than 1 byte a second over the whole window ends the transfer as timed out.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, seconds(request.idleTimeout));
    }
    // The idle timeout also bounds connecting; without one, connecting may take up to 60 seconds.
    const auto connectTimeout = request.idleTimeout.count() > 0
                                    ? request.idleTimeout
                                    : std::chrono::milliseconds(kConnectTimeout);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(connectTimeout.count()));

    // An empty list leaves the library on the system's authorities alone.
    if (!job->authorities.isEmpty()) {
        for (const QSslCertificate& certificate : std::as_const(job->authorities))
            job->authorityPem += certificate.toPem();
        // NOCOPY makes the library read the job's buffer in place, so `authorityPem` must outlive
        // the handle, which it does as a member of the job.
        curl_blob blob{job->authorityPem.data(), size_t(job->authorityPem.size()),
                       CURL_BLOB_NOCOPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    }

    for (const auto& [name, value] : request.headers)
        job->headerList = curl_slist_append(job->headerList, (name + ": " + value).constData());
    if (request.post) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.post->size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.post->constData());
        // The body follows the head at once, with no wait for a server's go-ahead.
        job->headerList = curl_slist_append(job->headerList, "Expect:");
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, job->headerList);

    curl_multi_add_handle(m_multi, easy);
    m_running.push_back(job);
}

void HttpClient::Engine::finish(Job& job, CURLcode result) {
    Response response;
    if (job.easy) {
        long status = 0;
        curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = int(status);
        curl_off_t connectedAfter = 0;
        curl_easy_getinfo(job.easy, CURLINFO_CONNECT_TIME_T, &connectedAfter);
        // Counted as connected when a connect time was recorded or any status came back.
        response.connected = connectedAfter > 0 || status > 0;
        char* url = nullptr;
        curl_easy_getinfo(job.easy, CURLINFO_EFFECTIVE_URL, &url);
        // Falls back to the request's address when the library reports none.
        response.url = url ? QUrl::fromEncoded(url) : job.request.url;
        // A cut transfer ends as a write error but is delivered as a success with its truncated
        // body.
        if (result == CURLE_OK || (result == CURLE_WRITE_ERROR && job.cut)) {
            // Gives back the reserved room the body did not use.
            job.body.squeeze();
            response.body = std::move(job.body);
            // Headers of the last answer only (request index -1), in the order sent.
            for (curl_header* header = nullptr;
                 (header = curl_easy_nextheader(job.easy, CURLH_HEADER, -1, header));)
                response.headers.emplaceBack(header->name, header->value);
        } else {
            response.failure = failureOf(result, job);
            response.detail =
                QString::fromUtf8(job.error[0] ? job.error : curl_easy_strerror(result));
        }
    } else {
        response.failure = Failure::Other;
        response.detail = QString::fromUtf8(curl_easy_strerror(result));
    }
    // The handle is freed on this thread before the answer is posted; the body has already been
    // moved out.
    release(job);
    // Paired with the transfer's destructor: once it has cleared `receiver`, nothing is posted.
    const std::lock_guard guard(job.lock);
    if (HttpTransfer* receiver = job.receiver)
        QMetaObject::invokeMethod(
            receiver,
            [receiver, response = std::move(response)]() mutable {
                receiver->deliver(std::move(response));
            },
            Qt::QueuedConnection);
}

void HttpClient::Engine::release(Job& job) {
    if (job.easy) {
        curl_multi_remove_handle(m_multi, job.easy);
        curl_easy_cleanup(job.easy);
        job.easy = nullptr;
    }
    curl_slist_free_all(std::exchange(job.headerList, nullptr));
    // Drops the body and its reserved room, since the job itself may live on in its transfer.
    job.body = QByteArray();
}
