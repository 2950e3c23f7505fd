// Syntax colours of a patch: the two batched sides, the marked text of a line, and the patch
// view's cache that is only ever used for the patch it was made from.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>

#include "LinkTestSupport.hpp"

#include "Design/Theme.hpp"
#include "Model/Diff/PatchGrammars.hpp"
#include "Model/Diff/PatchSyntax.hpp"
#include "Model/Syntax/LanguageStore.hpp"
#include "PatchTestSupport.hpp"
#include "Views/Diff/DiffTheme.hpp"
#include "Views/Diff/PatchCanvas.hpp"
#include "Views/Diff/PatchTextMarker.hpp"
#include "Views/Diff/PatchView.hpp"

using namespace patchtest;

namespace {

// Colours every text whole with the token given by its first character ('k' keyword, 's'
// string, anything else: none)
QList<QList<PatchSyntaxSpan>> colourByFirstCharacter(const QStringList& texts) {
    QList<QList<PatchSyntaxSpan>> result;
    for (const QString& text : texts) {
        const int token = text.startsWith('k') ? 1 : text.startsWith('s') ? 2 : 0;
        result.append(token ? QList<PatchSyntaxSpan>{{{0, int(text.size())}, token}}
                            : QList<PatchSyntaxSpan>());
    }
    return result;
}

// Colours by first character; records the batches it was asked for and answers when told.
// `quick` grammars also colour at once, and record those batches in `askedNow`.
class FakeGrammars : public PatchGrammarSource {
  public:
    quint64 revision() const override { return m_revision; }
    void bump() {
        ++m_revision;
        emit revisionChanged();
    }
    std::optional<PatchGrammar> grammarFor(const QString& path) const override {
        if (!path.endsWith(".k"))
            return std::nullopt;
        PatchGrammar grammar;
        grammar.spans = [this](const QStringList& texts, auto done) {
            asked << texts;
            pending.push_back([texts, done] { done(colourByFirstCharacter(texts)); });
        };
        if (quick) {
            grammar.now = [this](const QStringList& texts) {
                askedNow << texts;
                return colourByFirstCharacter(texts);
            };
        }
        return grammar;
    }
    void answerAll() {
        auto all = std::move(pending);
        pending.clear();
        for (auto& answer : all)
            answer();
    }

    bool quick = false;
    mutable QList<QStringList> asked;
    mutable QList<QStringList> askedNow;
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

// Off the changed words, an added or removed line draws its tokens and its numbers in the theme's
// colours on the line's tint: each reads at 4.5:1 there, as on the plain background.
TEST(PatchSyntax, EverySyntaxColourAndTheLineNumbersReadOnAChangedLine) {
    for (const bool dark : {false, true}) {
        const QPalette palette = Theme::windowPalette(dark);
        const QColor base = palette.color(QPalette::Base);
        for (const bool added : {true, false}) {
            const QColor tinted = DiffTheme::over(DiffTheme::lineTint(palette, added), base);
            for (const QColor& background : {base, tinted}) {
                const std::string where =
                    std::string(dark ? "dark" : "light") + (background == base ? " plain"
                                                            : added            ? " added"
                                                                               : " removed");
                for (int token = 1; token <= 7; ++token)
                    EXPECT_GE(
                        DiffTheme::contrast(DiffTheme::syntaxColor(token, palette), background),
                        4.5)
                        << where << " token " << token;
                EXPECT_GE(DiffTheme::contrast(DiffTheme::tertiaryText(palette), background), 4.5)
                    << where << " line numbers";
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
    // The rows on screen first, then the whole patch, each side in one batch.
    ASSERT_EQ(grammars.pending.size(), 4u);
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
    EXPECT_EQ(grammars.pending.size(), 4u);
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

namespace {

// `count` pairs of lines, `first(i)` as context and `second(i)` added after it.
QString longPatch(int count, const std::function<QString(int)>& first,
                  const std::function<QString(int)>& second) {
    QStringList lines{QStringLiteral("@@ -1,%1 +1,%2 @@").arg(count).arg(2 * count)};
    for (int i = 0; i < count; ++i)
        lines << u' ' + first(i) << u'+' + second(i);
    return diffText(lines);
}

bool hasForeground(const QList<QTextLayout::FormatRange>& formats, int start, int length) {
    return std::any_of(formats.begin(), formats.end(), [&](const QTextLayout::FormatRange& f) {
        return f.start == start && f.length == length &&
               f.format.foreground().style() != Qt::NoBrush;
    });
}

// Shows a fake grammar's file of `pairs` context keyword lines ("k0", ...), each followed by an
// added string line ("s0", ...).
void showKeywordsAndStrings(PatchView& view, int pairs) {
    view.resize(700, 500);
    view.show();
    view.setFile(fileWith("long.k", longPatch(
                                        pairs, [](int i) { return QStringLiteral("k%1").arg(i); },
                                        [](int i) { return QStringLiteral("s%1").arg(i); })));
}

// The answers of a fake grammar's first `count` batches, in the order they were asked.
void answerFirst(FakeGrammars& grammars, size_t count) {
    std::vector<std::function<void()>> first(grammars.pending.begin(),
                                             grammars.pending.begin() + qsizetype(count));
    grammars.pending.erase(grammars.pending.begin(), grammars.pending.begin() + qsizetype(count));
    for (auto& answer : first)
        answer();
}

}  // namespace

TEST(PatchSyntax, TheRowsOnScreenOfALongFileAreColouredInItsFirstPaintAndTheRestFollows) {
    PatchGrammars grammars;
    PatchView view(&grammars);
    view.resize(700, 500);
    view.show();
    const int pairs = 2500;
    const QString patch = longPatch(
        pairs, [](int i) { return QStringLiteral("def f_%1(x):").arg(i); },
        [](int i) { return QStringLiteral("    return x + %1").arg(i); });
    view.setFile(fileWith("src/long.py", patch));

    // The first paint, before any event is taken: every "def" on screen is a coloured keyword.
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
    PatchCanvas* canvas = view.canvas();
    const int onScreen = canvas->viewport()->height() / canvas->lineHeight();
    ASSERT_GT(onScreen, 10);
    for (int id = 1; id < onScreen; id += 2)
        EXPECT_TRUE(hasForeground(canvas->laidOutFormats(id), 0, 3)) << "line " << id;
    ASSERT_TRUE(view.syntax().has_value());
    EXPECT_FALSE(view.syntax()->whole) << "only the rows around the screen so far";
    const int lastDef = 2 * pairs - 1;
    EXPECT_FALSE(view.syntax()->spans.contains(lastDef));

    // The whole file follows in the background and leaves the view where it was.
    QScrollBar* bar = canvas->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    const int where = bar->value();
    ASSERT_TRUE(linktest::waitUntil([&] { return view.syntax()->whole; }));
    EXPECT_EQ(bar->value() / canvas->lineHeight(), where / canvas->lineHeight())
        << "the same row stays at the top";
    bar->setValue(bar->maximum());
    view.render(&image);
    EXPECT_TRUE(hasForeground(canvas->laidOutFormats(lastDef), 0, 3));
}

TEST(PatchSyntax, AGrammarOnAThreadOfItsOwnIsAskedForTheRowsOnScreenBeforeTheWholeFile) {
    FakeGrammars grammars;
    PatchView view(&grammars);
    const int pairs = 2000;
    showKeywordsAndStrings(view, pairs);
    ASSERT_EQ(grammars.asked.size(), 4);
    // The window's sides (the old side holds only the context lines), then the whole sides.
    EXPECT_EQ(grammars.asked[0].front(), "k0");
    EXPECT_LT(grammars.asked[0].size(), 200);
    EXPECT_LT(grammars.asked[1].size(), 400);
    EXPECT_EQ(grammars.asked[2].size(), pairs);
    EXPECT_EQ(grammars.asked[3].size(), 2 * pairs);

    answerFirst(grammars, 2);
    ASSERT_TRUE(view.syntax().has_value());
    EXPECT_FALSE(view.syntax()->whole);
    EXPECT_EQ(view.syntax()->spans.value(1).value(0).token, 1);
    EXPECT_EQ(view.syntax()->spans.value(2).value(0).token, 2);
    EXPECT_FALSE(view.syntax()->spans.contains(2 * pairs));

    grammars.answerAll();
    EXPECT_TRUE(view.syntax()->whole);
    EXPECT_EQ(view.syntax()->spans.value(2 * pairs).value(0).token, 2);
}

TEST(PatchSyntax, RowsScrolledIntoViewBeforeTheWholeFileIsInAreColouredAtOnce) {
    FakeGrammars grammars;
    grammars.quick = true;
    PatchView view(&grammars);
    const int pairs = 2000;
    showKeywordsAndStrings(view, pairs);
    ASSERT_EQ(grammars.askedNow.size(), 2) << "the window's two sides, at once";
    EXPECT_EQ(grammars.asked.size(), 2) << "the whole sides, in the background";
    const int last = 2 * pairs;
    EXPECT_FALSE(view.syntax()->spans.contains(last));

    // A jump to the end colours the rows it shows without waiting for the whole file.
    QScrollBar* bar = view.canvas()->verticalScrollBar();
    bar->setValue(bar->maximum());
    EXPECT_EQ(view.syntax()->spans.value(last).value(0).token, 2);
    EXPECT_FALSE(view.syntax()->whole);
    EXPECT_FALSE(view.syntax()->spans.contains(pairs)) << "the middle waits for the whole file";
    const qsizetype asked = grammars.askedNow.size();
    bar->setValue(bar->maximum() - 1);
    EXPECT_EQ(grammars.askedNow.size(), asked) << "rows already coloured are not asked again";

    grammars.answerAll();
    EXPECT_TRUE(view.syntax()->whole);
    EXPECT_EQ(view.syntax()->spans.value(pairs).value(0).token, 2);
    EXPECT_EQ(bar->value(), bar->maximum() - 1);
}

// A large file's whole diff is never coloured whole: only the rows around the screen, as they
// come into view, so that its colours cost memory for what was shown. For a grammar that colours
// at once and for one on a thread of its own.
TEST(PatchSyntax, APatchTooLongToColourWholeIsColouredAroundTheRowsShown) {
    const int pairs = 20000;
    const QString pad(24, u'.');
    const QString patch = longPatch(
        pairs, [&](int i) { return QStringLiteral("k%1").arg(i) + pad; },
        [&](int i) { return QStringLiteral("s%1").arg(i) + pad; });
    ASSERT_GT(patch.size(), PatchView::kColouredWhole);
    for (const bool quick : {true, false}) {
        SCOPED_TRACE(quick ? "colours at once" : "colours on its own thread");
        FakeGrammars grammars;
        grammars.quick = quick;
        PatchView view(&grammars);
        view.resize(700, 500);
        view.show();
        view.setFile(fileWith("long.k", patch));
        ASSERT_TRUE(linktest::waitUntil([&] { return !view.parsing(); }));
        grammars.answerAll();
        ASSERT_TRUE(view.syntax().has_value());
        EXPECT_EQ(view.syntax()->spans.value(2).value(0).token, 2) << "the rows on screen";
        const int last = 2 * pairs;
        EXPECT_FALSE(view.syntax()->spans.contains(last));

        // A jump to the end colours the rows it shows, at once or when the grammar answers.
        QScrollBar* bar = view.canvas()->verticalScrollBar();
        bar->setValue(bar->maximum());
        grammars.answerAll();
        EXPECT_EQ(view.syntax()->spans.value(last).value(0).token, 2);
        EXPECT_FALSE(view.syntax()->spans.contains(pairs)) << "the middle was never shown";
        EXPECT_FALSE(view.syntax()->whole);
        for (const QList<QStringList>* batches : {&grammars.asked, &grammars.askedNow}) {
            for (const QStringList& batch : *batches)
                EXPECT_LT(batch.size(), 1000) << "a window, never a whole side";
        }
    }
}

// A large file's whole diff folds the unchanged lines between its changes: the rows on screen
// show a change near the start and one deep in the file, and only the lines around them are
// coloured, never the folded run between them.
TEST(PatchSyntax, TheFoldedLinesBetweenTwoShownChangesAreNeverColoured) {
    const int count = 40000;
    const int deep = 30000;
    QStringList lines{QStringLiteral("@@ -1,%1 +1,%1 @@").arg(count)};
    for (int i = 0; i < count; ++i) {
        const QString text = QStringLiteral("k%1").arg(i) + QString(24, u'.');
        if (i == 2 || i == deep)
            lines << u'-' + text << QStringLiteral("+s%1").arg(i);
        else
            lines << u' ' + text;
    }
    const QString patch = diffText(lines);
    ASSERT_GT(patch.size(), PatchView::kColouredWhole);
    for (const bool quick : {true, false}) {
        SCOPED_TRACE(quick ? "colours at once" : "colours on its own thread");
        FakeGrammars grammars;
        grammars.quick = quick;
        PatchView view(&grammars);
        view.setFolds(true);
        view.resize(700, 900);
        view.show();
        view.setFile(fileWith("long.k", patch));
        ASSERT_TRUE(linktest::waitUntil([&] { return !view.parsing(); }));
        grammars.answerAll();
        ASSERT_TRUE(view.syntax().has_value());
        const auto idOf = [&](const QString& text) {
            for (const PatchLine& line : view.lines()) {
                if (line.text == text)
                    return line.id;
            }
            return -1;
        };
        EXPECT_TRUE(view.syntax()->spans.contains(idOf("s2"))) << "the first change";
        EXPECT_TRUE(view.syntax()->spans.contains(idOf(QStringLiteral("s%1").arg(deep))))
            << "the change deep in the file";
        EXPECT_FALSE(view.syntax()->spans.contains(idOf(QStringLiteral("k%1").arg(deep / 2))))
            << "a folded line between them";
        for (const QList<QStringList>* batches : {&grammars.asked, &grammars.askedNow}) {
            for (const QStringList& batch : *batches)
                EXPECT_LT(batch.size(), 1000) << "runs of shown lines, never what lies between";
        }
    }
}
