#include "Model/Syntax/CodeGrammar.hpp"

#include "Model/Syntax/SyntaxHighlighter.hpp"
#include "Model/Syntax/WasmHighlighter.hpp"

#include <QThreadPool>
#include <QtConcurrent>

std::optional<SyntaxLanguage> CodeGrammar::builtInLanguage() const {
    if (const auto* language = std::get_if<SyntaxLanguage>(&m_grammar)) {
        return *language;
    }
    return std::nullopt;
}

const InstalledLanguage* CodeGrammar::downloadedLanguage() const {
    return std::get_if<InstalledLanguage>(&m_grammar);
}

QFuture<SyntaxLines> CodeGrammar::spans(const QStringList& lines) const {
    if (lines.isEmpty()) {
        return QtFuture::makeReadyFuture(SyntaxLines());
    }
    if (const auto language = builtInLanguage()) {
        return QtConcurrent::run(QThreadPool::globalInstance(), [lines, language = *language] {
            return SyntaxHighlighter::spans(lines, language);
        });
    }
    return WasmHighlighter::shared().spans(lines, *downloadedLanguage());
}

size_t qHash(const CodeGrammar& grammar, size_t seed) {
    if (const auto language = grammar.builtInLanguage()) {
        return qHashMulti(seed, 0, static_cast<int>(*language));
    }
    return qHashMulti(seed, 1, *grammar.downloadedLanguage());
}
