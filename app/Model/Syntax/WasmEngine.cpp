/*
 * Runs tree-sitter grammars compiled to WebAssembly inside one JavaScriptCore global context,
 * which is created on the first load. load reads a language's grammar and highlights files and
 * passes them to the script's pivraLoad together with a native done function. That function, or
 * any failure before it, calls settle, which caches the result per language key and runs each
 * completion queued for that key. captures calls pivraHighlight on a text and turns the names and
 * ranges it returns into painter captures. Both the cache and the queue are keyed by the
 * language's key().
 */
#include "Model/Syntax/WasmEngine.hpp"

#include "Model/Syntax/AppResource.hpp"
#include "Model/Syntax/SyntaxLog.hpp"
#include "Model/Syntax/WasmScripts.hpp"

#include <QFile>
#include <QStringDecoder>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// An owned JavaScript string.
class JsString {
  public:
    // Owns one JSStringRef and releases it on destruction; copying is deleted so that it is
    // released only once.
    explicit JsString(const char* utf8) : m_string(JSStringCreateWithUTF8CString(utf8)) {}
    // Passes the QString's UTF-16 units directly, so no UTF-8 round trip takes place.
    explicit JsString(const QString& text)
        : m_string(JSStringCreateWithCharacters(reinterpret_cast<const JSChar*>(text.utf16()),
                                                static_cast<size_t>(text.size()))) {}
    ~JsString() { JSStringRelease(m_string); }
    JsString(const JsString&) = delete;
    JsString& operator=(const JsString&) = delete;
    JSStringRef get() const { return m_string; }

  private:
    JSStringRef m_string;
};

QString toQString(JSContextRef context, JSValueRef value) {
    // Gives an empty QString when the value cannot be converted; the characters are copied before
    // the JS string is released.
    JSStringRef string = JSValueToStringCopy(context, value, nullptr);
    if (string == nullptr) {
        return {};
    }
    QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(JSStringGetCharactersPtr(string)),
                           static_cast<qsizetype>(JSStringGetLength(string)));
    JSStringRelease(string);
    return text;
}

std::optional<QByteArray> readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

std::optional<QString> readUtf8(const QString& path) {
    const auto bytes = readFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(*bytes);
    // Invalid UTF-8 makes the highlights unreadable, which fails the load instead of passing
    // damaged text on.
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

// What the script's done function carries: the engine and the language key it settles.
struct DoneData {
    WasmEngine* engine;
    QString key;
};

JSValueRef callDone(JSContextRef context, JSObjectRef function, JSObjectRef, size_t count,
                    const JSValueRef arguments[], JSValueRef*) {
    // The private data is the DoneData attached when pivraLoad was called; a missing or falsy
    // first argument settles the load as failed.
    auto* data = static_cast<DoneData*>(JSObjectGetPrivate(function));
    if (data != nullptr) {
        data->engine->settle(data->key, count > 0 && JSValueToBoolean(context, arguments[0]));
    }
    return JSValueMakeUndefined(context);
}

void finalizeDone(JSObjectRef object) {
    // The DoneData belongs to the function object and is freed when the garbage collector
    // finalizes that object.
    delete static_cast<DoneData*>(JSObjectGetPrivate(object));
}

// Turns the script's "ranges" (three numbers per capture: start, end, index into `tokens` or -1)
// into captures. They come as an Int32Array (what the glue returns), read in place, or as an array
// of numbers.
std::optional<std::vector<SyntaxPainter::Capture>> readCaptures(
    JSContextRef context, JSValueRef value, const std::vector<std::optional<SyntaxToken>>& tokens) {
    std::vector<SyntaxPainter::Capture> captures;
    const auto add = [&](qint64 start, qint64 end, qint64 index) {
        // An index of -1, or one past the end of the names, leaves the capture without a token,
        // which in the painter erases the colour of longer captures beneath it.
        const bool named = index >= 0 && index < static_cast<qint64>(tokens.size());
        // Each range is a start and an end, so 4, 9, 0 becomes location 4, length 5, with the
        // token of names[0].
        captures.push_back({static_cast<qint32>(start), static_cast<qint32>(end - start),
                            named ? tokens[static_cast<size_t>(index)] : std::nullopt});
    };
    if (JSValueGetTypedArrayType(context, value, nullptr) == kJSTypedArrayTypeInt32Array) {
        JSObjectRef array = JSValueToObject(context, value, nullptr);
        const size_t length = JSObjectGetTypedArrayLength(context, array, nullptr);
        const auto* numbers =
            static_cast<const qint32*>(JSObjectGetTypedArrayBytesPtr(context, array, nullptr));
        if (numbers == nullptr && length > 0) {
            return std::nullopt;
        }
        // The bytes pointer is advanced by the view's byte offset, so reading starts at the
        // array's first element.
        numbers += JSObjectGetTypedArrayByteOffset(context, array, nullptr) / sizeof(qint32);
        captures.reserve(length / 3);
        // A trailing incomplete triple is ignored.
        for (size_t i = 0; i + 3 <= length; i += 3) {
            add(numbers[i], numbers[i + 1], numbers[i + 2]);
        }
        return captures;
    }
    if (!JSValueIsArray(context, value)) {
        return std::nullopt;
    }
    JSObjectRef array = JSValueToObject(context, value, nullptr);
    const JsString lengthName("length");
    const auto length = static_cast<unsigned>(JSValueToNumber(
        context, JSObjectGetProperty(context, array, lengthName.get(), nullptr), nullptr));
    std::vector<qint64> numbers;
    numbers.reserve(length);
    for (unsigned i = 0; i < length; ++i) {
        const JSValueRef number = JSObjectGetPropertyAtIndex(context, array, i, nullptr);
        // Any non-number element rejects the whole result.
        if (!JSValueIsNumber(context, number)) {
            return std::nullopt;
        }
        numbers.push_back(static_cast<qint64>(JSValueToNumber(context, number, nullptr)));
    }
    captures.reserve(numbers.size() / 3);
    for (size_t i = 0; i + 3 <= numbers.size(); i += 3) {
        add(numbers[i], numbers[i + 1], numbers[i + 2]);
    }
    return captures;
}

std::optional<QStringList> readNames(JSContextRef context, JSValueRef value) {
    if (!JSValueIsArray(context, value)) {
        return std::nullopt;
    }
    JSObjectRef array = JSValueToObject(context, value, nullptr);
    const JsString lengthName("length");
    const auto length = static_cast<unsigned>(JSValueToNumber(
        context, JSObjectGetProperty(context, array, lengthName.get(), nullptr), nullptr));
    QStringList names;
    for (unsigned i = 0; i < length; ++i) {
        const JSValueRef name = JSObjectGetPropertyAtIndex(context, array, i, nullptr);
        // Any non-string name rejects the whole result.
        if (!JSValueIsString(context, name)) {
            return std::nullopt;
        }
        names.append(toQString(context, name));
    }
    return names;
}

}  // namespace

WasmEngine::WasmEngine(std::atomic<int>* loadsStarted) : m_loadsStarted(loadsStarted) {
    JSClassDefinition done = kJSClassDefinitionEmpty;
    done.className = "PivraDone";
    done.callAsFunction = callDone;
    done.finalize = finalizeDone;
    // The class gives the done function its native call and a finalizer that frees its DoneData.
    m_doneClass = JSClassCreate(&done);
}

WasmEngine::~WasmEngine() {
    if (m_context != nullptr) {
        JSGlobalContextRelease(m_context);
    }
    JSClassRelease(m_doneClass);
}

void WasmEngine::load(const InstalledLanguage& language, std::function<void(bool)> completion) {
    const QString key = language.key();
    // A language that has already settled is answered at once with its cached result, even a
    // failure, and is not loaded again.
    if (const auto known = m_loaded.constFind(key); known != m_loaded.constEnd()) {
        completion(*known);
        return;
    }
    std::vector<std::function<void(bool)>>& waiting = m_waiting[key];
    waiting.push_back(std::move(completion));
    // Only the first caller for a key starts the load; later callers wait in the queue for the
    // same settle.
    if (waiting.size() > 1) {
        return;  // a load of this language is under way
    }
    if (!makeContext()) {
        // Each failure before the script runs goes through settle, so queued completions still
        // receive false and the failure is cached.
        settle(key, false);
        return;
    }
    const auto grammar = readFile(language.grammar);
    const auto highlights = readUtf8(language.highlights);
    if (!grammar || !highlights) {
        qCWarning(lcSyntax) << "cannot read the files of" << key;
        settle(key, false);
        return;
    }
    JSObjectRef load = global("pivraLoad");
    if (load == nullptr) {
        settle(key, false);
        return;
    }
    // The counter is raised only once the script is about to be called; the atomic is shared
    // through the pointer given to the constructor.
    m_loadsStarted->fetch_add(1);
    // The key travels with the done function so that the script's callback settles the right
    // language.
    JSObjectRef done = JSObjectMake(m_context, m_doneClass, new DoneData{this, key});
    const JsString keyString(key);
    const JsString highlightsString(*highlights);
    const JSValueRef arguments[] = {JSValueMakeString(m_context, keyString.get()), bytes(*grammar),
                                    JSValueMakeString(m_context, highlightsString.get()), done};
    JSValueRef exception = nullptr;
    JSObjectCallAsFunction(m_context, load, nullptr, 4, arguments, &exception);
    // A thrown exception settles the load as failed; if the script calls done later anyway, settle
    // finds no queue and does nothing.
    if (exception != nullptr) {
        settle(key, false);
    }
}

void WasmEngine::settle(const QString& key, bool ok) {
    const auto waiting = m_waiting.find(key);
    if (waiting == m_waiting.end()) {
        return;  // settled already
    }
    if (!ok) {
        qCWarning(lcSyntax) << "the downloaded grammar" << key << "did not load";
    }
    m_loaded.insert(key, ok);
    // The queue is moved out and erased before the completions run, so a completion that loads the
    // same key gets the cached result instead of joining this queue.
    const std::vector<std::function<void(bool)>> completions = std::move(*waiting);
    m_waiting.erase(waiting);
    for (const auto& completion : completions) {
        completion(ok);
    }
}

std::optional<std::vector<SyntaxPainter::Capture>> WasmEngine::captures(const QString& text,
                                                                        const QString& key) {
    // Without a context there is no pivraHighlight to call.
    JSObjectRef highlight = m_context != nullptr ? global("pivraHighlight") : nullptr;
    if (highlight == nullptr) {
        return std::nullopt;
    }
    const JsString keyString(key);
    const JsString textString(text);
    const JSValueRef arguments[] = {JSValueMakeString(m_context, keyString.get()),
                                    JSValueMakeString(m_context, textString.get())};
    JSValueRef exception = nullptr;
    const JSValueRef result =
        JSObjectCallAsFunction(m_context, highlight, nullptr, 2, arguments, &exception);
    if (exception != nullptr) {
        // The file is shown plain; the reason is worth a line in the log.
        qCWarning(lcSyntax) << "highlighting with the downloaded grammar" << key
                            << "failed:" << toQString(m_context, exception);
        return std::nullopt;
    }
    // A result that is not an object, or that lacks valid names or ranges, returns none, the same
    // as an exception.
    if (result == nullptr || !JSValueIsObject(m_context, result)) {
        return std::nullopt;
    }
    JSObjectRef object = JSValueToObject(m_context, result, nullptr);
    const JsString namesKey("names");
    const JsString rangesKey("ranges");
    const auto names =
        readNames(m_context, JSObjectGetProperty(m_context, object, namesKey.get(), nullptr));
    if (!names) {
        return std::nullopt;
    }
    std::vector<std::optional<SyntaxToken>> tokens;
    for (const QString& name : *names) {
        // Names go through the same mapping the linked grammars use, so both highlighters colour
        // alike.
        tokens.push_back(syntaxTokenForCapture(name.toStdString()));
    }
    return readCaptures(m_context, JSObjectGetProperty(m_context, object, rangesKey.get(), nullptr),
                        tokens);
}

bool WasmEngine::makeContext() {
    if (m_context != nullptr) {
        return true;
    }
    // Both the JavaScript binding and the WebAssembly runtime must be readable before a context is
    // made; otherwise the next load tries again.
    const auto bindingPath =
        appResourcePath(QStringLiteral("web-tree-sitter"), QStringLiteral("cjs"));
    const auto runtimePath =
        appResourcePath(QStringLiteral("web-tree-sitter"), QStringLiteral("wasm"));
    const auto binding = bindingPath ? readFile(*bindingPath) : std::nullopt;
    const auto runtime = runtimePath ? readFile(*runtimePath) : std::nullopt;
    if (!binding || !runtime) {
        qCWarning(lcSyntax) << "the WebAssembly runtime of tree-sitter is missing";
        return false;
    }
    m_context = JSGlobalContextCreate(nullptr);
    if (m_context == nullptr) {
        return false;
    }
    const JsString name("Pivra syntax");
    JSGlobalContextSetName(m_context, name.get());
    // Exceptions thrown by these scripts are discarded; a failed script shows up later as a
    // missing pivraLoad or pivraHighlight global.
    const auto evaluate = [this](const QByteArray& script) {
        const JsString source(script.constData());
        JSEvaluateScript(m_context, source.get(), nullptr, nullptr, 1, nullptr);
    };
    evaluate(QByteArray(wasmscripts::prelude));
    evaluate(QByteArray(wasmscripts::shim));
    evaluate(*binding);
    // The runtime bytes are set as the global pivraRuntime after the binding is evaluated and
    // before the glue runs.
    const JsString runtimeName("pivraRuntime");
    JSObjectSetProperty(m_context, JSContextGetGlobalObject(m_context), runtimeName.get(),
                        bytes(*runtime), kJSPropertyAttributeNone, nullptr);
    evaluate(QByteArray(wasmscripts::glue));
    return true;
}

JSValueRef WasmEngine::bytes(const QByteArray& data) {
    const size_t length = static_cast<size_t>(data.size());
    // The data is copied into a malloc buffer of at least one byte; the typed array owns that
    // buffer and frees it through its deallocator when it is collected.
    void* buffer = std::malloc(std::max<size_t>(length, 1));
    if (length > 0) {
        std::memcpy(buffer, data.constData(), length);
    }
    JSObjectRef array = JSObjectMakeTypedArrayWithBytesNoCopy(
        m_context, kJSTypedArrayTypeUint8Array, buffer, length,
        [](void* bytes, void*) { std::free(bytes); }, nullptr, nullptr);
    return array;
}

JSObjectRef WasmEngine::global(const char* name) const {
    const JsString property(name);
    const JSValueRef value = JSObjectGetProperty(m_context, JSContextGetGlobalObject(m_context),
                                                 property.get(), nullptr);
    // A global that is undefined or not an object gives null, which callers treat as a failure.
    return JSValueIsObject(m_context, value) ? JSValueToObject(m_context, value, nullptr) : nullptr;
}
