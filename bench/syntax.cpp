// pivra_syntax_bench: how fast the app colours source text, single thread. The built-in
// highlighter (a linked grammar: parse, highlights query, painting) and a downloaded WebAssembly
// grammar in JavaScriptCore, each over a real file from a grammar package repeated to a few MB.
// For scale, a third row runs the tree-sitter runtime alone over the built-in's text: the parse
// and the highlights query cursor, nothing of ours (no predicates, no painting), the most the
// built-in highlighter could reach on this machine with this runtime.
//
//   pivra_syntax_bench [--mb N] [--wasm-mb N] [--runs N] [--out FILE]
//
// The goals: at least 20 MB/s for the built-in highlighter, 2 MB/s for a WebAssembly grammar. Each
// row gives the best wall-clock time of its runs (the rate is from it) and the best CPU time of the
// process (every thread, the WebAssembly highlighter's own and JavaScriptCore's included), which
// a busy machine disturbs less.
#include "Model/Syntax/InstalledLanguage.hpp"
#include "Model/Syntax/SyntaxHighlighter.hpp"
#include "Model/Syntax/WasmHighlighter.hpp"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <tree_sitter/api.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

extern "C" const TSLanguage* tree_sitter_typescript();

namespace {

struct Options {
    double mb = 8;
    double wasmMb = 2;
    int runs = 3;
    std::string out;
};

struct Sample {
    QString file;
    QStringList lines;
    qint64 bytes = 0;  // UTF-8 bytes of the repeated text
};

Sample repeated(const QString& path, double megabytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    const QByteArray once = file.readAll();
    QStringList unit = QString::fromUtf8(once).split(u'\n');
    if (!unit.isEmpty() && unit.last().isEmpty()) {
        unit.removeLast();
    }
    Sample sample{QFileInfo(path).fileName(), {}, 0};
    const auto target = static_cast<qint64>(megabytes * 1e6);
    while (sample.bytes < target) {
        sample.lines += unit;
        sample.bytes += once.size();
    }
    return sample;
}

struct Timing {
    double wall = 1e9;
    double cpu = 1e9;
};

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <class Run>
Timing best(int runs, Run run) {
    Timing timing;
    for (int i = 0; i < runs; ++i) {
        const double cpuStart = processCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        timing.wall = std::min(timing.wall, took.count());
        timing.cpu = std::min(timing.cpu, processCpuSeconds() - cpuStart);
    }
    return timing;
}

// goal 0: a reference row without a goal.
std::string row(const char* what, const Sample& sample, Timing timing, double goal) {
    char text[512];
    const double megabytes = static_cast<double>(sample.bytes) / 1e6;
    const double rate = megabytes / timing.wall;
    char verdict[64] = "(reference)";
    if (goal > 0) {
        std::snprintf(verdict, sizeof verdict, "%s%.0f MB/s",
                      rate >= goal ? "met: ≥ " : "MISSED: ≥ ", goal);
    }
    std::snprintf(text, sizeof text,
                  "| %s | %s × %lld lines, %.1f MB | %.3f s | %.3f s (%.1f MB/s) | **%.1f MB/s** | "
                  "%s |\n",
                  what, qPrintable(sample.file), static_cast<long long>(sample.lines.size()),
                  megabytes, timing.wall, timing.cpu, megabytes / timing.cpu, rate, verdict);
    return text;
}

QByteArray resource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    return file.readAll();
}

// The tree-sitter runtime alone over `text`: a parse of the UTF-16 text and a run of the query
// cursor over the whole tree, counting matches. Returns the number of matches.
size_t runtimeAlone(const TSLanguage* language, const TSQuery* query, const QString& text) {
    TSParser* parser = ts_parser_new();
    ts_parser_set_language(parser, language);
    TSTree* tree = ts_parser_parse_string_encoding(
        parser, nullptr, reinterpret_cast<const char*>(text.utf16()),
        static_cast<uint32_t>(text.size() * 2), TSInputEncodingUTF16);
    TSQueryCursor* cursor = ts_query_cursor_new();
    ts_query_cursor_exec(cursor, query, ts_tree_root_node(tree));
    size_t matches = 0;
    TSQueryMatch match;
    while (ts_query_cursor_next_match(cursor, &match)) {
        ++matches;
    }
    ts_query_cursor_delete(cursor);
    ts_tree_delete(tree);
    ts_parser_delete(parser);
    return matches;
}

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--mb")
            options.mb = std::stod(argv[i + 1]);
        else if (key == "--wasm-mb")
            options.wasmMb = std::stod(argv[i + 1]);
        else if (key == "--runs")
            options.runs = std::stoi(argv[i + 1]);
        else if (key == "--out")
            options.out = argv[i + 1];
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Options options = parse(argc, argv);
    std::string report =
        "| Highlighter | Text | Best wall time | Best CPU time | Rate | Goal |\n"
        "|---|---|---|---|---|---|\n";

    const Sample typescript = repeated(QStringLiteral(PIVRA_BENCH_TYPESCRIPT_FILE), options.mb);
    SyntaxHighlighter::spans({QStringLiteral("let warm = 1;")}, SyntaxLanguage::TypeScript);
    const Timing builtIn = best(options.runs, [&] {
        SyntaxHighlighter::spans(typescript.lines, SyntaxLanguage::TypeScript);
    });
    report += row("built-in, TypeScript grammar", typescript, builtIn, 20);

    // The same query text the highlighter compiles: JavaScript's patterns, then TypeScript's.
    const QByteArray source =
        resource(QStringLiteral(":/resources/grammars/javascript/highlights.scm")) + '\n' +
        resource(QStringLiteral(":/resources/grammars/typescript/highlights.scm")) + '\n';
    uint32_t errorOffset = 0;
    TSQueryError error = TSQueryErrorNone;
    TSQuery* query = ts_query_new(tree_sitter_typescript(), source.constData(),
                                  static_cast<uint32_t>(source.size()), &errorOffset, &error);
    if (query != nullptr) {
        const QString text = typescript.lines.join(u'\n');
        const Timing alone =
            best(options.runs, [&] { runtimeAlone(tree_sitter_typescript(), query, text); });
        report += row("tree-sitter alone: parse and query cursor", typescript, alone, 0);
        ts_query_delete(query);
    }
    std::fputs(report.c_str(), stdout);
    std::fflush(stdout);

    if (options.wasmMb <= 0) {
        return 0;
    }
    const Sample javascript = repeated(QStringLiteral(PIVRA_BENCH_JAVASCRIPT_FILE), options.wasmMb);
    const InstalledLanguage language{QStringLiteral("javascript"), QStringLiteral("bench"),
                                     QStringLiteral(PIVRA_BENCH_WASM_GRAMMAR),
                                     QStringLiteral(PIVRA_BENCH_WASM_HIGHLIGHTS)};
    WasmHighlighter highlighter;
    highlighter.spans({QStringLiteral("let warm = 1;")}, language).waitForFinished();
    const Timing wasm = best(
        options.runs, [&] { highlighter.spans(javascript.lines, language).waitForFinished(); });
    const std::string wasmRow = row("WebAssembly, JavaScript grammar", javascript, wasm, 2);
    std::fputs(wasmRow.c_str(), stdout);
    report += wasmRow;
    if (!options.out.empty()) {
        std::ofstream(options.out) << report;
    }
    return 0;
}
