// pivra_syntax_bench: how fast the app colours source text, single thread. The built-in
// highlighter (a linked grammar: parse, highlights query, painting) and a downloaded WebAssembly
// grammar in JavaScriptCore, each over a real file from a grammar package repeated to a few MB.
//
//   pivra_syntax_bench [--mb N] [--wasm-mb N] [--runs N] [--out FILE]
//
// The goals: at least 20 MB/s for the built-in highlighter, 2 MB/s for a WebAssembly grammar.
#include "Model/Syntax/InstalledLanguage.hpp"
#include "Model/Syntax/SyntaxHighlighter.hpp"
#include "Model/Syntax/WasmHighlighter.hpp"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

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

template <class Run>
double bestSeconds(int runs, Run run) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

std::string row(const char* what, const Sample& sample, double seconds, double goal) {
    char text[512];
    const double rate = static_cast<double>(sample.bytes) / 1e6 / seconds;
    std::snprintf(text, sizeof text,
                  "| %s | %s × %lld lines, %.1f MB | %.3f s | **%.1f MB/s** | %s%.0f MB/s |\n",
                  what, qPrintable(sample.file), static_cast<long long>(sample.lines.size()),
                  static_cast<double>(sample.bytes) / 1e6, seconds, rate,
                  rate >= goal ? "met: ≥ " : "MISSED: ≥ ", goal);
    return text;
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
        "| Highlighter | Text | Best of runs | Rate | Goal |\n|---|---|---|---|---|\n";

    const Sample typescript = repeated(QStringLiteral(PIVRA_BENCH_TYPESCRIPT_FILE), options.mb);
    SyntaxHighlighter::spans({QStringLiteral("let warm = 1;")}, SyntaxLanguage::TypeScript);
    const double builtIn = bestSeconds(options.runs, [&] {
        SyntaxHighlighter::spans(typescript.lines, SyntaxLanguage::TypeScript);
    });
    report += row("built-in, TypeScript grammar", typescript, builtIn, 20);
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
    const double wasm = bestSeconds(
        options.runs, [&] { highlighter.spans(javascript.lines, language).waitForFinished(); });
    const std::string wasmRow = row("WebAssembly, JavaScript grammar", javascript, wasm, 2);
    std::fputs(wasmRow.c_str(), stdout);
    report += wasmRow;
    if (!options.out.empty()) {
        std::ofstream(options.out) << report;
    }
    return 0;
}
