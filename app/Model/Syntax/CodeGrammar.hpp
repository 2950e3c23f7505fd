// The grammar of one file as the diff views see it: one of the ten linked grammars or a grammar
// the user downloaded. `spans` is the single entry point through which the views colour one side
// of a file; it never runs on the calling thread and never fails (a grammar that cannot load or a
// text that cannot parse gives one empty list per line). Call from any thread; the future's
// continuation decides where the result is taken (`future.then(context, ...)` on the GUI thread).
#pragma once

#include "Model/Syntax/InstalledLanguage.hpp"
#include "Model/Syntax/SyntaxLanguage.hpp"
#include "Model/Syntax/SyntaxPainter.hpp"

#include <QFuture>
#include <QStringList>

#include <optional>
#include <variant>

class CodeGrammar {
  public:
    static CodeGrammar builtIn(SyntaxLanguage language) { return CodeGrammar(language); }
    static CodeGrammar downloaded(InstalledLanguage language) {
        return CodeGrammar(std::move(language));
    }

    // The built-in language, or the downloaded one; exactly one of them is set.
    std::optional<SyntaxLanguage> builtInLanguage() const;
    const InstalledLanguage* downloadedLanguage() const;

    // One list of spans per line, in line order; no lines give an empty result at once. Built-in
    // grammars run on a thread pool of their own, downloaded ones on the WebAssembly highlighter's
    // own thread. Dropping the future does not stop the work; the result just goes unused.
    // `ahead`: a downloaded grammar takes the request before those waiting on its thread.
    QFuture<SyntaxLines> spans(const QStringList& lines, bool ahead = false) const;

    friend bool operator==(const CodeGrammar&, const CodeGrammar&) = default;

  private:
    explicit CodeGrammar(std::variant<SyntaxLanguage, InstalledLanguage> grammar)
        : m_grammar(std::move(grammar)) {}

    std::variant<SyntaxLanguage, InstalledLanguage> m_grammar;
};

size_t qHash(const CodeGrammar& grammar, size_t seed = 0);
