#include "LinkTestSupport.hpp"
#include "Model/Syntax/WasmHighlighter.hpp"
#include "SyntaxTestSupport.hpp"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using syntaxtest::drawn;
using syntaxtest::lettersOf;

namespace {

QString fixture(const char* relative) {
    return QStringLiteral(PIVRA_NPM_FIXTURES "/") + QString::fromUtf8(relative);
}

InstalledLanguage go(const QString& version = QStringLiteral("0.20.0")) {
    return {QStringLiteral("go"), version,
            fixture("tree-sitter-wasms-0.1.13/package/out/tree-sitter-go.wasm"),
            fixture("tree-sitter-go-0.20.0/package/queries/highlights.scm")};
}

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
    const SyntaxLines spans = await(highlighter.spans(lines, go()));
    ASSERT_EQ(spans.size(), 4U);
    EXPECT_EQ(lettersOf(lines, spans, 0, QStringLiteral("package")), "kkkkkkk");
    EXPECT_EQ(drawn(lines, spans)[2], "cccccccccccccc");
    EXPECT_EQ(lettersOf(lines, spans, 3, QStringLiteral("func")), "kkkk");
    EXPECT_EQ(lettersOf(lines, spans, 3, QStringLiteral("Add")), "fff");
    EXPECT_EQ(lettersOf(lines, spans, 3, QStringLiteral("int")), "ttt");
    EXPECT_EQ(lettersOf(lines, spans, 3, QStringLiteral("return")), "kkkkkk");
    // The string holds one character of two UTF-16 units: three characters in all.
    EXPECT_EQ(drawn(lines, spans)[3].substr(32, 5), "sss..");
}
