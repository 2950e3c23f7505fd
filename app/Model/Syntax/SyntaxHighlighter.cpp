/*
 * Builds a tree-sitter grammar for each of the ten linked languages from its language function and
 * the query files in the app resources, and runs it over whole texts. cachedGrammar loads each
 * grammar once behind a mutex and keeps it, or its load error, for the process. spans, definitions
 * and parsesWithoutError each join the lines with line feeds and parse that UTF-16 text with a
 * fresh parser; the first two then walk a query cursor over the tree. Byte offsets from
 * tree-sitter are halved into UTF-16 offsets: spans hands the captures to SyntaxPainter, and
 * definitions maps them to line numbers.
 */
#include "Model/Syntax/SyntaxHighlighter.hpp"

#include "Model/Syntax/AppResource.hpp"
#include "Model/Syntax/SyntaxLog.hpp"
#include "Model/Syntax/SyntaxQuery.hpp"

#include <QFile>

#include <tree_sitter/api.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <optional>

extern "C" {
// The grammars' C entry points; each returns the tree-sitter language that load stores and that
// every parse and query compile uses.
const TSLanguage* tree_sitter_swift();
const TSLanguage* tree_sitter_rust();
const TSLanguage* tree_sitter_typescript();
const TSLanguage* tree_sitter_tsx();
const TSLanguage* tree_sitter_javascript();
const TSLanguage* tree_sitter_python();
const TSLanguage* tree_sitter_kotlin();
const TSLanguage* tree_sitter_json();
const TSLanguage* tree_sitter_yaml();
const TSLanguage* tree_sitter_markdown();
}

namespace {

// Unused source slots stay null, and load stops at the first null.
struct LanguageRow {
    const TSLanguage* (*function)();
    // Query sources in order: TypeScript and TSX take JavaScript's patterns before their own.
    std::array<const char*, 3> sources;
};

// Indexed by SyntaxLanguage.
const std::array<LanguageRow, 10> languageTable{{
    {tree_sitter_swift, {"swift"}},
    {tree_sitter_rust, {"rust"}},
    {tree_sitter_typescript, {"javascript", "typescript"}},
    {tree_sitter_tsx, {"javascript", "javascript-jsx", "tsx"}},
    {tree_sitter_javascript, {"javascript", "javascript-jsx"}},
    {tree_sitter_python, {"python"}},
    {tree_sitter_kotlin, {"kotlin"}},
    {tree_sitter_json, {"json"}},
    {tree_sitter_yaml, {"yaml"}},
    {tree_sitter_markdown, {"markdown"}},
}};

// A grammar that loaded always has highlights; tags stays null when no source has a tags query or
// when they don't compile.
struct Grammar {
    const TSLanguage* language = nullptr;
    std::unique_ptr<SyntaxQuery> highlights;
    std::unique_ptr<SyntaxQuery> tags;  // null without a tags query
};

struct LoadedGrammar {
    std::unique_ptr<const Grammar> grammar;  // null when loading failed
    QString error;
};

// The resource that appResourcePath finds for grammars/<source>/<kind> with the scm extension;
// nullopt when it is absent or can't be opened, which load treats as fatal for highlights and as
// no tags otherwise.
std::optional<QByteArray> readQuery(const char* source, const QString& kind) {
    const auto path = appResourcePath(
        QStringLiteral("grammars/%1/%2").arg(QLatin1String(source), kind), QStringLiteral("scm"));
    if (!path) {
        return std::nullopt;
    }
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

LoadedGrammar load(SyntaxLanguage language) {
    const LanguageRow& row = languageTable[static_cast<size_t>(language)];
    auto grammar = std::make_unique<Grammar>();
    grammar->language = row.function();

    QByteArray highlights;
    QList<QByteArray> tags;
    // For TSX the highlights of javascript, javascript-jsx and tsx are concatenated in that order,
    // each followed by a line feed, and compiled as one query; any missing highlights file fails
    // the whole language.
    for (const char* source : row.sources) {
        if (source == nullptr) {
            break;
        }
        const auto highlightsText = readQuery(source, QStringLiteral("highlights"));
        if (!highlightsText) {
            return {nullptr, QStringLiteral("no highlights query %1").arg(QLatin1String(source))};
        }
        highlights += *highlightsText + '\n';
        // Tags are optional for each source: a missing file is skipped, and the ones present are
        // joined and compiled together.
        if (auto tagsText = readQuery(source, QStringLiteral("tags"))) {
            tags.append(*tagsText);
        }
    }
    auto compiled = SyntaxQuery::compile(grammar->language, highlights);
    if (!compiled) {
        return {nullptr, QStringLiteral("highlights query: ") + compiled.error().message()};
    }
    grammar->highlights = std::move(compiled.value());
    if (!tags.isEmpty()) {
        auto compiledTags = SyntaxQuery::compile(grammar->language, tags.join('\n'));
        if (compiledTags) {
            grammar->tags = std::move(compiledTags.value());
        } else {
            // A tags query that doesn't compile costs only definitions; the grammar still colours.
            qCWarning(lcSyntax) << syntaxLanguageRawValue(language)
                                << "has no definitions: tags query:"
                                << compiledTags.error().message();
        }
    }
    return {std::move(grammar), QString()};
}

// The process-wide cache: one entry per language once it was first asked for, a failure included.
const LoadedGrammar& cachedGrammar(SyntaxLanguage language) {
    // The lock is held through load, so threads asking for the same language at once wait for one
    // load instead of building it twice; entries are never reset, so the returned reference stays
    // valid for the process.
    static std::mutex mutex;
    static std::array<std::optional<LoadedGrammar>, 10> cache;
    const std::lock_guard lock(mutex);
    std::optional<LoadedGrammar>& entry = cache[static_cast<size_t>(language)];
    if (!entry) {
        entry = load(language);
        if (!entry->grammar) {
            qCWarning(lcSyntax) << syntaxLanguageRawValue(language)
                                << "is shown uncoloured:" << entry->error;
        }
    }
    return *entry;
}

// These deleters let unique_ptr free the parser, tree and cursor on every return path.
struct ParserDeleter {
    void operator()(TSParser* parser) const { ts_parser_delete(parser); }
};
struct TreeDeleter {
    void operator()(TSTree* tree) const { ts_tree_delete(tree); }
};
struct CursorDeleter {
    void operator()(TSQueryCursor* cursor) const { ts_query_cursor_delete(cursor); }
};
using TreePtr = std::unique_ptr<TSTree, TreeDeleter>;

// Parses UTF-16 text, so that a node's byte offsets halved are offsets into `text`.
TreePtr parse(const Grammar& grammar, const QString& text) {
    // Each call makes its own parser, which is what lets calls run on several threads; the
    // returned tree outlives the parser.
    const std::unique_ptr<TSParser, ParserDeleter> parser(ts_parser_new());
    // Setting the language fails when the grammar's ABI version isn't one the linked tree-sitter
    // accepts; callers then show the text uncoloured.
    if (!ts_parser_set_language(parser.get(), grammar.language)) {
        return nullptr;
    }
    // The length is in bytes: five UTF-16 units are ten bytes.
    return TreePtr(ts_parser_parse_string_encoding(
        parser.get(), nullptr, reinterpret_cast<const char*>(text.utf16()),
        static_cast<uint32_t>(text.size() * 2), TSInputEncodingUTF16));
}

SyntaxLines uncoloured(const QStringList& lines) {
    return SyntaxLines(static_cast<size_t>(lines.size()));
}

// The line holding a UTF-16 offset: the last line whose start is not past it.
int lineHolding(const std::vector<qsizetype>& starts, qsizetype offset) {
    const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
    return std::max(0, static_cast<int>(after - starts.begin()) - 1);
}

}  // namespace

SyntaxLines SyntaxHighlighter::spans(const QStringList& lines, SyntaxLanguage language) {
    if (lines.isEmpty()) {
        return {};
    }
    const Grammar* grammar = cachedGrammar(language).grammar.get();
    if (grammar == nullptr) {
        return uncoloured(lines);
    }
    // Joining with one line feed makes offsets run continuously across lines; SyntaxPainter
    // receives them together with the lines.
    const QString text = lines.join(u'\n');
    const TreePtr tree = parse(*grammar, text);
    if (!tree) {
        return uncoloured(lines);
    }
    const SyntaxQuery& query = *grammar->highlights;
    const std::unique_ptr<TSQueryCursor, CursorDeleter> cursor(ts_query_cursor_new());
    ts_query_cursor_exec(cursor.get(), query.query(), ts_tree_root_node(tree.get()));
    std::vector<SyntaxPainter::Capture> captures;
    // The reservation is only a size guess, one capture per four characters.
    captures.reserve(static_cast<size_t>(text.size() / 4));
    TSQueryMatch match;
    while (ts_query_cursor_next_match(cursor.get(), &match)) {
        // Matches that SyntaxQuery::passes rejects add no captures.
        if (!query.passes(match, text)) {
            continue;
        }
        for (uint16_t i = 0; i < match.capture_count; ++i) {
            const TSNode node = match.captures[i].node;
            // Halving turns byte offsets in the UTF-16 input into QChar offsets: a node at bytes
            // 12 to 20 becomes start 6, length 4.
            const auto start = static_cast<qint32>(ts_node_start_byte(node) / 2);
            const auto end = static_cast<qint32>(ts_node_end_byte(node) / 2);
            captures.push_back({start, end - start, query.captureToken(match.captures[i].index)});
        }
    }
    return SyntaxPainter::spans(lines, captures);
}

std::vector<CodeDefinition> SyntaxHighlighter::definitions(const QStringList& lines,
                                                           SyntaxLanguage language) {
    std::vector<CodeDefinition> definitions;
    const Grammar* grammar = cachedGrammar(language).grammar.get();
    if (lines.isEmpty() || grammar == nullptr || !grammar->tags) {
        return definitions;
    }
    const QString text = lines.join(u'\n');
    const TreePtr tree = parse(*grammar, text);
    if (!tree) {
        return definitions;
    }
    // Each line starts one past the previous line's end, counting the joined line feed: lines of 5
    // and 3 characters followed by another start at 0, 6 and 10.
    std::vector<qsizetype> starts;
    starts.reserve(static_cast<size_t>(lines.size()));
    qsizetype start = 0;
    for (const QString& line : lines) {
        starts.push_back(start);
        start += line.size() + 1;
    }
    const SyntaxQuery& query = *grammar->tags;
    const std::unique_ptr<TSQueryCursor, CursorDeleter> cursor(ts_query_cursor_new());
    ts_query_cursor_exec(cursor.get(), query.query(), ts_tree_root_node(tree.get()));
    TSQueryMatch match;
    while (ts_query_cursor_next_match(cursor.get(), &match)) {
        if (!query.passes(match, text)) {
            continue;
        }
        // Only the first name capture and the first capture whose name begins with definition.
        // count; a match missing either is dropped.
        const TSQueryCapture* name = nullptr;
        const TSQueryCapture* definition = nullptr;
        for (uint16_t i = 0; i < match.capture_count; ++i) {
            const std::string& captureName = query.captureName(match.captures[i].index);
            if (name == nullptr && captureName == "name") {
                name = &match.captures[i];
            } else if (definition == nullptr && captureName.starts_with("definition.")) {
                definition = &match.captures[i];
            }
        }
        if (name == nullptr || definition == nullptr) {
            continue;
        }
        const qsizetype nameStart = ts_node_start_byte(name->node) / 2;
        const qsizetype nameEnd = ts_node_end_byte(name->node) / 2;
        // A name reaching past the text is skipped rather than cut.
        if (nameEnd > text.size()) {
            continue;
        }
        const qsizetype location = ts_node_start_byte(definition->node) / 2;
        const qsizetype length = ts_node_end_byte(definition->node) / 2 - location;
        const std::string& kind = query.captureName(definition->index);
        // substr(11) drops the eleven-character definition. prefix, so definition.function gives
        // function; the end line is taken from the definition's last unit, location + length - 1,
        // and max keeps a zero-length node on its start line.
        definitions.push_back({text.mid(nameStart, nameEnd - nameStart),
                               QString::fromStdString(kind.substr(11)),
                               lineHolding(starts, location),
                               lineHolding(starts, std::max(location, location + length - 1))});
    }
    return definitions;
}

// Asking for the error loads the grammar if nothing has loaded it yet.
QString SyntaxHighlighter::loadError(SyntaxLanguage language) {
    return cachedGrammar(language).error;
}

bool SyntaxHighlighter::parsesWithoutError(const QStringList& lines, SyntaxLanguage language) {
    const Grammar* grammar = cachedGrammar(language).grammar.get();
    if (grammar == nullptr) {
        return false;
    }
    const TreePtr tree = parse(*grammar, lines.join(u'\n'));
    // ts_node_has_error is true when the tree holds an error or missing node anywhere; a grammar
    // that didn't load or a failed parse also gives false.
    return tree && !ts_node_has_error(ts_tree_root_node(tree.get()));
}
