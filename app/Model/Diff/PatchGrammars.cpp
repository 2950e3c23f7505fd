/*
 * Turns a file path into a `PatchGrammar`: a built-in grammar found by `syntaxLanguageForPath`
 * wins, else one the language store has installed for the path. Each grammar carries two
 * asynchronous colouring functions, `spans` and `ahead`, which differ only in the flag handed to
 * `CodeGrammar::spans`. Built-in languages also get a synchronous `now`. Every result is converted
 * from `SyntaxLines` to per-line `PatchSyntaxSpan` lists by `patchSpans`.
 */
#include "Model/Diff/PatchGrammars.hpp"

#include <QFuture>
#include <QPointer>

#include "Model/Syntax/CodeGrammar.hpp"
#include "Model/Syntax/LanguageStore.hpp"
#include "Model/Syntax/SyntaxHighlighter.hpp"

PatchGrammars::PatchGrammars(const LanguageStore* store, QObject* parent)
    : PatchGrammarSource(parent), m_store(store) {
    // Forwarding the store's signal is what makes views highlight again; without a store
    // `revision` stays 0 and the signal never fires.
    if (store)
        connect(store, &LanguageStore::revisionChanged, this, &PatchGrammars::revisionChanged);
}

quint64 PatchGrammars::revision() const {
    return m_store ? quint64(m_store->revision()) : 0;
}

namespace {

// One list per input line, in the same order, each span's start and end kept as a `TextRange` and
// its token as an int.
QList<QList<PatchSyntaxSpan>> patchSpans(const SyntaxLines& lines) {
    QList<QList<PatchSyntaxSpan>> result;
    result.reserve(qsizetype(lines.size()));
    for (const auto& line : lines) {
        QList<PatchSyntaxSpan> spans;
        spans.reserve(qsizetype(line.size()));
        for (const SyntaxSpan& span : line)
            spans.append({TextRange{span.start, span.end}, int(span.token)});
        result.append(std::move(spans));
    }
    return result;
}

}  // namespace

std::optional<PatchGrammar> PatchGrammars::grammarFor(const QString& path) const {
    std::optional<CodeGrammar> grammar;
    if (const auto language = syntaxLanguageForPath(path))
        grammar = CodeGrammar::builtIn(*language);
    else if (m_store)
        if (auto installed = m_store->installed(path))
            grammar = CodeGrammar::downloaded(std::move(*installed));
    if (!grammar)
        return std::nullopt;
    return patchGrammar(*grammar);
}

PatchGrammar PatchGrammars::patchGrammar(const CodeGrammar& grammar) const {
    // The closures can outlive this object; the guard lets a later call see that it is gone and
    // return without ever calling `done`.
    QPointer<const PatchGrammars> self = this;
    const auto spans = [grammar, self](bool ahead) -> PatchSpansFunction {
        return [grammar, self, ahead](const QStringList& texts,
                                      std::function<void(QList<QList<PatchSyntaxSpan>>)> done) {
            if (!self)
                return;
            // The answer is taken on this object's (the GUI) thread.
            auto* context = const_cast<PatchGrammars*>(self.data());
            // `then` with a context object runs the continuation on that object's thread. It drops
            // the continuation if the object is destroyed first. The `const_cast` exists only
            // because the context must be a non-const `QObject`.
            grammar.spans(texts, ahead)
                .then(context, [done = std::move(done)](const SyntaxLines& lines) {
                    done(patchSpans(lines));
                });
        };
    };
    PatchGrammar result;
    result.spans = spans(false);
    result.ahead = spans(true);
    // A linked grammar colours a screen's worth of lines in about a millisecond; a downloaded one
    // runs on its engine's thread only.
    if (const auto language = grammar.builtInLanguage()) {
        // Only built-in languages get `now`: it colours on the calling thread through
        // `SyntaxHighlighter::spans`. A downloaded grammar leaves `now` empty.
        result.now = [language = *language](const QStringList& texts) {
            return patchSpans(SyntaxHighlighter::spans(texts, language));
        };
    }
    return result;
}
