#include "Model/Syntax/CodeGrammar.hpp"

#include "Model/Syntax/SyntaxHighlighter.hpp"
#include "Model/Syntax/WasmHighlighter.hpp"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>

namespace {

QThreadPool* madePool = nullptr;

// Runs as the application ends, before the statics go: a highlight still running then reads the
// grammars' static tables, and a queued one is not worth starting.
void finishPool() {
    madePool->clear();
    madePool->waitForDone();
}

// The linked grammars' own threads: the global pool also runs blocking work (processes, a login
// shell's capture, remote installs), and a click on a file must not wait behind it.
QThreadPool& syntaxPool() {
    static QThreadPool* const pool = [] {
        madePool = new QThreadPool;
        madePool->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        madePool->setObjectName(QStringLiteral("pivra.syntax"));
        qAddPostRoutine(finishPool);
        return madePool;
    }();
    return *pool;
}

}  // namespace

std::optional<SyntaxLanguage> CodeGrammar::builtInLanguage() const {
    if (const auto* language = std::get_if<SyntaxLanguage>(&m_grammar)) {
        return *language;
    }
    return std::nullopt;
}

const InstalledLanguage* CodeGrammar::downloadedLanguage() const {
    return std::get_if<InstalledLanguage>(&m_grammar);
}

QFuture<SyntaxLines> CodeGrammar::spans(const QStringList& lines, bool ahead) const {
    if (lines.isEmpty()) {
        return QtFuture::makeReadyFuture(SyntaxLines());
    }
    if (const auto language = builtInLanguage()) {
        return QtConcurrent::run(&syntaxPool(), [lines, language = *language] {
            return SyntaxHighlighter::spans(lines, language);
        });
    }
    return WasmHighlighter::shared().spans(lines, *downloadedLanguage(), ahead);
}

size_t qHash(const CodeGrammar& grammar, size_t seed) {
    if (const auto language = grammar.builtInLanguage()) {
        return qHashMulti(seed, 0, static_cast<int>(*language));
    }
    return qHashMulti(seed, 1, *grammar.downloadedLanguage());
}
