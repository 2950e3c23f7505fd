#include "SyntaxTestSupport.hpp"

namespace syntaxtest {

char tokenLetter(SyntaxToken token) {
    switch (token) {
        case SyntaxToken::Keyword:
            return 'k';
        case SyntaxToken::String:
            return 's';
        case SyntaxToken::Comment:
            return 'c';
        case SyntaxToken::Constant:
            return 'n';
        case SyntaxToken::Type:
            return 't';
        case SyntaxToken::Function:
            return 'f';
        case SyntaxToken::Heading:
            return 'h';
    }
    return '?';
}

std::vector<std::string> drawn(const QStringList& lines, const SyntaxLines& spans) {
    std::vector<std::string> result;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        std::string line(static_cast<size_t>(syntaxCharacterCount(lines[i])), '.');
        if (static_cast<size_t>(i) < spans.size()) {
            for (const SyntaxSpan& span : spans[static_cast<size_t>(i)]) {
                for (int c = span.start; c < span.end && c < static_cast<int>(line.size()); ++c) {
                    line[static_cast<size_t>(c)] = tokenLetter(span.token);
                }
            }
        }
        result.push_back(line);
    }
    return result;
}

std::string lettersOf(const QStringList& lines, const SyntaxLines& spans, int line,
                      const QString& word) {
    const qsizetype at = lines[line].indexOf(word);
    if (at < 0) {
        return {};
    }
    // The test fixtures are ASCII up to the word, so its offset is its character index.
    return drawn(lines, spans)[static_cast<size_t>(line)].substr(static_cast<size_t>(at),
                                                                 static_cast<size_t>(word.size()));
}

}  // namespace syntaxtest
