/*
 * Checks LanguageCatalog against JSON and paths. decode turns a document with a languages array
 * into entries and refuses the whole document when any one entry is malformed. entry picks a
 * language for a path, where a file-name match outranks an extension match from an earlier entry.
 */
#include "Model/Syntax/LanguageCatalog.hpp"

#include <gtest/gtest.h>

namespace {

// One entry as JSON, with `patch` replacing or adding keys.
QByteArray catalogJson(const char* entries) {
    // Wraps the given comma-separated entry objects in the top-level object decode expects, e.g.
    // catalogJson(goEntry) gives {"languages": [goEntry]}.
    return QByteArray(R"({"languages": [)") + entries + "]}";
}

// The grammar (1000) and two queries (200, 300) add up to the 1500 that downloadSize is expected
// to give; the unknown extra key must not cause a rejection.
constexpr char goEntry[] = R"({"id": "go", "name": "Go", "extensions": ["go"], "fileNames": [],
  "source": "https://example.com/go", "version": "1",
  "grammar": {"url": "https://example.com/go.wasm", "sha256": "ab", "size": 1000},
  "queries": [{"url": "https://example.com/a.scm", "sha256": "cd", "size": 200},
              {"url": "https://example.com/b.scm", "sha256": "ef", "size": 300}], "extra": 1})";

}  // namespace

TEST(LanguageCatalog, DecodesEntriesAndAddsUpTheirDownloadSize) {
    const auto catalog = LanguageCatalog::decode(catalogJson(goEntry));
    ASSERT_TRUE(catalog.has_value());
    ASSERT_EQ(catalog->languages().size(), 1U);
    const LanguageCatalog::Entry& go = catalog->languages()[0];
    EXPECT_EQ(go.id, QStringLiteral("go"));
    EXPECT_EQ(go.queries.size(), 2U);
    EXPECT_EQ(go.grammar.url, QUrl(QStringLiteral("https://example.com/go.wasm")));
    EXPECT_EQ(go.downloadSize(), 1500);
}

TEST(LanguageCatalog, OneFaultAnywhereGivesNoCatalog) {
    QByteArray entry(goEntry);
    const struct {
        const char* name;
        QByteArray from;
        QByteArray to;
    } rows[] = {
        {"missing fileNames", R"("fileNames": [],)", ""},
        {"null name", R"("name": "Go")", R"("name": null)"},
        {"number as text", R"("version": "1")", R"("version": 1)"},
        {"size not an integer", R"("size": 1000)", R"("size": 1000.5)"},
        {"relative url", R"("https://example.com/go.wasm")", R"("go.wasm")"},
        {"extension not text", R"(["go"])", R"([1])"},
    };
    // Each row breaks one copy of the entry and appends it after an intact one, so a single bad
    // entry is expected to spoil the whole catalog rather than be skipped.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QByteArray broken = entry;
        // Without this check, a misspelt row would leave the entry intact and test nothing.
        ASSERT_TRUE(broken.contains(row.from));
        broken.replace(row.from, row.to);
        EXPECT_FALSE(LanguageCatalog::decode(catalogJson(goEntry + QByteArray(",") + broken)));
    }
    EXPECT_FALSE(LanguageCatalog::decode("not json"));
    // A missing languages key fails, while an empty array still decodes.
    EXPECT_FALSE(LanguageCatalog::decode("{}"));
    EXPECT_TRUE(LanguageCatalog::decode(R"({"languages": []})"));
}

TEST(LanguageCatalog, AFileNameAnywhereBeatsAnEarlierExtension) {
    const auto make = [](const char* id, QStringList extensions, QStringList fileNames) {
        LanguageCatalog::Entry entry;
        entry.id = QString::fromUtf8(id);
        entry.extensions = std::move(extensions);
        entry.fileNames = std::move(fileNames);
        return entry;
    };
    const LanguageCatalog catalog({make("text", {"txt"}, {}),
                                   make("cmake", {"cmake"}, {"CMakeLists.txt"}),
                                   make("gradle", {"gradle"}, {}), make("bad", {"Gradle"}, {})});
    // The rows expect CMakeLists.txt to win over the earlier txt extension, GRADLE to match gradle
    // ahead of the later bad entry, and a cmake directory or an extensionless name to match
    // nothing.
    const struct {
        const char* path;
        const char* id;  // null: no entry
    } rows[] = {
        {"src/CMakeLists.txt", "cmake"}, {"notes.txt", "text"},         {"Build.GRADLE", "gradle"},
        {"Makefile", nullptr},           {"cmake/CMakeLists", nullptr}, {"a.rs", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        const LanguageCatalog::Entry* entry = catalog.entry(QString::fromUtf8(row.path));
        EXPECT_EQ(entry ? entry->id.toStdString() : std::string("none"),
                  row.id ? std::string(row.id) : std::string("none"));
    }
}
