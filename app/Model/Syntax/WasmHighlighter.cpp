/*
 * Runs one worker thread that owns the engine as a local, so the engine is built, used and
 * destroyed there, and feeds it closures from a mutex-guarded deque, pushing requests ahead to its
 * front. `spans` wraps each request in a shared promise: the queued closure asks the engine to
 * load the language, and the load's completion computes the captures, paints them and finishes the
 * promise. Closures reach the engine through a thread-local pointer that is set only on the
 * worker.
 */
#include "Model/Syntax/WasmHighlighter.hpp"

#include "Model/Syntax/WasmEngine.hpp"

#include <QPromise>

#include <glib.h>
#include <pthread.h>

#include <memory>

namespace {

// The engine of the running highlighter thread; only touched on that thread.
thread_local WasmEngine* currentEngine = nullptr;

}  // namespace

WasmHighlighter::WasmHighlighter() : m_thread([this] { run(); }) {}

WasmHighlighter::~WasmHighlighter() {
    {
        const std::lock_guard lock(m_mutex);
        // Set under the lock so the worker cannot miss it between checking its predicate and
        // starting to wait.
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

WasmHighlighter& WasmHighlighter::shared() {
    static auto* const highlighter = new WasmHighlighter();
    return *highlighter;
}

void WasmHighlighter::post(std::function<void()> work, bool ahead) {
    {
        const std::lock_guard lock(m_mutex);
        if (ahead)
            m_queue.push_front(std::move(work));
        else
            m_queue.push_back(std::move(work));
    }
    m_wake.notify_one();
}

void WasmHighlighter::run() {
    pthread_setname_np(pthread_self(), "pivra.syntax");
    // JavaScriptCore attaches its timers to the thread's default GLib context; this one is never
    // iterated, so they stay off every other thread's loop.
    GMainContext* quiet = g_main_context_new();
    g_main_context_push_thread_default(quiet);
    {
        WasmEngine engine(&m_loadsStarted);
        currentEngine = &engine;
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
                // Stopping alone does not end the loop: queued work still runs, and the loop
                // breaks only once stopping is set and the queue is empty.
                if (m_queue.empty()) {
                    break;
                }
                work = std::move(m_queue.front());
                m_queue.pop_front();
            }
            work();
        }
        currentEngine = nullptr;
    }
    g_main_context_pop_thread_default(quiet);
    g_main_context_unref(quiet);
}

QFuture<SyntaxLines> WasmHighlighter::spans(const QStringList& lines,
                                            const InstalledLanguage& language, bool ahead) {
    if (lines.isEmpty()) {
        return QtFuture::makeReadyFuture(SyntaxLines());
    }
    // Shared because the completion may run after the closure has returned, once another load of
    // the same language settles.
    auto promise = std::make_shared<QPromise<SyntaxLines>>();
    QFuture<SyntaxLines> future = promise->future();
    promise->start();
    post(
        [promise, lines, language] {
            WasmEngine* engine = currentEngine;
            engine->load(language, [engine, promise, lines, key = language.key()](bool ok) {
                SyntaxLines result;
                if (ok) {
                    if (auto captures = engine->captures(lines.join(u'\n'), key)) {
                        result = SyntaxPainter::spans(lines, *captures);
                    }
                }
                // A failed load and failed captures both leave the result empty; resizing then
                // gives one empty list per line, e.g. three empty lists for three lines.
                if (result.empty()) {
                    result.resize(static_cast<size_t>(lines.size()));
                }
                promise->addResult(std::move(result));
                promise->finish();
            });
        },
        ahead);
    return future;
}
