// The JavaScriptCore side of the WebAssembly highlighter: one JavaScript context running
// tree-sitter's WebAssembly build and binding, the languages loaded into it (by id and version),
// and the captures of a highlight. A load that failed is final for that id and version; the
// context, once made, lives as long as the engine, and while it could not be made every new
// language tries again.
//
// Confined to the highlighter's thread: create, use and destroy it there only.
#pragma once

#include "Model/Syntax/InstalledLanguage.hpp"
#include "Model/Syntax/SyntaxPainter.hpp"

#include <QHash>

#include <JavaScriptCore/JavaScript.h>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

class WasmEngine {
  public:
    // `loadsStarted` counts the languages handed to the script (for tests); it must outlive the
    // engine.
    explicit WasmEngine(std::atomic<int>* loadsStarted);
    ~WasmEngine();
    WasmEngine(const WasmEngine&) = delete;
    WasmEngine& operator=(const WasmEngine&) = delete;

    // Calls `completion` exactly once, now or later on this thread, with whether the language is
    // usable. Requests for a language that is loading wait for that load, in order.
    void load(const InstalledLanguage& language, std::function<void(bool)> completion);

    // The captures of the highlights query over `text` for a loaded language; none when the
    // script fails or answers something else than {names, ranges}.
    std::optional<std::vector<SyntaxPainter::Capture>> captures(const QString& text,
                                                                const QString& key);

    // Called by the script's done function.
    void settle(const QString& key, bool ok);

  private:
    bool makeContext();
    JSValueRef bytes(const QByteArray& data);
    JSObjectRef global(const char* name) const;

    JSGlobalContextRef m_context = nullptr;
    JSClassRef m_doneClass = nullptr;
    QHash<QString, bool> m_loaded;
    QHash<QString, std::vector<std::function<void(bool)>>> m_waiting;
    std::atomic<int>* m_loadsStarted;
};
