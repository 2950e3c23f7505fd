// A compiled tree-sitter query with its text predicates (#eq?, #match?, #any-of? and their
// negations) prepared once, and the token of each capture name. tree-sitter itself only parses
// predicates; `passes` evaluates them against the text a tree was parsed from. Other predicates
// and directives (#is-not?, #set!, ...) are ignored. Built once, then only read: any thread.
#pragma once

#include "Model/Syntax/SyntaxToken.hpp"
#include "Platform/Result.hpp"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>

#include <tree_sitter/api.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class SyntaxQuery {
  public:
    // Compiles `source` for `language`; the error names the offset and kind of a compile error or
    // a regular expression that does not compile.
    static Result<std::unique_ptr<SyntaxQuery>> compile(const TSLanguage* language,
                                                        const QByteArray& source);
    ~SyntaxQuery();
    SyntaxQuery(const SyntaxQuery&) = delete;
    SyntaxQuery& operator=(const SyntaxQuery&) = delete;

    const TSQuery* query() const { return m_query; }
    const std::string& captureName(quint32 id) const { return m_names[id]; }
    std::optional<SyntaxToken> captureToken(quint32 id) const { return m_tokens[id]; }

    // Whether a match's predicates hold. `text` is the UTF-16 text the tree was parsed from, so a
    // node's byte offsets are twice its UTF-16 offsets.
    bool passes(const TSQueryMatch& match, QStringView text) const;

  private:
    struct Predicate {
        enum class Kind { Equal, Match, AnyOf };
        Kind kind = Kind::Equal;
        bool negated = false;
        quint32 capture = 0;
        std::optional<quint32> otherCapture;  // #eq? between two captures
        QString value;                        // #eq? with a text
        QStringList values;                   // #any-of?
        QRegularExpression regex;             // #match?
    };

    explicit SyntaxQuery(TSQuery* query) : m_query(query) {}
    Status preparePredicates();
    bool holds(const Predicate& predicate, const TSQueryMatch& match, QStringView text) const;

    TSQuery* m_query;
    std::vector<std::string> m_names;
    std::vector<std::optional<SyntaxToken>> m_tokens;
    std::vector<std::vector<Predicate>> m_predicates;  // per pattern
};
