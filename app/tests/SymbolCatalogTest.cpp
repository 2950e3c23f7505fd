// The symbol catalogue: which names its filter keeps, how typed words find symbols and how
// keywords rank them (on a small catalogue of the test's), and that the shipped catalogue and
// the app's symbol set agree.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Model/Icons/SymbolCatalog.hpp"
#include "Views/Components/Symbols.hpp"

namespace {

// Each symbol as "name:keyword,keyword:category,category".
SymbolCatalog catalogOf(const QStringList& symbols, const QStringList& restricted = {}) {
    // Builds the JSON the catalogue reads. For example, "sun.max:sunny,bright:weather" becomes key
    // sun.max with keywords [sunny, bright] and categories [weather]. Missing fields give empty
    // arrays, and a repeated name replaces the earlier entry.
    QJsonObject entries;
    for (const QString& symbol : symbols) {
        const QStringList fields = symbol.split(':');
        const auto list = [&](int i) {
            return QJsonArray::fromStringList(
                fields.size() > i ? fields[i].split(',', Qt::SkipEmptyParts) : QStringList());
        };
        entries.insert(fields[0], QJsonObject{{"keywords", list(1)}, {"categories", list(2)}});
    }
    // The restricted names travel in the same document, as a separate top-level array.
    return SymbolCatalog::fromJson(
        QJsonDocument(QJsonObject{{"symbols", entries},
                                  {"restricted", QJsonArray::fromStringList(restricted)}})
            .toJson());
}

QStringList names(const SymbolCatalog& catalog) {
    QStringList result;
    for (const SymbolCatalog::Entry& entry : catalog.entries())
        result << entry.name;
    // Sorted so the tests don't depend on the order entries() returns.
    result.sort();
    return result;
}

}  // namespace

TEST(SymbolCatalogTest, TheFilterKeepsPlainSymbolsOnly) {
    // The expected result keeps six names. The restricted "lock" also drops "lock.square", four
    // dotted parts stay while five do not, and "yensign" is dropped while "dollarsign" stays.
    const SymbolCatalog catalog = catalogOf(
        {"folder", "folder.circle", "leaf.circle", "lock", "lock.square", "a.b.c.d", "a.b.c.d.e",
         "4k.tv", "\u0663.circle", "star.fill", "person.slash", "star.badge", "doc.rtl", "yensign",
         "dollarsign", "eurosign.circle", "signpost", "hammer.dashed"},
        {"lock"});
    EXPECT_EQ(names(catalog), (QStringList{"a.b.c.d", "dollarsign", "eurosign.circle", "folder",
                                           "leaf.circle", "signpost"}));
}

TEST(SymbolCatalogTest, AnUnreadableCatalogueIsEmpty) {
    // Empty, truncated, symbols given as an array, and a top-level array: each must yield a
    // catalogue that finds nothing.
    for (const QByteArray& json :
         {QByteArray(), QByteArray("{"), QByteArray("{\"symbols\": []}"), QByteArray("[]")}) {
        const SymbolCatalog catalog = SymbolCatalog::fromJson(json);
        EXPECT_TRUE(catalog.search("folder", 10).isEmpty()) << json.constData();
        EXPECT_TRUE(catalog.ranked({"folder"}, 10).isEmpty());
    }
    // Keywords of the wrong kind only leave that entry without keywords.
    const SymbolCatalog odd = SymbolCatalog::fromJson(
        R"({"symbols": {"leaf": {"keywords": "plant"}, "tree": {"keywords": ["plant"]}}})");
    // leaf's keywords are a string, not an array, so only tree matches "plant".
    EXPECT_EQ(odd.search("plant", 10), (QStringList{"tree"}));
}

TEST(SymbolCatalogTest, SearchMatchesEveryWordAndPutsExactPartsFirst) {
    const SymbolCatalog catalog = catalogOf({
        "sun.max:sunny,bright:weather",
        "sunrise:morning:weather",
        "terminal:console,shell:devices",
        "folder:directory:objects",
        "folder.gearshape:settings:objects",
        "gearshape:settings,cog:objects",
        "tray.and.arrow.down",
    });
    const struct {
        const char* rule;
        QString query;
        QStringList expected;
    } cases[] = {
        {"no words", "", {}},
        {"only separators", "  -_ ,", {}},
        {"a word inside the name", "tray", {"tray.and.arrow.down"}},
        {"capitals are the same as lower case", "TERMINAL", {"terminal"}},
        {"the start of a keyword", "cons", {"terminal"}},
        {"not the middle of a keyword", "onsole", {}},
        {"a whole category, fewer parts first", "weather", {"sunrise", "sun.max"}},
        {"not part of a category", "weath", {}},
        {"an exact part first, though it has more parts", "sun", {"sun.max", "sunrise"}},
        {"every word must match", "folder settings", {"folder.gearshape"}},
        {"a dot stays inside a word", "sun.max", {"sun.max"}},
        {"hyphens separate words", "folder-settings", {"folder.gearshape"}},
        {"fewer parts, then the name", "settings", {"gearshape", "folder.gearshape"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(catalog.search(c.query, 10), c.expected);
    }
    // A limit of 1 keeps only the best-ranked match of the "sun" case above.
    EXPECT_EQ(catalog.search("sun", 1), (QStringList{"sun.max"}));
    EXPECT_TRUE(catalog.search("sun", 0).isEmpty());
}

TEST(SymbolCatalogTest, KeywordsScoreByRuleAndPosition) {
    // The cases below score against this one entry.
    const SymbolCatalog::Entry entry{"wrench.and.screwdriver",
                                     {"wrench", "and", "screwdriver"},
                                     {"repair", "tool"},
                                     {"objects"}};
    const struct {
        const char* rule;
        QString keyword;
        int position;
        int points;
    } cases[] = {
        {"a part plus s, first", "wrenches", 0, 12},
        {"a part plus es, second", "wrenches", 1, 12},
        {"a bare part, tenth", "wrench", 9, 3},
        {"a part, seventh", "screwdriver", 6, 3},
        {"a keyword, first", "tool", 0, 8},
        {"a keyword plus s, third", "tools", 2, 6},
        {"a longer keyword inside a part, fifth", "driver", 4, 2},
        {"four letters inside a part never count", "crew", 0, 0},
        {"a category", "objects", 7, 1},
        {"nothing", "garden", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(SymbolCatalog::points(entry, c.keyword, c.position), c.points);
    }
}

TEST(SymbolCatalogTest, RankingKeepsAtMostThreeOfAFamily) {
    const SymbolCatalog catalog = catalogOf({
        "folder",
        "folder.plus:new",
        "folder.gearshape",
        "folder.and.doc",
        "tray:folder",
        "archivebox:storage,folder",
        "leaf:plant",
    });
    // Upper case matches like lower case. Traced: folder, folder.gearshape and folder.plus come
    // first, folder.and.doc is dropped as a fourth of the folder family, archivebox and tray
    // follow through their keyword, and leaf never matches.
    EXPECT_EQ(catalog.ranked({"FOLDER"}, 10),
              (QStringList{"folder", "folder.gearshape", "folder.plus", "archivebox", "tray"}));
    EXPECT_EQ(catalog.ranked({"folder"}, 2), (QStringList{"folder", "folder.gearshape"}));
    // "folders" is a plural of the part "folder", while "plant" is only leaf's keyword.
    EXPECT_EQ(catalog.ranked({"plant", "folders"}, 10).first(), "folder")
        << "a part beats a keyword at the same weight";
    EXPECT_TRUE(catalog.ranked({"folder"}, 0).isEmpty());
    EXPECT_TRUE(catalog.ranked({}, 10).isEmpty());
}

TEST(SymbolCatalogTest, TheShippedCatalogueAndTheSymbolSetAgree) {
    QFile file(":/symbols/catalog.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject listed =
        QJsonDocument::fromJson(file.readAll()).object().value("symbols").toObject();
    // Each .svg resource name loses its four-character ".svg" suffix so it can be compared with
    // the catalogue's keys.
    QStringList set = QDir(":/symbols").entryList({"*.svg"});
    for (QString& name : set)
        name.chop(4);
    set.sort();
    EXPECT_EQ(listed.keys(), set) << "every symbol of the set has its line, and no other";

    const SymbolCatalog& catalog = SymbolCatalog::shared();
    ASSERT_FALSE(catalog.entries().isEmpty());
    for (const SymbolCatalog::Entry& entry : catalog.entries())
        EXPECT_TRUE(Symbols::contains(entry.name)) << entry.name.toStdString();
    // A generous limit of 60, so the order check isn't cut short by the limit.
    EXPECT_EQ(catalog.search("hammer", 60).first(), "hammer");
    EXPECT_FALSE(catalog.search("chevron", 60).contains("chevron.down"))
        << "the app's own controls are restricted";
    EXPECT_FALSE(catalog.ranked({"tree", "leaf", "forest"}, 40).isEmpty());
}
