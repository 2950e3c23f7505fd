/*
 * Compiles a tree-sitter query and evaluates the text predicates that tree-sitter only parses.
 * compile builds the TSQuery, then preparePredicates records each capture's name and token and
 * turns each pattern's predicate steps into Predicate entries stored per pattern index. passes
 * looks up the entries for a match's pattern and requires each one to hold through holds, which
 * reads capture texts from the UTF-16 source by halving node byte offsets. The object owns its
 * TSQuery and deletes it on destruction.
 */
#include "Model/Syntax/SyntaxQuery.hpp"

#include <tree_sitter/api.h>

namespace {

QString queryErrorText(TSQueryError error) {
    // Names each kind of compile error for compile's message; TSQueryErrorNone and any other value
    // fall through to plain "error".
    switch (error) {
        case TSQueryErrorSyntax:
            return QStringLiteral("syntax error");
        case TSQueryErrorNodeType:
            return QStringLiteral("unknown node type");
        case TSQueryErrorField:
            return QStringLiteral("unknown field");
        case TSQueryErrorCapture:
            return QStringLiteral("unknown capture");
        case TSQueryErrorStructure:
            return QStringLiteral("impossible pattern");
        case TSQueryErrorLanguage:
            return QStringLiteral("incompatible language");
        case TSQueryErrorNone:
            break;
    }
    return QStringLiteral("error");
}

QStringView nodeText(TSNode node, QStringView text) {
    // The tree was parsed from UTF-16 text at two bytes per unit, so bytes 10 to 16 are units 5 to
    // 8.
    const qsizetype start = ts_node_start_byte(node) / 2;
    const qsizetype end = ts_node_end_byte(node) / 2;
    // A node outside the given text yields an empty view instead of a slice past its end.
    if (start > end || end > text.size()) {
        return {};
    }
    return text.mid(start, end - start);
}

}  // namespace

Result<std::unique_ptr<SyntaxQuery>> SyntaxQuery::compile(const TSLanguage* language,
                                                          const QByteArray& source) {
    uint32_t errorOffset = 0;
    TSQueryError error = TSQueryErrorNone;
    TSQuery* query = ts_query_new(language, source.constData(),
                                  static_cast<uint32_t>(source.size()), &errorOffset, &error);
    if (query == nullptr) {
        // Gives, for example, "unknown node type at byte 57".
        return Error(QStringLiteral("%1 at byte %2").arg(queryErrorText(error)).arg(errorOffset));
    }
    // From here the unique_ptr owns the query, so a predicate failure below still deletes it.
    std::unique_ptr<SyntaxQuery> compiled(new SyntaxQuery(query));
    if (Status prepared = compiled->preparePredicates(); !prepared) {
        return prepared.error();
    }
    return compiled;
}

SyntaxQuery::~SyntaxQuery() {
    ts_query_delete(m_query);
}

Status SyntaxQuery::preparePredicates() {
    const uint32_t captures = ts_query_capture_count(m_query);
    for (uint32_t id = 0; id < captures; ++id) {
        uint32_t length = 0;
        const char* name = ts_query_capture_name_for_id(m_query, id, &length);
        m_names.emplace_back(name, length);
        // Capture ids run from 0 in order, so m_names and m_tokens can be indexed by a capture's
        // id.
        m_tokens.push_back(syntaxTokenForCapture(m_names.back()));
    }
    const uint32_t patterns = ts_query_pattern_count(m_query);
    // There is one list per pattern, empty when the pattern has no predicates, so passes can index
    // by any pattern index.
    m_predicates.resize(patterns);
    for (uint32_t pattern = 0; pattern < patterns; ++pattern) {
        uint32_t count = 0;
        const TSQueryPredicateStep* steps =
            ts_query_predicates_for_pattern(m_query, pattern, &count);
        const auto stringAt = [this, steps](uint32_t i) {
            uint32_t length = 0;
            const char* value = ts_query_string_value_for_id(m_query, steps[i].value_id, &length);
            return QString::fromUtf8(value, length);
        };
        uint32_t start = 0;
        for (uint32_t end = 0; end < count; ++end) {
            // A pattern's steps form runs that each end with a Done step; a run is handled when
            // its Done step is reached.
            if (steps[end].type != TSQueryPredicateStepTypeDone) {
                continue;
            }
            // steps[start] names the predicate; then its arguments up to `end`.
            const uint32_t arguments = end - start - 1;
            // Only predicates whose name is a string followed by a capture are kept; other step
            // shapes are skipped.
            if (arguments >= 2 && steps[start].type == TSQueryPredicateStepTypeString &&
                steps[start + 1].type == TSQueryPredicateStepTypeCapture) {
                QString name = stringAt(start);
                Predicate predicate;
                // A "not-" prefix turns "not-eq?" into eq? with the result inverted.
                predicate.negated = name.startsWith(QStringLiteral("not-"));
                if (predicate.negated) {
                    name.remove(0, 4);
                }
                predicate.capture = steps[start + 1].value_id;
                const TSQueryPredicateStep& second = steps[start + 2];
                bool known = true;
                if (name == QStringLiteral("eq?") && arguments == 2) {
                    predicate.kind = Predicate::Kind::Equal;
                    if (second.type == TSQueryPredicateStepTypeCapture) {
                        predicate.otherCapture = second.value_id;
                    } else {
                        predicate.value = stringAt(start + 2);
                    }
                } else if (name == QStringLiteral("match?") && arguments == 2 &&
                           second.type == TSQueryPredicateStepTypeString) {
                    predicate.kind = Predicate::Kind::Match;
                    // An invalid pattern fails the whole compile; a valid one is optimized once
                    // here rather than on each match.
                    predicate.regex = QRegularExpression(stringAt(start + 2));
                    if (!predicate.regex.isValid()) {
                        return Error(
                            QStringLiteral("regular expression %1: %2")
                                .arg(predicate.regex.pattern(), predicate.regex.errorString()));
                    }
                    predicate.regex.optimize();
                } else if (name == QStringLiteral("any-of?")) {
                    predicate.kind = Predicate::Kind::AnyOf;
                    // Each argument after the capture is taken as one allowed text.
                    for (uint32_t i = start + 2; i < end; ++i) {
                        predicate.values.append(stringAt(i));
                    }
                } else {
                    // Unknown predicates are dropped, so they never reject a match.
                    known = false;
                }
                if (known) {
                    m_predicates[pattern].push_back(std::move(predicate));
                }
            }
            start = end + 1;
        }
    }
    return {};
}

bool SyntaxQuery::passes(const TSQueryMatch& match, QStringView text) const {
    // A match passes only if each predicate of its pattern holds, so a pattern without predicates
    // always passes.
    for (const Predicate& predicate : m_predicates[match.pattern_index]) {
        if (!holds(predicate, match, text)) {
            return false;
        }
    }
    return true;
}

bool SyntaxQuery::holds(const Predicate& predicate, const TSQueryMatch& match,
                        QStringView text) const {
    QStringView other;
    // The second capture of a two-capture eq? is looked up once; if the match lacks it, the
    // comparison is made against an empty view.
    if (predicate.otherCapture) {
        for (uint16_t i = 0; i < match.capture_count; ++i) {
            if (match.captures[i].index == *predicate.otherCapture) {
                other = nodeText(match.captures[i].node, text);
                break;
            }
        }
    }
    // Each node of the tested capture must satisfy the predicate; a match without that capture
    // leaves the predicate holding.
    for (uint16_t i = 0; i < match.capture_count; ++i) {
        if (match.captures[i].index != predicate.capture) {
            continue;
        }
        const QStringView value = nodeText(match.captures[i].node, text);
        bool result = false;
        switch (predicate.kind) {
            case Predicate::Kind::Equal:
                result = value == (predicate.otherCapture ? other : QStringView(predicate.value));
                break;
            case Predicate::Kind::Match:
                result = predicate.regex.match(value).hasMatch();
                break;
            case Predicate::Kind::AnyOf:
                result = predicate.values.contains(value);
                break;
        }
        // A plain predicate fails on false and a negated one on true. For not-eq? @a "self" with
        // the text "self", result is true and equals negated, so the match is rejected.
        if (result == predicate.negated) {
            return false;
        }
    }
    return true;
}
