#include "LinkTestSupport.hpp"
#include "Model/Syntax/CodeGrammar.hpp"
#include "Model/Syntax/SyntaxHighlighter.hpp"

#include <gtest/gtest.h>

#include <QObject>
#include <QThread>

namespace {

InstalledLanguage goLanguage(const QString& version) {
    return {QStringLiteral("go"), version, QStringLiteral("/l/go/grammar.wasm"),
            QStringLiteral("/l/go/highlights.scm")};
}

}  // namespace

TEST(CodeGrammar, BuiltInSpansArriveOffTheCallingThreadAndMatchTheHighlighter) {
    const QStringList lines{QStringLiteral("fn main() {"), QStringLiteral("    let x = 1;"),
                            QStringLiteral("}")};
    QObject context;
    std::optional<SyntaxLines> received;
    const QThread* gui = QThread::currentThread();
    bool ranOnGui = false;
    CodeGrammar::builtIn(SyntaxLanguage::Rust)
        .spans(lines)
        .then(&context, [&](const SyntaxLines& spans) {
            ranOnGui = QThread::currentThread() == gui;
            received = spans;
        });
    ASSERT_TRUE(linktest::waitUntil([&] { return received.has_value(); }));
    EXPECT_TRUE(ranOnGui);
    EXPECT_EQ(*received, SyntaxHighlighter::spans(lines, SyntaxLanguage::Rust));
    EXPECT_FALSE((*received)[0].empty());
}

TEST(CodeGrammar, NoLinesGiveAnEmptyResultAtOnceForEitherKind) {
    for (const CodeGrammar& grammar :
         {CodeGrammar::builtIn(SyntaxLanguage::Json), CodeGrammar::downloaded(goLanguage("1"))}) {
        QFuture<SyntaxLines> future = grammar.spans({});
        EXPECT_TRUE(future.isFinished());
        EXPECT_TRUE(future.result().empty());
    }
}

TEST(CodeGrammar, EqualByKindAndEveryFieldOfADownloadedLanguage) {
    const CodeGrammar rust = CodeGrammar::builtIn(SyntaxLanguage::Rust);
    EXPECT_EQ(rust, CodeGrammar::builtIn(SyntaxLanguage::Rust));
    EXPECT_NE(rust, CodeGrammar::builtIn(SyntaxLanguage::Swift));
    EXPECT_EQ(rust.builtInLanguage(), SyntaxLanguage::Rust);
    EXPECT_EQ(rust.downloadedLanguage(), nullptr);

    const CodeGrammar one = CodeGrammar::downloaded(goLanguage("1"));
    EXPECT_EQ(one, CodeGrammar::downloaded(goLanguage("1")));
    EXPECT_EQ(qHash(one), qHash(CodeGrammar::downloaded(goLanguage("1"))));
    EXPECT_NE(one, CodeGrammar::downloaded(goLanguage("2")));
    EXPECT_NE(qHash(one), qHash(CodeGrammar::downloaded(goLanguage("2"))));
    InstalledLanguage moved = goLanguage("1");
    moved.highlights = QStringLiteral("/elsewhere/highlights.scm");
    EXPECT_NE(one, CodeGrammar::downloaded(moved));
    EXPECT_EQ(one.builtInLanguage(), std::nullopt);
    ASSERT_NE(one.downloadedLanguage(), nullptr);
    EXPECT_EQ(one.downloadedLanguage()->key(), QStringLiteral("go@1"));
}
