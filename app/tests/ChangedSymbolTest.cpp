// The definitions a change touches: nested definitions take their own lines, identical ranges
// are both touched, short names never count, the new side wins, a definition that lost lines is
// changed and one that is gone is removed; and the same through the Python grammar, and in a file
// too large to parse whole, around its changes only.
#include <gtest/gtest.h>

#include "Model/Review/ChangedSymbol.hpp"
#include "Model/Syntax/SyntaxHighlighter.hpp"
#include "PatchTestSupport.hpp"

using namespace patchtest;

namespace {

CodeDefinition def(const char* name, const char* kind, int first, int last) {
    return {QString::fromUtf8(name), QString::fromLatin1(kind), first, last};
}

QStringList names(const std::vector<CodeDefinition>& definitions) {
    QStringList out;
    for (const CodeDefinition& d : definitions)
        out << d.name;
    return out;
}

// Numbers the lines of `marked` as a patch starting at line 1 on both sides.
QList<PatchLine> numbered(const QStringList& marked) {
    QList<PatchLine> result = lines(marked);
    qint64 oldLine = 1;
    qint64 newLine = 1;
    for (PatchLine& l : result) {
        if (l.kind != PatchLine::Kind::Added && l.kind != PatchLine::Kind::Hunk)
            l.oldLine = oldLine++;
        if (l.kind != PatchLine::Kind::Removed && l.kind != PatchLine::Kind::Hunk)
            l.newLine = newLine++;
    }
    return result;
}

}  // namespace

TEST(ChangedSymbolTest, AChangeTouchesTheInnermostDefinitionsThatHoldIt) {
    const std::vector<CodeDefinition> tree{def("Shop", "class", 0, 9), def("pay", "method", 2, 4),
                                           def("refund", "method", 6, 8),
                                           def("twin", "function", 6, 8)};
    struct Case {
        const char* name;
        QSet<int> changed;
        QStringList touched;
    } const cases[] = {
        {"inside a method", {3}, {"pay"}},
        {"a line of the class outside its members", {5}, {"Shop"}},
        {"identical ranges are both touched", {7}, {"refund", "twin"}},
        {"both", {1, 3}, {"Shop", "pay"}},
        {"nothing changed", {}, {}},
        {"outside every definition", {12}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(names(ChangedSymbol::touched(tree, c.changed)), c.touched);
    }
}

TEST(ChangedSymbolTest, SymbolsComeFromTheNewSideFirstEachNameOnce) {
    const QList<PatchLine> parsed =
        numbered({"@@", " def keep():", "-    old", "+    new", " def shrunk():", "-    lost",
                  "-def gone():", "-    x", " def ab():", "-    y"});
    // Old side: keep 0-1, shrunk 2-3, gone 4-5, ab 6-7; new side: keep 0-1, shrunk 2, ab 3.
    const std::vector<CodeDefinition> oldDefinitions{
        def("keep", "function", 0, 1), def("shrunk", "function", 2, 3),
        def("gone", "function", 4, 5), def("ab", "function", 6, 7)};
    const std::vector<CodeDefinition> newDefinitions{
        def("keep", "function", 0, 1), def("shrunk", "method", 2, 2), def("ab", "function", 3, 3)};
    const QList<ChangedSymbol> found = ChangedSymbol::find(parsed, oldDefinitions, newDefinitions);
    const QList<ChangedSymbol> expected{
        {"keep", "function", 1},             // touched on both sides: once, from the new side
        {"shrunk", "method", 3},             // lost a line: changed, with the new definition's kind
        {"gone", "function", std::nullopt},  // removed
    };
    EXPECT_EQ(found, expected);  // "ab" is too short to be a symbol
}

TEST(ChangedSymbolTest, NamesAreCountedInCharactersAsTheUserSeesThem) {
    const QList<PatchLine> parsed = numbered({"@@", "+x"});
    const QList<ChangedSymbol> found = ChangedSymbol::find(
        parsed, {}, {def("\u00e9t\u00e9", "function", 0, 0), def("e\u0301t", "function", 0, 0)});
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].name, "\u00e9t\u00e9");
}

TEST(ChangedSymbolTest, ThePythonGrammarFindsTheChangedAndTheRemovedDefinitions) {
    const QList<PatchLine> parsed = PatchLine::parse(
        u"@@ -1,9 +1,6 @@\n"
        " class Cart:\n"
        "     def total(self):\n"
        "-        return 0\n"
        "+        return sum(self.items)\n"
        " \n"
        "-def legacy_total(cart):\n"
        "-    return cart.total()\n"
        "-\n"
        " def helper():\n"
        "     pass\n");
    const QList<ChangedSymbol> found = ChangedSymbol::inPatch(parsed, SyntaxLanguage::Python);
    const QList<ChangedSymbol> expected{{"total", "function", 2},
                                        {"legacy_total", "function", std::nullopt}};
    EXPECT_EQ(found, expected);
}

// A file of megabytes is parsed around its changes only, and finds what a parse of the whole file
// finds: a changed method in a class, a changed function among thousands, a removed one.
TEST(ChangedSymbolTest, AFileTooLargeToParseWholeFindsTheSameAroundItsChanges) {
    const struct {
        const char* name;
        SyntaxLanguage language;
        QStringList filler;  // one filler definition, "N" standing for its number
        QStringList changes;
        QStringList expected;
    } cases[] = {
        {"TypeScript",
         SyntaxLanguage::TypeScript,
         {" function fillerN(): number {", "   return N;", " }", " "},
         {" export class Cart {", "   total(): number {", "-    return 0;",
          "+    return this.items.length;", "   }", " ", "   count(): number {", "     return 1;",
          "   }", " }", " ", "-function legacyTotal(cart: Cart): number {",
          "-  return cart.total();", "-}"},
         {"total", "legacyTotal"}},
        {"Python",
         SyntaxLanguage::Python,
         {" def filler_N():", "     return N", " ", " "},
         {" class Cart:", "     def total(self):", "-        return 0",
          "+        return sum(self.items)", " ", "     def count(self):", "         return 1", " ",
          " ", "-def legacy_total(cart):", "-    return cart.total()"},
         {"total", "legacy_total"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList marked{"@@ -1 +1 @@"};
        for (int n = 0; n < 30000; ++n) {
            for (const QString& text : c.filler) {
                QString line = text;
                // One filler in the middle changes its body.
                if (n == 15000 && text.contains("return"))
                    marked << "-" + line.mid(1).replace("N", QString::number(n))
                           << "+" + line.mid(1).replace("N", "-1");
                else
                    marked << line.replace("N", QString::number(n));
            }
        }
        marked << c.changes;
        const QList<PatchLine> parsed = numbered(marked);
        const QList<ChangedSymbol> found = ChangedSymbol::inPatch(parsed, c.language);
        QStringList foundNames;
        for (const ChangedSymbol& symbol : found)
            foundNames << symbol.name;
        QStringList expected = c.expected;
        expected.insert(1, c.language == SyntaxLanguage::Python ? "filler_15000" : "filler15000");
        std::sort(foundNames.begin(), foundNames.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(foundNames, expected);

        // The same as a parse of both whole sides.
        QStringList oldTexts, newTexts;
        for (const PatchLine& line : parsed) {
            if (line.kind == PatchLine::Kind::Context || line.kind == PatchLine::Kind::Removed)
                oldTexts << line.text;
            if (line.kind == PatchLine::Kind::Context || line.kind == PatchLine::Kind::Added)
                newTexts << line.text;
        }
        ASSERT_GT(newTexts.join(u'\n').size(), ChangedSymbol::kParsedWhole);
        EXPECT_EQ(found,
                  ChangedSymbol::find(parsed, SyntaxHighlighter::definitions(oldTexts, c.language),
                                      SyntaxHighlighter::definitions(newTexts, c.language)));
    }
}
