/*
 * Checks the grammar-based highlighter end to end: each linked grammar must load, parse a small
 * source without error and colour chosen tokens, and real files must keep the spans pinned in data
 * files. Source text is split into lines, SyntaxHighlighter::spans returns one span list per line,
 * and the support helpers draw those lists as one letter per character, so expectations read as
 * strings such as "kkkk". Further cases cover empty input, TypeScript using JavaScript's patterns,
 * characters of several UTF-16 units, definitions found by tags queries, and highlighting from
 * many threads at once.
 */
#include "Model/Syntax/SyntaxHighlighter.hpp"
#include "SyntaxTestSupport.hpp"

#include <gtest/gtest.h>

#include <QThreadPool>
#include <QtConcurrent>

using syntaxtest::dataFile;
using syntaxtest::drawn;
using syntaxtest::expectPinned;
using syntaxtest::fileLines;
using syntaxtest::lettersOf;
using syntaxtest::npmFixture;

// Lets gtest print a CodeDefinition as "name:kind first-last" when the definition vectors below
// differ, instead of falling back to a byte dump.
void PrintTo(const CodeDefinition& definition, std::ostream* out) {
    *out << definition.name.toStdString() << ':' << definition.kind.toStdString() << ' '
         << definition.firstLine << '-' << definition.lastLine;
}

namespace {

// One expectation: `line` is a zero-based index into the fixture's lines, and `word` is matched at
// its first occurrence in that line only, so a word that appears twice is checked just where it
// first appears.
struct Expect {
    int line;
    const char* word;
    const char* letters;  // one per character of the word
};

// A language, its source and the tokens to check; the source is split on '\n' only, so a trailing
// newline yields a last empty line.
struct Fixture {
    SyntaxLanguage language;
    const char* source;
    std::vector<Expect> expected;
};

// Splitting keeps empty pieces: the Python fixture ends in "\n" and so gives seven lines, the last
// empty, and spans must still return seven lists.
QStringList linesOf(const char* source) {
    return QString::fromUtf8(source).split(u'\n');
}

// A small real file per linked grammar, and tokens each one must colour.
const std::vector<Fixture>& fixtures() {
    // A function-local static, built once and kept until the program ends, so the threads test can
    // capture its elements by reference. In the Markdown row the fence "```" stays uncoloured
    // while its language name "sh" is a string, and the code inside the block is uncoloured.
    static const std::vector<Fixture> all{
        {SyntaxLanguage::Swift,
         "import Foundation\n// Greets.\nfunc greet(name: String) -> String {\n"
         "    let count = 42\n    return \"Hi \\(name)\"\n}",
         {{0, "import", "kkkkkk"},
          {1, "// Greets.", "cccccccccc"},
          {2, "func", "kkkk"},
          {2, "greet", "fffff"},
          {2, "String", "tttttt"},
          {3, "42", "nn"},
          {4, "return", "kkkkkk"},
          {4, "\"Hi ", "ssss"}}},
        {SyntaxLanguage::Rust,
         "use std::io;\n/// Docs.\npub fn main() -> Result<(), String> {\n"
         "    let x: u32 = 7;\n    println!(\"{}\", x);\n    Ok(())\n}",
         {{0, "use", "kkk"},
          {1, "/// Docs.", "ccccccccc"},
          {2, "fn", "kk"},
          {2, "main", "ffff"},
          {2, "Result", "tttttt"},
          {3, "u32", "ttt"},
          {3, "7", "n"},
          {4, "println!", "ffffffff"},
          {4, "\"{}\"", "ssss"},
          {5, "Ok", "ff"}}},
        {SyntaxLanguage::TypeScript,
         "interface Point { x: number }\n// origin\nexport function origin(): Point {\n"
         "  const label = 'zero';\n  return { x: 0 };\n}",
         {{0, "interface", "kkkkkkkkk"},
          {0, "Point", "ttttt"},
          {0, "number", "tttttt"},
          {1, "// origin", "ccccccccc"},
          {2, "export", "kkkkkk"},
          {2, "origin", "ffffff"},
          {3, "const", "kkkkk"},
          {3, "'zero'", "ssssss"},
          {4, "0", "n"}}},
        {SyntaxLanguage::Tsx,
         "type Props = { title: string };\n"
         "export const Card = (p: Props) => <div className=\"card\">{p.title}</div>;",
         {{0, "type", "kkkk"},
          {0, "Props", "ttttt"},
          {1, "const", "kkkkk"},
          {1, "div", "ttt"},
          {1, "\"card\"", "ssssss"}}},
        {SyntaxLanguage::JavaScript,
         "// add\nfunction add(a, b) { return a + b; }\nconst s = `sum ${add(1, 2)}`;\n"
         "const el = <span>{s}</span>;",
         {{0, "// add", "cccccc"},
          {1, "function", "kkkkkkkk"},
          {1, "add", "fff"},
          {1, "return", "kkkkkk"},
          {2, "`sum ", "sssss"},
          {2, "1", "n"},
          {3, "span", "tttt"}}},
        {SyntaxLanguage::Python,
         "import os\n\nclass Box:\n    \"\"\"A box.\"\"\"\n    def size(self) -> int:\n"
         "        return len(os.sep) + 1  # one\n",
         {{0, "import", "kkkkkk"},
          {2, "class", "kkkkk"},
          {3, "\"\"\"A box.\"\"\"", "ssssssssssss"},
          {4, "def", "kkk"},
          {4, "size", "ffff"},
          {5, "len", "fff"},
          {5, "1", "n"},
          {5, "# one", "ccccc"}}},
        {SyntaxLanguage::Kotlin,
         "package demo\nimport kotlin.math.max\n// entry\nfun main(args: Array<String>) {\n"
         "    val n = 3\n    println(\"n=$n\")\n}",
         {{1, "import", "kkkkkk"},
          {2, "// entry", "cccccccc"},
          {3, "fun", "kkk"},
          {3, "main", "ffff"},
          {3, "Array", "ttttt"},
          {4, "val", "kkk"},
          {4, "3", "n"},
          {5, "println", "fffffff"},
          {5, "\"n=", "sss"}}},
        {SyntaxLanguage::Json,
         "{\n  \"name\": \"pivra\",\n  \"size\": 12.5,\n  \"on\": true,\n  \"none\": null\n}",
         {{1, "\"pivra\"", "sssssss"},
          {2, "12.5", "nnnn"},
          {3, "true", "nnnn"},
          {4, "null", "nnnn"}}},
        {SyntaxLanguage::Yaml,
         "# settings\nname: pivra\ncount: 3\nenabled: true\nlist:\n  - \"one\"",
         {{0, "# settings", "cccccccccc"},
          {2, "3", "n"},
          {3, "true", "nnnn"},
          {5, "\"one\"", "sssss"}}},
        {SyntaxLanguage::Markdown,
         "# Title\n\nSome text.\n\n```sh\nls -l\n```\n\n## Part two\n",
         {{0, "Title", "hhhhh"},
          {4, "```sh", "...ss"},
          {5, "ls -l", "....."},
          {8, "Part two", "hhhhhhhh"}}},
    };
    return all;
}

}  // namespace

TEST(SyntaxHighlighter, EveryLinkedGrammarLoadsParsesItsFixtureAndColoursItsTokens) {
    for (const Fixture& fixture : fixtures()) {
        const QString name = syntaxLanguageRawValue(fixture.language);
        SCOPED_TRACE(name.toStdString());
        // An empty string is expected from loadError; the SCOPED_TRACE above names the language in
        // any failure.
        EXPECT_EQ(SyntaxHighlighter::loadError(fixture.language), QString());
        const QStringList lines = linesOf(fixture.source);
        // Parsing is checked apart from colouring, so a fixture with a syntax error fails here
        // rather than only as a wrong letter further down.
        EXPECT_TRUE(SyntaxHighlighter::parsesWithoutError(lines, fixture.language));
        const SyntaxLines spans = SyntaxHighlighter::spans(lines, fixture.language);
        // Asserted rather than expected: the checks below index the drawn lines by `expect.line`,
        // which needs exactly one list per line.
        ASSERT_EQ(spans.size(), static_cast<size_t>(lines.size()));
        for (const Expect& expect : fixture.expected) {
            SCOPED_TRACE(expect.word);
            EXPECT_EQ(lettersOf(lines, spans, expect.line, QString::fromUtf8(expect.word)),
                      expect.letters)
                << "line " << expect.line << ": "
                << drawn(lines, spans)[static_cast<size_t>(expect.line)];
        }
    }
}

// Real files, from the grammar packages where one exists for the language and written for the test
// where none does (Swift, TSX, Python, Kotlin), with characters of several UTF-16 units and
// grapheme clusters of several characters among them.
TEST(SyntaxHighlighter, RealFilesKeepTheirPinnedColours) {
    // A real file, the language it is highlighted as, and the name of its pin file under the test
    // data's syntax folder.
    struct Pinned {
        SyntaxLanguage language;
        QString path;
        const char* pin;
    };
    // Some files are highlighted under two languages (tree-sitter-web.d.ts as TypeScript and TSX,
    // define-grammar.js as TypeScript and JavaScript), each with its own pin file.
    const std::vector<Pinned> files{
        {SyntaxLanguage::Swift, npmFixture("tree-sitter-c-sharp-0.20.0/package/Package.swift"),
         "swift-Package.swift.spans"},
        {SyntaxLanguage::Swift, dataFile("Inventory.swift"), "swift-Inventory.swift.spans"},
        {SyntaxLanguage::Rust, npmFixture("tree-sitter-java-0.20.2/package/bindings/rust/lib.rs"),
         "rust-lib.rs.spans"},
        {SyntaxLanguage::Rust, npmFixture("tree-sitter-cpp-0.20.4/package/bindings/rust/build.rs"),
         "rust-build.rs.spans"},
        {SyntaxLanguage::TypeScript,
         npmFixture("web-tree-sitter-0.20.8/package/tree-sitter-web.d.ts"),
         "typescript-tree-sitter-web.d.ts.spans"},
        {SyntaxLanguage::TypeScript,
         npmFixture("tree-sitter-typescript-0.23.2/package/bindings/node/index.d.ts"),
         "typescript-index.d.ts.spans"},
        {SyntaxLanguage::TypeScript,
         npmFixture("tree-sitter-typescript-0.23.2/package/common/define-grammar.js"),
         "typescript-define-grammar.js.spans"},
        {SyntaxLanguage::Tsx, dataFile("Basket.tsx"), "tsx-Basket.tsx.spans"},
        {SyntaxLanguage::Tsx, npmFixture("web-tree-sitter-0.20.8/package/tree-sitter-web.d.ts"),
         "tsx-tree-sitter-web.d.ts.spans"},
        {SyntaxLanguage::JavaScript,
         npmFixture("tree-sitter-typescript-0.23.2/package/common/define-grammar.js"),
         "javascript-define-grammar.js.spans"},
        {SyntaxLanguage::JavaScript,
         npmFixture("tree-sitter-grammars-tree-sitter-yaml-0.7.1/package/grammar.js"),
         "javascript-yaml-grammar.js.spans"},
        {SyntaxLanguage::Python, dataFile("shop.py"), "python-shop.py.spans"},
        {SyntaxLanguage::Kotlin, dataFile("Orders.kt"), "kotlin-Orders.kt.spans"},
        {SyntaxLanguage::Json, npmFixture("tree-sitter-php-0.22.7/package/package.json"),
         "json-package.json.spans"},
        {SyntaxLanguage::Yaml,
         npmFixture("tree-sitter-bash-0.20.5/package/.github/workflows/publish.yml"),
         "yaml-publish.yml.spans"},
        {SyntaxLanguage::Yaml,
         npmFixture("tree-sitter-c-0.20.8/package/.github/ISSUE_TEMPLATE/bug_report.yml"),
         "yaml-bug_report.yml.spans"},
        {SyntaxLanguage::Markdown,
         npmFixture("tree-sitter-grammars-tree-sitter-markdown-0.3.2/package/README.md"),
         "markdown-README.md.spans"},
        {SyntaxLanguage::Markdown, npmFixture("tree-sitter-java-0.20.2/package/CONTRIBUTING.md"),
         "markdown-CONTRIBUTING.md.spans"},
    };
    for (const Pinned& file : files) {
        SCOPED_TRACE(file.path.toStdString());
        // A file that cannot be read is reported by fileLines as a failure and gives no lines, so
        // the loop still goes on to the other files.
        const QStringList lines = fileLines(file.path);
        const SyntaxLines spans = SyntaxHighlighter::spans(lines, file.language);
        ASSERT_EQ(spans.size(), static_cast<size_t>(lines.size()));
        // Compares with the stored pin, or rewrites the pin when PIVRA_WRITE_SYNTAX_PINS is 1 in
        // the environment.
        expectPinned(QString::fromUtf8(file.pin), lines, spans);
    }
}

TEST(SyntaxHighlighter, NoLinesGiveNoListsAndEveryLineGetsOneList) {
    // An empty line list gives an empty result, not a single empty list.
    EXPECT_TRUE(SyntaxHighlighter::spans({}, SyntaxLanguage::Rust).empty());
    const QStringList lines{QStringLiteral("fn x() {"), QString(), QStringLiteral("}")};
    const SyntaxLines spans = SyntaxHighlighter::spans(lines, SyntaxLanguage::Rust);
    ASSERT_EQ(spans.size(), 3U);
    // The empty middle line still gets its own, empty list, so list indices stay aligned with line
    // indices.
    EXPECT_TRUE(spans[1].empty());
}

TEST(SyntaxHighlighter, TypeScriptTakesJavaScriptPatternsBeforeItsOwn) {
    // "require" is a builtin function only in JavaScript's query; "number" a type only in
    // TypeScript's.
    const QStringList lines{QStringLiteral("const fs = require('fs'); let n: number = 1;")};
    // Both words must come out coloured, so JavaScript's patterns and TypeScript's own both apply
    // to the one TypeScript line.
    const SyntaxLines spans = SyntaxHighlighter::spans(lines, SyntaxLanguage::TypeScript);
    EXPECT_EQ(lettersOf(lines, spans, 0, QStringLiteral("require")), "fffffff");
    EXPECT_EQ(lettersOf(lines, spans, 0, QStringLiteral("number")), "tttttt");
}

TEST(SyntaxHighlighter, UnicodeBeforeATokenShiftsItByCharactersNotUnits) {
    const QStringList lines{QStringLiteral("let s = \"\U0001F600\u00e9\"; // \u00fcber")};
    const SyntaxLines spans = SyntaxHighlighter::spans(lines, SyntaxLanguage::Rust);
    // Letters count characters, not UTF-16 units: "let s = " is 8 letters, the quoted string of
    // U+1F600 and "é" is 4 (the emoji is two units but one letter), "; " is 2 and "// über" is 7,
    // 21 in all.
    EXPECT_EQ(drawn(lines, spans)[0], "kkk.....ssss..ccccccc");
}

TEST(SyntaxHighlighter, DefinitionsCarryNameKindAndLineRange) {
    const QStringList lines = linesOf(
        "/// A point.\nstruct Point {\n    x: i32,\n}\n\nimpl Point {\n    fn len(&self) -> i32 {"
        " 0 }\n}\nfn main() {}");
    const std::vector<CodeDefinition> definitions =
        SyntaxHighlighter::definitions(lines, SyntaxLanguage::Rust);
    // EXPECT_EQ compares the vectors element by element, so the definitions must come back in
    // exactly this order, the duplicate "len" included.
    const std::vector<CodeDefinition> expected{
        {QStringLiteral("Point"), QStringLiteral("class"), 1, 3},
        {QStringLiteral("len"), QStringLiteral("method"), 6, 6},
        // Rust's tags query also finds every function item, a method too.
        {QStringLiteral("len"), QStringLiteral("function"), 6, 6},
        {QStringLiteral("main"), QStringLiteral("function"), 8, 8},
    };
    EXPECT_EQ(definitions, expected);
    // Kotlin ships no tags query; JSON none either.
    EXPECT_TRUE(
        SyntaxHighlighter::definitions(linesOf("fun main() {}"), SyntaxLanguage::Kotlin).empty());
    // No lines give no definitions, even for a grammar that has a tags query.
    EXPECT_TRUE(SyntaxHighlighter::definitions({}, SyntaxLanguage::Rust).empty());
}

TEST(SyntaxHighlighter, DefinitionsOfTypeScriptComeFromBothTagsQueries) {
    const QStringList lines =
        linesOf("function plain() {}\ninterface Shape {\n  area(): number;\n}\n");
    std::vector<QString> names;
    for (const CodeDefinition& definition :
         SyntaxHighlighter::definitions(lines, SyntaxLanguage::TypeScript)) {
        names.push_back(definition.name + u':' + definition.kind);
    }
    // Searched for rather than compared whole, so any further definitions the two queries add do
    // not fail the test.
    EXPECT_NE(std::find(names.begin(), names.end(), QStringLiteral("plain:function")), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), QStringLiteral("Shape:interface")),
              names.end());
}

TEST(SyntaxHighlighter, ManyThreadsHighlightAtOnceWithTheSameResult) {
    QList<QFuture<SyntaxLines>> futures;
    for (int round = 0; round < 3; ++round) {
        for (const Fixture& fixture : fixtures()) {
            // Each task highlights one fixture on the global pool; capturing the fixture by
            // reference works because fixtures() returns a static that outlives every future.
            futures.append(QtConcurrent::run(QThreadPool::globalInstance(), [&fixture] {
                return SyntaxHighlighter::spans(linesOf(fixture.source), fixture.language);
            }));
        }
    }
    for (qsizetype i = 0; i < futures.size(); ++i) {
        // Futures were appended fixture by fixture in each of three rounds, so index i modulo the
        // fixture count finds its fixture: with ten fixtures, future 13 is fixture 3, the TSX one.
        const Fixture& fixture = fixtures()[static_cast<size_t>(i) % fixtures().size()];
        // result() blocks until the task is done; each result must equal a fresh run on the test's
        // own thread.
        EXPECT_EQ(futures[i].result(),
                  SyntaxHighlighter::spans(linesOf(fixture.source), fixture.language));
    }
}
