// Syntax colours of a patch: the two batched sides, the marked text of a line, and the patch
// view's cache that is only ever used for the patch it was made from.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include "LinkTestSupport.hpp"

#include "Design/Theme.hpp"
#include "Model/Diff/PatchGrammars.hpp"
#include "Model/Diff/PatchSyntax.hpp"
#include "Model/Syntax/LanguageStore.hpp"
#include "PatchTestSupport.hpp"
#include "Views/Diff/DiffTheme.hpp"
#include "Views/Diff/PatchTextMarker.hpp"
#include "Views/Diff/PatchView.hpp"

using namespace patchtest;

namespace {

// Colours every text whole with the token given by its first character ('k' keyword, 's'
// string, anything else: none); records the batches it was asked for and answers when told.
class FakeGrammars : public PatchGrammarSource {
  public:
    quint64 revision() const override { return m_revision; }
    void bump() {
        ++m_revision;
        emit revisionChanged();
    }
    std::optional<PatchSpansFunction> grammarFor(const QString& path) const override {
        if (!path.endsWith(".k"))
            return std::nullopt;
        return [this](const QStringList& texts, auto done) {
            asked << texts;
            pending.push_back([texts, done] {
                QList<QList<PatchSyntaxSpan>> result;
                for (const QString& text : texts) {
                    const int token = text.startsWith('k') ? 1 : text.startsWith('s') ? 2 : 0;
                    result.append(token ? QList<PatchSyntaxSpan>{{{0, text.size()}, token}}
                                        : QList<PatchSyntaxSpan>());
                }
                done(result);
            });
        };
    }
    void answerAll() {
        auto all = std::move(pending);
        pending.clear();
        for (auto& answer : all)
            answer();
    }

    mutable QList<QStringList> asked;
    mutable std::vector<std::function<void()>> pending;

  private:
    quint64 m_revision = 0;
};

DiffFile fileWith(const QString& path, const QString& patch) {
    DiffFile file;
    file.path = path;
    file.patch = patch;
    return file;
}

}  // namespace

TEST(PatchSyntax, HighlightsBothSidesInOneBatchEachAndContextLinesTakeTheNewSide) {
    // The old side reads "k..." as a keyword line, the new side colours by its own texts.
    const auto lines = PatchLine::parse(diffText({"@@ -1,2 +1,2 @@", " shared", "-kold", "+snew"}));
    QList<QStringList> asked;
    auto spans = [&](const QStringList& texts, auto done) {
        asked << texts;
        const bool oldSide = texts.contains("kold");
        QList<QList<PatchSyntaxSpan>> result;
        for (const QString& text : texts)
            result.append({{{0, 1}, oldSide ? 3 : text == "snew" ? 2 : 6}});
        if (!oldSide)
            result.removeLast();  // fewer lists than lines: the last line stays uncoloured
        done(result);
    };
    std::optional<PatchSyntaxMap> map;
    highlightPatch(lines, spans, [&](PatchSyntaxMap m) { map = std::move(m); });
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(asked, (QList<QStringList>{{"shared", "kold"}, {"shared", "snew"}}));
    EXPECT_FALSE(map->contains(0)) << "hunk rows get no spans";
    EXPECT_EQ(map->value(1), (QList<PatchSyntaxSpan>{{{0, 1}, 6}})) << "the new side's colours";
    EXPECT_EQ(map->value(2), (QList<PatchSyntaxSpan>{{{0, 1}, 3}}));
    EXPECT_FALSE(map->contains(3));
}

TEST(PatchSyntax, MarksSyntaxColoursAndChangedWordsIndependentlyAndClipsRangesOutsideTheText) {
    QPalette palette;
    auto line = patchtest::line(1, PatchLine::Kind::Added, "let x = 1");
    line.changes = {{4, 5}};
    const QList<PatchSyntaxSpan> spans{{{0, 5}, 1}, {{4, 99}, 4}, {{-3, 0}, 2}};
    const auto formats = PatchTextMarker::formats(line, &spans, palette);
    // "let " keyword; "x" constant on the changed background; " = 1" constant.
    ASSERT_EQ(formats.size(), 3);
    EXPECT_EQ(std::pair(formats[0].start, formats[0].length), std::pair(0, 4));
    EXPECT_EQ(formats[0].format.foreground().color(), DiffTheme::syntaxColor(1, palette));
    EXPECT_EQ(std::pair(formats[1].start, formats[1].length), std::pair(4, 1));
    EXPECT_TRUE(formats[1].format.foreground().color().isValid());
    EXPECT_TRUE(formats[1].format.background().color().isValid());
    EXPECT_EQ(std::pair(formats[2].start, formats[2].length), std::pair(5, 4));

    // A changed word on a context line gets no background; an empty line shows one space.
    auto context = patchtest::line(2, PatchLine::Kind::Context, "");
    context.changes = {{0, 1}};
    EXPECT_TRUE(PatchTextMarker::formats(context, nullptr, palette).isEmpty());
    EXPECT_EQ(PatchTextMarker::shownText(context), " ");
}

TEST(PatchSyntax, EverySyntaxColourReadsOnAChangedWordInBothAppearances) {
    for (const bool dark : {false, true}) {
        const QPalette palette = Theme::windowPalette(dark);
        for (const auto kind : {PatchLine::Kind::Added, PatchLine::Kind::Removed}) {
            auto line = patchtest::line(1, kind, "word");
            line.changes = {{0, 4}};
            const QColor background = DiffTheme::over(
                DiffTheme::withAlpha(
                    kind == PatchLine::Kind::Added ? Theme::green(dark) : Theme::red(dark), 0.35),
                DiffTheme::over(DiffTheme::lineTint(palette, kind == PatchLine::Kind::Added),
                                palette.color(QPalette::Base)));
            for (int token = 1; token <= 7; ++token) {
                const QList<PatchSyntaxSpan> spans{{{0, 4}, token}};
                const auto formats = PatchTextMarker::formats(line, &spans, palette);
                ASSERT_EQ(formats.size(), 1);
                EXPECT_GE(DiffTheme::contrast(formats[0].format.foreground().color(), background),
                          4.5)
                    << (dark ? "dark" : "light") << " token " << token << " on "
                    << (kind == PatchLine::Kind::Added ? "added" : "removed");
            }
        }
    }
}

TEST(PatchSyntax, TheViewUsesAHighlightOnlyForThePatchItWasMadeFrom) {
    FakeGrammars grammars;
    PatchView view(&grammars);
    view.setFile(fileWith("a.txt", diffText({"@@ -1 +1 @@", "+kw"})));
    EXPECT_TRUE(grammars.asked.isEmpty()) << "no grammar for this file";

    const QString first = diffText({"@@ -1 +1 @@", "-kold", "+snew"});
    view.setFile(fileWith("f.k", first));
    ASSERT_EQ(grammars.pending.size(), 2u);
    grammars.answerAll();
    ASSERT_TRUE(view.syntax().has_value());
    EXPECT_EQ(view.syntax()->patch, first);
    EXPECT_EQ(view.syntax()->spans.value(2).value(0).token, 2);

    // A new patch: its run is asked; an answer for the old run would not be applied to it.
    const QString second = diffText({"@@ -1 +1 @@", "-snew", "+knewer"});
    view.setFile(fileWith("f.k", second));
    EXPECT_EQ(view.syntax()->patch, first) << "kept, but not used for the new patch";
    grammars.answerAll();
    EXPECT_EQ(view.syntax()->patch, second);
    EXPECT_EQ(view.syntax()->spans.value(2).value(0).token, 1);

    // A grammar installed or removed (a new revision) highlights the same patch again.
    grammars.bump();
    EXPECT_EQ(grammars.pending.size(), 2u);
    grammars.answerAll();
}

TEST(PatchSyntax, BuiltInGrammarsColourAPatchOfTheirLanguage) {
    PatchGrammars grammars;
    EXPECT_FALSE(grammars.grammarFor("Makefile").has_value());
    PatchView view(&grammars);
    const QString patch = diffText({"@@ -1 +1 @@", "-let old = 1;", "+const answer = \"yes\";"});
    view.setFile(fileWith("src/app.ts", patch));
    ASSERT_TRUE(linktest::waitUntil([&] { return view.syntax().has_value(); }));
    EXPECT_EQ(view.syntax()->patch, patch);
    // "const" is a keyword and the string literal a string on the new side.
    const auto spans = view.syntax()->spans.value(2);
    ASSERT_FALSE(spans.isEmpty());
    EXPECT_EQ(spans.front().range, (TextRange{0, 5}));
    EXPECT_EQ(spans.front().token, 1);
    EXPECT_TRUE(
        std::any_of(spans.begin(), spans.end(), [](const auto& s) { return s.token == 2; }));
}

TEST(PatchSyntax, InstallingAGrammarRecoloursAnOpenDiff) {
    // The real Go grammar and queries of the fixture packages, served to the store from memory.
    auto read = [](const QString& relative) {
        QFile file(QStringLiteral(PIVRA_NPM_FIXTURES "/") + relative);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray wasm = read("tree-sitter-wasms-0.1.13/package/out/tree-sitter-go.wasm");
    const QByteArray highlights = read("tree-sitter-go-0.20.0/package/queries/highlights.scm");
    ASSERT_FALSE(wasm.isEmpty());
    ASSERT_FALSE(highlights.isEmpty());
    auto fileOf = [](const QString& name, const QByteArray& bytes) {
        return LanguageCatalog::File{
            QUrl("https://example.invalid/" + name),
            QString::fromLatin1(
                QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()),
            bytes.size()};
    };
    LanguageCatalog::Entry go;
    go.id = "go";
    go.name = "Go";
    go.extensions = {"go"};
    go.source = QUrl("https://example.invalid/go");
    go.version = "0.20.0";
    go.grammar = fileOf("go.wasm", wasm);
    go.queries = {fileOf("highlights.scm", highlights)};
    LanguageCatalog catalog({go});
    QTemporaryDir dir;
    LanguageStore store(catalog, dir.filePath("Languages"),
                        [&](const QUrl& url, std::function<void(Result<QByteArray>)> done) {
                            const QByteArray bytes =
                                url.fileName() == "go.wasm" ? wasm : highlights;
                            QTimer::singleShot(0, [done, bytes] { done(bytes); });
                        });
    PatchGrammars grammars(&store);
    PatchView view(&grammars);
    const QString patch = diffText({"@@ -1 +1 @@", "-package old", "+package main"});
    view.setFile(fileWith("cmd/main.go", patch));
    EXPECT_FALSE(view.syntax().has_value()) << "no grammar knows Go yet";

    store.install(go);
    ASSERT_TRUE(linktest::waitUntil([&] { return view.syntax().has_value(); }));
    EXPECT_EQ(view.syntax()->patch, patch);
    const auto spans = view.syntax()->spans.value(2);
    ASSERT_FALSE(spans.isEmpty());
    EXPECT_EQ(spans.front(), (PatchSyntaxSpan{{0, 7}, 1})) << "package is a keyword";
}
