/*
 * Classifies a change's files and turns them into ordered findings. `of` first sorts every
 * non-folder file into a group by its kind. Each `add` call then filters a group or the whole list
 * with a predicate and appends a signal only when something matched, so the call order below is
 * the findings' order. Last it sums files and lines per non-empty kind. The helpers above it are
 * pure path tests, and `codePointLess` gives every signal's file list a fixed order.
 */
#include "Model/Review/ImpactAnalysis.hpp"

#include <QHash>

#include <algorithm>
#include <array>
#include <functional>

namespace {

using Files = QList<const ImpactFile*>;
using Level = ImpactSignal::Level;

// The lockfiles each manifest governs; every lockfile belongs to exactly one manifest.
const QHash<QString, QStringList>& lockPairs() {
    // Keys are manifest names and values the lockfiles each one governs; `isLoneLockfile` finds a
    // lockfile's manifest by scanning the values.
    static const QHash<QString, QStringList> pairs{
        {"Cargo.toml", {"Cargo.lock"}},
        {"package.json",
         {"package-lock.json", "yarn.lock", "pnpm-lock.yaml", "bun.lockb", "bun.lock"}},
        {"Package.swift", {"Package.resolved"}},
        {"go.mod", {"go.sum"}},
        {"pyproject.toml", {"poetry.lock", "uv.lock"}},
        {"Pipfile", {"Pipfile.lock"}},
        {"Gemfile", {"Gemfile.lock"}},
        {"composer.json", {"composer.lock"}},
        {"mix.exs", {"mix.lock"}},
    };
    return pairs;
}

bool isSensitive(const QString& path) {
    // Compared with the lowercased extension, so "CERT.PEM" matches "pem".
    static const std::array<const char*, 9> extensions{
        "pem", "key", "p12", "p8", "cer", "crt", "keystore", "jks", "mobileprovision"};
    const QString name = ReviewPath::lastComponent(path);
    const QString low = name.toLower();
    const QString extension = ReviewPath::extension(name).toLower();
    // Entitlements match in any case, Info.plist and CODEOWNERS only exactly, and ".env",
    // ".env.*", "secret" and "credential" on the lowercased name. Example: "config/.env.local" and
    // "MySecrets.json" count, "info.plist" does not.
    return extension == u"entitlements" || name == u"Info.plist" || low == u".env" ||
           low.startsWith(QLatin1String(".env.")) ||
           std::any_of(extensions.begin(), extensions.end(),
                       [&](const char* e) { return extension == QLatin1String(e); }) ||
           name == u"CODEOWNERS" || low.contains(QLatin1String("secret")) ||
           low.contains(QLatin1String("credential"));
}

bool isMigration(const QString& path) {
    // The whole path is lowercased, so "db/Migrate/001.rb" matches; a ".sql" file counts only if
    // "migration" appears in its path, so "schema.sql" does not.
    const QString low = path.toLower();
    return low.contains(QLatin1String("/migrations/")) ||
           low.startsWith(QLatin1String("migrations/")) ||
           low.contains(QLatin1String("/migrate/")) ||
           low.contains(QLatin1String("alembic/versions/")) ||
           (low.endsWith(QLatin1String(".sql")) && low.contains(QLatin1String("migration")));
}

// A lockfile changed without the manifest beside it.
bool isLoneLockfile(const ImpactFile& file, const QList<ImpactFile>& all) {
    const QString name = ReviewPath::lastComponent(file.path);
    // A name outside `lockfileNames()` is never a lone lockfile.
    if (!lockfileNames().contains(name))
        return false;
    const QString folder = ReviewPath::folder(file.path);
    for (auto it = lockPairs().begin(); it != lockPairs().end(); ++it) {
        if (!it.value().contains(name))
            continue;
        // The manifest is looked for in the lockfile's own folder, or bare at the root. Example:
        // "web/yarn.lock" is lone unless "web/package.json" is also in the list.
        const QString candidate = folder.isEmpty() ? it.key() : folder + u'/' + it.key();
        for (const ImpactFile& other : all) {
            if (other.path == candidate)
                return false;
        }
    }
    // Also reached when no pair lists the name at all.
    return true;
}

QStringList sortedPaths(const Files& files) {
    QStringList paths;
    paths.reserve(files.size());
    for (const ImpactFile* file : files)
        paths << file->path;
    // Sorting makes each finding's paths independent of the input order.
    std::sort(paths.begin(), paths.end(), codePointLess);
    return paths;
}

Files select(const Files& files, const std::function<bool(const ImpactFile&)>& keep) {
    Files out;
    for (const ImpactFile* file : files) {
        if (keep(*file))
            out << file;
    }
    return out;
}

}  // namespace

bool codePointLess(const QString& a, const QString& b) {
    // UTF-16 order differs from code-point order only where a surrogate meets U+E000 and above.
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x == y)
            continue;
        const bool xs = QChar::isSurrogate(x);
        const bool ys = QChar::isSurrogate(y);
        // Example: U+1F600 starts with D83D and U+FFFD is FFFD. Raw UTF-16 would put the emoji
        // first, but x is a surrogate and y ≥ 0xE000, so `ys` (false) is returned and the emoji
        // sorts after.
        if (xs != ys && (x >= 0xE000 || y >= 0xE000))
            return ys;  // a surrogate stands for a code point above every BMP one
        return x < y;
    }
    // With an equal prefix the shorter string sorts first.
    return a.size() < b.size();
}

ImpactAnalysis ImpactAnalysis::of(const QList<ImpactFile>& files) {
    // Indexed by the integer value of `FileKind`, one slot per kind.
    std::array<Files, allFileKinds.size()> groups;
    Files all;
    Files entries;  // files that are not folder entries
    for (const ImpactFile& file : files) {
        // Pointers into `files`, valid only during this call; `add` copies the paths out through
        // `sortedPaths`.
        all << &file;
        if (file.isFolder)
            continue;
        entries << &file;
        groups[static_cast<size_t>(fileKindOf(file.path))] << &file;
    }
    const auto group = [&](FileKind kind) -> const Files& {
        return groups[static_cast<size_t>(kind)];
    };

    ImpactAnalysis out;
    // An empty selection adds nothing, so each id appears at most once and only when raised.
    const auto add = [&](const char* id, Level level, const Files& selected, const QString& title,
                         const QString& promptTitle, const QString& detail) {
        if (!selected.isEmpty())
            out.impactSignals.append({QString::fromLatin1(id), level, title, promptTitle, detail,
                                      sortedPaths(selected)});
    };

    // Deleted code files are not asked to have tests.
    Files untested = select(group(FileKind::Code), [](const ImpactFile& f) {
        return f.change != ImpactFile::Change::Deleted;
    });
    // Any test-kind file, or any kept code file whose patch adds or removes a test marker,
    // silences the finding for all of them. Example: three code files changed and one adds
    // "#[test]": no "untested" signal.
    const bool testsTouched =
        !group(FileKind::Tests).isEmpty() ||
        std::any_of(untested.begin(), untested.end(), [](auto* f) { return f->changesTests; });
    if (!testsTouched) {
        add("untested", Level::Attention, untested, tr("Code changed, tests didn't"),
            QStringLiteral("Code changed, tests didn't"),
            untested.size() == 1 ? tr("No test was added or changed alongside this file.")
                                 : tr("No test was added or changed alongside these %n files.",
                                      nullptr, int(untested.size())));
    }
    add("dependencies", Level::Attention,
        select(group(FileKind::Dependencies),
               [](const ImpactFile& f) {
                   // Among dependency files only manifest names and ".txt" files count here; the
                   // lockfiles are judged by the next check.
                   return manifestNames().contains(ReviewPath::lastComponent(f.path)) ||
                          f.path.endsWith(QLatin1String(".txt"));
               }),
        tr("Dependencies changed"), QStringLiteral("Dependencies changed"),
        tr("Packages were added, removed or constrained differently."));
    add("lockfile", Level::Attention,
        select(group(FileKind::Dependencies),
               [&](const ImpactFile& f) { return isLoneLockfile(f, files); }),
        tr("Locked versions changed on their own"),
        QStringLiteral("Locked versions changed on their own"),
        tr("A lockfile changed without its manifest, as after an update command: the code now "
           "builds against other versions."));
    // The sensitive, migration, deleted, folder and binary checks run over every entry, folder
    // entries included; the kind groups hold only non-folder files.
    add("sensitive", Level::Attention,
        select(all, [](const ImpactFile& f) { return isSensitive(f.path); }),
        tr("Permissions or secrets touched"), QStringLiteral("Permissions or secrets touched"),
        tr("Entitlements, app settings, keys or environment files decide what the app may do and "
           "what it knows."));
    add("migrations", Level::Attention,
        select(all, [](const ImpactFile& f) { return isMigration(f.path); }),
        tr("Database migrations"), QStringLiteral("Database migrations"),
        tr("They change stored data when they run and are hard to take back."));
    const Files deleted =
        select(all, [](const ImpactFile& f) { return f.change == ImpactFile::Change::Deleted; });
    const int deletedCount = int(deleted.size());
    // The translated titles use %n plural forms, while the English prompt titles pick singular or
    // plural themselves and fill %1.
    add("deleted", Level::Attention, deleted,
        deletedCount == 1 ? tr("A file was deleted")
                          : tr("%n files were deleted", nullptr, deletedCount),
        deletedCount == 1 ? QStringLiteral("A file was deleted")
                          : QStringLiteral("%1 files were deleted").arg(deletedCount),
        deletedCount == 1 ? tr("Check that nothing else still uses it.")
                          : tr("Check that nothing else still uses them."));
    add("build", Level::Info, group(FileKind::Build), tr("Build or CI changed"),
        QStringLiteral("Build or CI changed"),
        tr("How the project is built, tested or shipped changes, also for everyone else."));
    const Files large = select(
        entries, [](const ImpactFile& f) { return f.additions + f.deletions > kLargeChange; });
    const int largeCount = int(large.size());
    add("large", Level::Info, large,
        largeCount == 1 ? tr("One large change") : tr("%n large changes", nullptr, largeCount),
        largeCount == 1 ? QStringLiteral("One large change")
                        : QStringLiteral("%1 large changes").arg(largeCount),
        tr("More than %1 lines changed in a file: generated, moved, or worth reading slowly.")
            .arg(kLargeChange));
    const Files folders = select(all, [](const ImpactFile& f) { return f.isFolder; });
    const int folderCount = int(folders.size());
    add("folders", Level::Info, folders,
        folderCount == 1 ? tr("A new folder git doesn't track")
                         : tr("%n new folders git doesn't track", nullptr, folderCount),
        folderCount == 1 ? QStringLiteral("A new folder git doesn't track")
                         : QStringLiteral("%1 new folders git doesn't track").arg(folderCount),
        tr("Build output or downloads belong in .gitignore; anything else needs adding."));
    add("binary", Level::Info, select(all, [](const ImpactFile& f) { return f.binary; }),
        tr("Binary files changed"), QStringLiteral("Binary files changed"),
        tr("Their diff can't be read here."));

    // Summaries follow the order of `allFileKinds`, and a kind with no files gets none.
    for (FileKind kind : allFileKinds) {
        const Files& members = group(kind);
        if (members.isEmpty())
            continue;
        KindSummary summary{kind, members.size(), 0, 0};
        for (const ImpactFile* file : members) {
            summary.additions += file->additions;
            summary.deletions += file->deletions;
        }
        out.kinds.append(summary);
    }
    return out;
}

qsizetype ImpactAnalysis::attentionCount() const {
    return std::count_if(impactSignals.begin(), impactSignals.end(),
                         [](const ImpactSignal& s) { return s.level == Level::Attention; });
}

QStringList ImpactAnalysis::promptTitlesFor(const QString& path) const {
    QStringList titles;
    for (const ImpactSignal& signal : impactSignals) {
        // Exact path match against the finding's sorted list.
        if (signal.files.contains(path))
            titles << signal.promptTitle;
    }
    return titles;
}

QStringList ImpactAnalysis::promptTitles() const {
    QStringList titles;
    for (const ImpactSignal& signal : impactSignals)
        titles << signal.promptTitle;
    return titles;
}
