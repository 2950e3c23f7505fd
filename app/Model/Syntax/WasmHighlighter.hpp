// Colours files with grammars the user downloaded: tree-sitter grammars compiled to WebAssembly,
// run in JavaScriptCore with tree-sitter's WebAssembly build (the resources web-tree-sitter.cjs and
// web-tree-sitter.wasm). The engine lives on a thread of its own that takes requests one at a time
// in the order they were made (a request ahead before those waiting); a request for a language
// still loading waits for that load without blocking the thread. Captures are painted by the same
// rules as the linked grammars'.
//
// The thread runs no GLib main loop: JavaScriptCore settles the binding's promises when each call
// from the app returns, and its own timers (garbage collection on a timer, which needs the app's
// main run loop this engine does not have) attach to a context of the thread that is never run;
// collections still happen as memory is allocated.
//
// `spans` may be called from any thread. The app uses the one `shared()` highlighter, made on
// first use and never released; tests and benchmarks may make their own.
#pragma once

#include "Model/Syntax/InstalledLanguage.hpp"
#include "Model/Syntax/SyntaxPainter.hpp"

#include <QFuture>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class WasmHighlighter {
  public:
    WasmHighlighter();
    // Finishes the requests queued so far, releases the engine on its thread and joins it.
    ~WasmHighlighter();
    WasmHighlighter(const WasmHighlighter&) = delete;
    WasmHighlighter& operator=(const WasmHighlighter&) = delete;

    static WasmHighlighter& shared();

    // One list of spans per line; no lines give an empty result at once. Never fails: a language
    // that does not load (or failed before, for this id and version) gives one empty list per line.
    // A request `ahead` is taken before the requests waiting (not before the one running), as the
    // rows on screen are taken before whole files.
    QFuture<SyntaxLines> spans(const QStringList& lines, const InstalledLanguage& language,
                               bool ahead = false);

    // How many languages were handed to the script to load so far.
    int loadsStarted() const { return m_loadsStarted.load(); }

  private:
    void post(std::function<void()> work, bool ahead);
    void run();

    std::mutex m_mutex;  // guards m_queue and m_stopping
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    bool m_stopping = false;
    std::atomic<int> m_loadsStarted{0};
    std::thread m_thread;  // last: starts once everything above exists
};
