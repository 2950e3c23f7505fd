/*
 * Sorts a repository-relative path into a FileKind by trying rule groups in a fixed order and
 * returning at the first match, using name and extension sets built on first use. `fileKindOf`
 * splits the path into a case-kept file name and lower-cased folders for the helpers. The
 * ReviewPath functions slice paths and names, and the kind table maps each kind to its raw value
 * and English title.
 */
#include "Model/Review/FileKind.hpp"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Converts Latin-1 literals. Each table below calls it once, when its function-local static is
// first initialised.
QSet<QString> setOf(std::initializer_list<const char*> names) {
    QSet<QString> set;
    for (const char* name : names)
        set.insert(QString::fromLatin1(name));
    return set;
}

const QSet<QString>& buildNames() {
    // These are exact, case-sensitive file names: "makefile" does not match "Makefile".
    static const QSet<QString> names =
        setOf({"Makefile", "GNUmakefile", "Dockerfile", "Jenkinsfile", "CMakeLists.txt",
               "project.yml", ".gitlab-ci.yml", "build.rs", "Procfile", "Taskfile.yml", "justfile",
               "mise.toml", ".tool-versions"});
    return names;
}

const QSet<QString>& codeExtensions() {
    static const QSet<QString> extensions =
        setOf({"swift", "m",   "mm",   "h",    "c",      "cc",   "cpp",   "hpp",  "rs",  "go",
               "py",    "rb",  "php",  "java", "kt",     "kts",  "scala", "cs",   "js",  "jsx",
               "mjs",   "cjs", "ts",   "tsx",  "svelte", "vue",  "ex",    "exs",  "hs",  "lua",
               "zig",   "sh",  "bash", "zsh",  "sql",    "dart", "css",   "scss", "html"});
    return extensions;
}

const QSet<QString>& configExtensions() {
    static const QSet<QString> extensions =
        setOf({"json", "yml", "yaml", "toml", "ini", "plist", "xcconfig", "entitlements", "env",
               "conf", "properties"});
    return extensions;
}

const QSet<QString>& assetExtensions() {
    static const QSet<QString> extensions =
        setOf({"png", "jpg", "jpeg", "gif", "svg", "webp", "ico", "icns", "pdf", "ttf", "otf",
               "woff", "woff2", "mp3", "wav", "mp4", "mov"});
    return extensions;
}

// `folders` arrive lower-cased from `fileKindOf`, so "Tests/" and "UITests/" both match, while the
// name keeps its case.
bool isTest(const QString& name, const QStringList& folders) {
    static const QSet<QString> testFolders =
        setOf({"test", "tests", "__tests__", "spec", "specs", "testing"});
    for (const QString& folder : folders) {
        // Any folder whose name ends in "tests" counts, for example "uitests" or
        // "integrationtests".
        if (testFolders.contains(folder) || folder.endsWith(QLatin1String("tests")))
            return true;
    }
    // Only the last extension is removed: for "foo.test.ts" the stem is "foo.test", which ends in
    // ".test".
    const QString stem = ReviewPath::withoutExtension(name);
    const QString low = stem.toLower();
    if (low.startsWith(QLatin1String("test_")) || low.endsWith(QLatin1String("_test")) ||
        low.endsWith(QLatin1String(".test")) || low.endsWith(QLatin1String(".spec")))
        return true;
    // These suffixes are case-sensitive: "FooTests.swift" and "BarSpec.rb" match, "footests.swift"
    // does not.
    return stem.endsWith(QLatin1String("Tests")) || stem.endsWith(QLatin1String("Test")) ||
           stem.endsWith(QLatin1String("Spec"));
}

// Takes a plain function pointer; the captureless lambdas at the call sites convert to it.
bool anyFolder(const QStringList& folders, bool (*test)(const QString&)) {
    return std::any_of(folders.begin(), folders.end(), test);
}

struct KindRow {
    const char* raw;
    const char* title;
};

//: Kind of changed file
constexpr std::array<KindRow, 8> kindRows{{
    {"code", QT_TRANSLATE_NOOP("FileKind", "Code")},
    {"tests", QT_TRANSLATE_NOOP("FileKind", "Tests")},
    {"dependencies", QT_TRANSLATE_NOOP("FileKind", "Dependencies")},
    {"build", QT_TRANSLATE_NOOP("FileKind", "Build & CI")},
    {"config", QT_TRANSLATE_NOOP("FileKind", "Configuration")},
    {"docs", QT_TRANSLATE_NOOP("FileKind", "Documentation")},
    {"assets", QT_TRANSLATE_NOOP("FileKind", "Assets")},
    {"other", QT_TRANSLATE_NOOP("FileKind", "Other")},
}};

}  // namespace

namespace ReviewPath {

QString lastComponent(QStringView path) {
    // Dropping one trailing slash lets an untracked folder such as "web/dist/" yield "dist". A
    // path without a slash is returned whole.
    if (path.endsWith(u'/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(u'/');
    return (slash < 0 ? path : path.mid(slash + 1)).toString();
}

QString folder(QStringView path) {
    if (path.endsWith(u'/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(u'/');
    // "a/b/c.txt" gives "a/b", while "c.txt" and "c/" give an empty folder.
    return slash < 0 ? QString() : path.left(slash).toString();
}

QString extension(QStringView name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot at index 0 is a hidden file's leading dot, so ".env" has no extension. "a.tar.gz"
    // gives "gz", and "a." gives an empty extension.
    return dot <= 0 ? QString() : name.mid(dot + 1).toString();
}

QString withoutExtension(QStringView name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return (dot <= 0 ? name : name.left(dot)).toString();
}

}  // namespace ReviewPath

const QSet<QString>& manifestNames() {
    static const QSet<QString> names =
        setOf({"Cargo.toml", "package.json", "Package.swift", "go.mod", "pyproject.toml",
               "requirements.txt", "Pipfile", "Gemfile", "composer.json", "build.gradle",
               "build.gradle.kts", "pom.xml", "mix.exs"});
    return names;
}

const QSet<QString>& lockfileNames() {
    static const QSet<QString> names =
        setOf({"Cargo.lock", "package-lock.json", "yarn.lock", "pnpm-lock.yaml", "bun.lockb",
               "bun.lock", "Package.resolved", "go.sum", "poetry.lock", "uv.lock", "Pipfile.lock",
               "Gemfile.lock", "composer.lock", "mix.lock"});
    return names;
}

FileKind fileKindOf(QStringView path) {
    // Empty pieces are skipped, so doubled or trailing slashes add no empty folders. For "" or "/"
    // the whole path is used as the name.
    QStringList pieces = path.toString().split(u'/', Qt::SkipEmptyParts);
    const QString name = pieces.isEmpty() ? path.toString() : pieces.takeLast();
    const QString low = name.toLower();
    const QString extension = ReviewPath::extension(name).toLower();
    QStringList folders;
    for (const QString& piece : pieces)
        folders << piece.toLower();

    // Dependencies are checked first, so "tests/package.json" is a dependency rather than a test.
    // "requirements-dev.txt" matches by its prefix.
    if (manifestNames().contains(name) || lockfileNames().contains(name) ||
        (low.startsWith(QLatin1String("requirements")) && extension == u"txt"))
        return FileKind::Dependencies;
    if (isTest(name, folders))
        return FileKind::Tests;
    // Build wins over configuration: ".github/workflows/ci.yml" is Build although "yml" is a
    // config extension. ".github" counts only as the first folder, while ".circleci" counts at any
    // depth.
    if (buildNames().contains(name) || folders.value(0) == u".github" ||
        folders.contains(QStringLiteral(".circleci")) || extension == u"mk" ||
        extension == u"gradle" || low.startsWith(QLatin1String("docker-compose")) ||
        anyFolder(folders,
                  [](const QString& f) { return f.endsWith(QLatin1String(".xcodeproj")); }))
        return FileKind::Build;
    // Only a top-level "docs" or "doc" folder makes a file documentation. So "docs/index.html" is
    // Docs, but "src/docs/index.html" falls through to Code.
    if (extension == u"md" || extension == u"rst" || extension == u"adoc" ||
        folders.value(0) == u"docs" || folders.value(0) == u"doc" ||
        low.startsWith(QLatin1String("license")) || low.startsWith(QLatin1String("changelog")))
        return FileKind::Docs;
    // Any file inside a folder ending in ".xcassets" is an asset, whatever its extension, for
    // example "Assets.xcassets/AppIcon/Contents.json".
    if (assetExtensions().contains(extension) ||
        anyFolder(folders, [](const QString& f) { return f.endsWith(QLatin1String(".xcassets")); }))
        return FileKind::Assets;
    if (codeExtensions().contains(extension))
        return FileKind::Code;
    // ".env" and ".env.local" match by the lower-cased prefix. The first has no extension and the
    // second's "local" is in no table.
    if (configExtensions().contains(extension) || low.startsWith(QLatin1String(".env")))
        return FileKind::Config;
    return FileKind::Other;
}

QString fileKindTitle(FileKind kind) {
    // The table is indexed by the enum's value, so its rows must stay in FileKind's declaration
    // order.
    const KindRow& row = kindRows[static_cast<size_t>(kind)];
    return QCoreApplication::translate("FileKind", row.title);
}

QString fileKindName(FileKind kind) {
    // Returns the untranslated source text stored in the table.
    return QString::fromLatin1(kindRows[static_cast<size_t>(kind)].title);
}

QString fileKindRawValue(FileKind kind) {
    return QString::fromLatin1(kindRows[static_cast<size_t>(kind)].raw);
}
