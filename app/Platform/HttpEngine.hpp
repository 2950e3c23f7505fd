// The worker behind an HttpClient: one thread driving one libcurl multi handle, and the state of
// each transfer it runs. Only the client and its transfers use it.
//
// Threads: a job's request, user agent and authorities are written before it is queued and only
// read after; `cancelled` and `receiver` are shared (the latter under `lock`); everything else of a
// job, and the multi handle, belong to the worker thread.
#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/HttpClient.hpp"

struct HttpClient::Job {
    Request request;
    QByteArray userAgent;
    QList<QSslCertificate> authorities;  // besides the system's; none: the system's only

    std::atomic<bool> cancelled{false};
    std::mutex lock;
    HttpTransfer* receiver = nullptr;  // takes the answer; null once it is gone

    // The worker's.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    QByteArray url;
    QByteArray authorityPem;
    QByteArray body;
    bool over = false;  // went over a failing limit
    bool cut = false;   // reached a cutting limit: what it holds is the answer
    char error[CURL_ERROR_SIZE] = {};
};

struct HttpClient::Engine {
    Engine();
    ~Engine();  // drops what runs, unanswered, and waits for the worker to end

    void add(std::shared_ptr<Job> job);
    // Has the worker look at its jobs now (one was cancelled).
    void wake();

  private:
    void run();
    void begin(const std::shared_ptr<Job>& job);
    void finish(Job& job, CURLcode result);
    void release(Job& job);

    CURLM* m_multi;
    std::mutex m_lock;
    std::vector<std::shared_ptr<Job>> m_incoming;  // under m_lock
    bool m_stopping = false;                       // under m_lock
    std::vector<std::shared_ptr<Job>> m_running;   // the worker's
    std::thread m_thread;
};
