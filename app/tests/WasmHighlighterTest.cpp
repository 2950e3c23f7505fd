/*
 * Tests that WasmHighlighter colours lines with tree-sitter grammars built as WebAssembly and read
 * from npm package fixtures. It checks the spans for a small Go file and the pinned colours of
 * real files. It also checks that concurrent requests share one grammar load and arrive in request
 * order unless one is asked ahead, and that a failed load is remembered per language id and
 * version. Every request returns a future that the tests poll, then read back as one letter per
 * drawn character through the syntax test helpers.
 */
#include "LinkTestSupport.hpp"
#include "Model/Syntax/WasmHighlighter.hpp"
#include "SyntaxTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <QFile>
#include <QTemporaryDir>

using syntaxtest::drawn;
using syntaxtest::expectPinned;
using syntaxtest::fileLines;
using syntaxtest::lettersOf;
using syntaxtest::npmFixture;

namespace {

// The macro is a string literal fixed at build time, so it joins the relative path with a plain
// "/".
QString fixture(const char* relative) {
    return QStringLiteral(PIVRA_NPM_FIXTURES "/") + QString::fromUtf8(relative);
}

// Grammar and queries come from two separate fixture packages; only the version varies between
// tests, and the failure test shows that loads are cached by it.
InstalledLanguage go(const QString& version = QStringLiteral("0.20.0")) {
    return {QStringLiteral("go"), version,
            fixture("tree-sitter-wasms-0.1.13/package/out/tree-sitter-go.wasm"),
            fixture("tree-sitter-go-0.20.0/package/queries/highlights.scm")};
}

// Polls rather than blocking in result(): on a timeout, or a future finished with no result, the
// expectation fails and an empty SyntaxLines comes back so later assertions report the fault.
SyntaxLines await(QFuture<SyntaxLines> future) {
    EXPECT_TRUE(linktest::waitUntil([&] { return future.isFinished(); }));
    return future.isFinished() && future.resultCount() > 0 ? future.result() : SyntaxLines();
}

}  // namespace

TEST(WasmHighlighter, ColoursAFileWithARealWebAssemblyGrammar) {
    WasmHighlighter highlighter;
    const QStringList lines{QStringLiteral("package main"), QString(),
                            QStringLiteral("// Add adds. \u00fc"),
                            QStringLiteral("func Add(a int) string { return \"\U0001F600\" }")};
    // The blank second line still gets an entry: spans has one per input line, four here.
    const SyntaxLines spans = await(highlighter.spans(lines, go()));
    ASSERT_EQ(spans.size(), 4U);
    EXPECT_EQ(lettersOf(lines, spans, 0, QStringLiteral("package")), "kkkkkkk");
    // The whole line is comment, and the u-umlaut is one character, so 14 letters in all.
    EXPECT_EQ(drawn(lines, spans)[2], "cccccccccccccc");
    EXPECT_EQ(lettersOf(lines, spans, 3, QStringLiteral("func")), "kkkk");
    EXPECT_EQ(lettersOf(lines, spans, 3, QStringLiteral("Add")), "fff");
    EXPECT_EQ(lettersOf(lines, spans, 3, QStringLiteral("int")), "ttt");
    EXPECT_EQ(lettersOf(lines, spans, 3, QStringLiteral("return")), "kkkkkk");
    // The string holds one character of two UTF-16 units: three characters in all.
    EXPECT_EQ(drawn(lines, spans)[3].substr(32, 5), "sss..");
}

TEST(WasmHighlighter, RealFilesKeepTheirPinnedColours) {
    const auto grammar = [](const char* name, const char* version, const char* queries) {
        return InstalledLanguage{
            QString::fromUtf8(name), QString::fromUtf8(version),
            npmFixture(QStringLiteral("tree-sitter-wasms-0.1.13/package/out/tree-sitter-%1.wasm")
                           .arg(QString::fromUtf8(name))),
            npmFixture(QString::fromUtf8(queries))};
    };
    const InstalledLanguage c =
        grammar("c", "0.20.8", "tree-sitter-c-0.20.8/package/queries/highlights.scm");
    const InstalledLanguage javascript = grammar(
        "javascript", "0.23.1", "tree-sitter-javascript-0.23.1/package/queries/highlights.scm");
    // Holds a reference, which stays valid because c and javascript outlive the vector in this
    // scope.
    struct Pinned {
        const InstalledLanguage& language;
        QString path;
        QString pin;
    };
    const std::vector<Pinned> files{
        {c, QStringLiteral("tree-sitter-html-0.20.1/package/src/scanner.c"),
         QStringLiteral("wasm-c-html-scanner.c.spans")},
        {c, QStringLiteral("tree-sitter-json-0.24.8/package/src/tree_sitter/array.h"),
         QStringLiteral("wasm-c-array.h.spans")},
        {javascript, QStringLiteral("tree-sitter-swift-0.7.1/package/grammar.js"),
         QStringLiteral("wasm-javascript-swift-grammar.js.spans")},
    };
    WasmHighlighter highlighter;
    for (const auto& [language, path, pin] : files) {
        SCOPED_TRACE(path.toStdString());
        const QStringList lines = fileLines(npmFixture(path));
        const SyntaxLines spans = await(highlighter.spans(lines, language));
        // One entry per file line; the cast bridges QStringList's signed size to the unsigned
        // size_t.
        ASSERT_EQ(spans.size(), static_cast<size_t>(lines.size()));
        // Compares against the pin file of that name, so any change in the grammar's output shows
        // as a test failure.
        expectPinned(pin, lines, spans);
    }
}

TEST(WasmHighlighter, ConcurrentRequestsShareOneLoadAndArriveInOrder) {
    WasmHighlighter highlighter;
    const QStringList first{QStringLiteral("package a")};
    const QStringList second{QStringLiteral("package b"), QStringLiteral("// b")};
    QFuture<SyntaxLines> one = highlighter.spans(first, go());
    QFuture<SyntaxLines> two = highlighter.spans(second, go());
    QObject context;
    std::vector<int> order;
    one.then(&context, [&](const SyntaxLines&) { order.push_back(1); });
    two.then(&context, [&](const SyntaxLines&) { order.push_back(2); });
    ASSERT_TRUE(linktest::waitUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // Both requests name the same go() language, so the second waits on the first's load instead
    // of starting its own.
    EXPECT_EQ(highlighter.loadsStarted(), 1);
    EXPECT_EQ(two.result().size(), 2U);
    EXPECT_EQ(lettersOf(second, two.result(), 1, QStringLiteral("// b")), "cccc");
}

TEST(WasmHighlighter, ARequestAheadIsTakenBeforeTheRequestsWaiting) {
    // The rows on screen of a file clicked while whole files are still being coloured.
    WasmHighlighter highlighter;
    QStringList whole;
    // Three thousand lines keep the first request busy long enough for the later two to queue
    // behind it.
    for (int i = 0; i < 3000; ++i)
        whole << QStringLiteral("func f%1(a int) int { return a + %1 }").arg(i);
    const QStringList window{QStringLiteral("package shown")};
    QFuture<SyntaxLines> first = highlighter.spans(whole, go());
    QFuture<SyntaxLines> second = highlighter.spans(whole, go());
    // The third argument asks for this request to go ahead of those waiting.
    QFuture<SyntaxLines> ahead = highlighter.spans(window, go(), true);
    QObject context;
    std::vector<int> order;
    first.then(&context, [&](const SyntaxLines&) { order.push_back(1); });
    second.then(&context, [&](const SyntaxLines&) { order.push_back(2); });
    ahead.then(&context, [&](const SyntaxLines&) { order.push_back(3); });
    ASSERT_TRUE(linktest::waitUntil([&] { return order.size() == 3; }));
    // The first may be running when the request ahead comes; the second is still waiting.
    EXPECT_LT(std::find(order.begin(), order.end(), 3), std::find(order.begin(), order.end(), 2));
    // The request ahead is still coloured in full, not skipped.
    EXPECT_EQ(lettersOf(window, ahead.result(), 0, QStringLiteral("package")), "kkkkkkk");
}

TEST(WasmHighlighter, AFailedLoadIsFinalForItsVersionAndANewVersionLoadsAfresh) {
    QTemporaryDir dir;
    InstalledLanguage broken = go(QStringLiteral("1"));
    broken.grammar = dir.filePath(QStringLiteral("grammar.wasm"));
    QFile bad(broken.grammar);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not WebAssembly");
    bad.close();
    WasmHighlighter highlighter;
    const QStringList lines{QStringLiteral("package main")};
    // A grammar that will not load still resolves the future, with one empty entry per line.
    EXPECT_EQ(await(highlighter.spans(lines, broken)), SyntaxLines(1));
    EXPECT_EQ(highlighter.loadsStarted(), 1);
    // Now the file would load, but this id and version failed: no new attempt.
    QFile::remove(broken.grammar);
    // The copied grammar would now load, yet loadsStarted stays 1 because the id and version are
    // unchanged.
    QFile::copy(go().grammar, broken.grammar);
    EXPECT_EQ(await(highlighter.spans(lines, broken)), SyntaxLines(1));
    EXPECT_EQ(highlighter.loadsStarted(), 1);
    // A new version is a new cache key, so a second load starts and colours the line.
    broken.version = QStringLiteral("2");
    EXPECT_FALSE(await(highlighter.spans(lines, broken))[0].empty());
    EXPECT_EQ(highlighter.loadsStarted(), 2);
    // No lines in gives no entries out, even with a loaded grammar.
    EXPECT_TRUE(await(highlighter.spans({}, broken)).empty());
}
